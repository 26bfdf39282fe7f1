/*
 * Turns a scene number into a newly allocated scene object, held by the smart pointer the caller
 * passes in. The switch picks the class, and each allocation uses the nothrow form, so running out
 * of memory leaves the same null as an unknown number, and both meet at the single assignment at
 * the end. A caller learns of either failure only by finding the pointer empty.
 */
#include "screens/SceneFactory.h"

#include <new>

#include "scene/Scene.h"
#include "screens/DemoScene.h"
#include "screens/EndingScene.h"
#include "screens/ExitScene.h"
#include "screens/HistoryScene.h"
#include "screens/LogoScene.h"
#include "screens/MusicRoomScene.h"
#include "screens/NormalGameScene.h"
#include "screens/OptionScene.h"
#include "screens/ReplayScene.h"
#include "screens/ResultScene.h"
#include "screens/SceneId.h"
#include "screens/TimeAttackScene.h"
#include "screens/TitleScene.h"

void SceneFactory::createScene(smart_ptr<Scene>& out, int32_t id) const {
    Scene* scene = nullptr;
    switch (id) {
    case SceneLogo: scene = new (std::nothrow) LogoScene; break;
    case SceneTitle: scene = new (std::nothrow) TitleScene; break;
    case SceneEmpty: scene = new (std::nothrow) EmptyScene; break;
    case SceneResult: scene = new (std::nothrow) ResultScene; break;
    case SceneOption: scene = new (std::nothrow) OptionScene; break;
    case SceneHistory: scene = new (std::nothrow) HistoryScene; break;
    case SceneMusicRoom: scene = new (std::nothrow) MusicRoomScene; break;
    case SceneExit: scene = new (std::nothrow) ExitScene; break;
    case SceneNormalGame: scene = new (std::nothrow) NormalGameScene; break;
    case SceneTimeAttack: scene = new (std::nothrow) TimeAttackScene; break;
    case SceneDemo: scene = new (std::nothrow) DemoScene; break;
    case SceneReplay: scene = new (std::nothrow) ReplayScene; break;
    case SceneEnding: scene = new (std::nothrow) EndingScene; break;
    default: break;
    }
    // Reached for unknown numbers too, so a failed request also overwrites whatever out held
    // before.
    out = smart_ptr<Scene>(scene, true);
}
