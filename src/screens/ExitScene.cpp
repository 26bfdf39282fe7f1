/*
 * Repeats the exit request on each update while a manager is attached.
 */
#include "screens/ExitScene.h"

#include "scene/SceneManager.h"

void ExitScene::update() {
    if (SceneManager* manager = getSceneManager()) manager->exitScenes();
}
