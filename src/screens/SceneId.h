// Screens are requested by number.
#pragma once
#include <cstdint>

// Gives each screen a fixed number, which the scene factory's switch turns into an object of the
// matching class.
enum SceneId : int32_t {
    SceneLogo = 0,
    SceneTitle = 1,
    SceneEmpty = 2,
    SceneNormalGame = 3,
    SceneTimeAttack = 4,
    SceneDemo = 5,
    SceneReplay = 6,
    SceneEnding = 7,
    SceneResult = 8,
    SceneHistory = 9,
    SceneMusicRoom = 10,
    SceneOption = 11,
    SceneExit = 12,
};
