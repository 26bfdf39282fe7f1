#include "stage/StageBackground.h"

#include "core/Singleton.h"
#include "stage/sheets/Sheets.h"

namespace stagebackground {

// In the order the stage creates them; destroyed again at its release.
void createSheets() {
    singleton<BulletTexture>::replace(new BulletTexture());
    singleton<LaserTexture>::replace(new LaserTexture());
    singleton<EnemyTexture>::replace(new EnemyTexture());
    singleton<ItemTexture>::replace(new ItemTexture());
    singleton<MyBulletTexture>::replace(new MyBulletTexture());
    singleton<BombTexture>::replace(new BombTexture());
}

void destroySheets() {
    singleton<BulletTexture>::release();
    singleton<LaserTexture>::release();
    singleton<EnemyTexture>::release();
    singleton<ItemTexture>::release();
    singleton<MyBulletTexture>::release();
    singleton<BombTexture>::release();
}

} // namespace stagebackground
