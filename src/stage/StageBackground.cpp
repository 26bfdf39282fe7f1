#include "stage/StageBackground.h"

#if __has_include("stage/sheets/Sheets.h")
#include "core/Singleton.h"
#include "stage/sheets/Sheets.h"
#define QS_STAGE_HAS_SHEETS 1
#endif

namespace stagebackground {

void createSheets() {
#ifdef QS_STAGE_HAS_SHEETS
    singleton<BulletTexture>::replace(new BulletTexture());
    singleton<LaserTexture>::replace(new LaserTexture());
    singleton<EnemyTexture>::replace(new EnemyTexture());
    singleton<ItemTexture>::replace(new ItemTexture());
    singleton<MyBulletTexture>::replace(new MyBulletTexture());
    singleton<BombTexture>::replace(new BombTexture());
#endif
}

void destroySheets() {
#ifdef QS_STAGE_HAS_SHEETS
    singleton<BulletTexture>::release();
    singleton<LaserTexture>::release();
    singleton<EnemyTexture>::release();
    singleton<ItemTexture>::release();
    singleton<MyBulletTexture>::release();
    singleton<BombTexture>::release();
#endif
}

} // namespace stagebackground
