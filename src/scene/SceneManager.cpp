/*
 * Runs the screens as a stack whose top entry is updated and drawn. Scenes and the window's close
 * message just store a request, and applyRequest carries it out, so a scene is not destroyed
 * inside its own update. Since poll clears the stored request, a request takes effect only when it
 * is made after poll and before applyRequest.
 */
#include "scene/SceneManager.h"

#include "core/Singleton.h"
#include "platform/DG.h"
#include "platform/Input.h"
#include "platform/SoundEffectTable.h"
#include "platform/ViewText.h"
#include "screens/SceneId.h"

namespace {
SceneManager* published = nullptr;
}

void setSceneManager(SceneManager* manager) { published = manager; }
SceneManager* getSceneManager() { return published; }

SceneManager::SceneManager() {
    stack.push_back(SceneEntry{build(SceneLogo), SceneLogo});
    setSceneManager(this);
    singleton<CWindow>::get()->getListeners().add(this);
}

SceneManager::~SceneManager() {
    // Destructors must not throw: the window may already be gone when an exception unwinds start-up.
    if (singleton<CWindow>::exists()) singleton<CWindow>::get()->getListeners().remove(this);
    // Another manager may have been published since; its pointer has to survive this one's end.
    if (published == this) published = nullptr;
    while (!stack.empty()) stack.erase(stack.begin()); // bottom first
}

int32_t SceneManager::handleMessage(WindowHandle, uint32_t message, uintptr_t, intptr_t) {
    if (message != host::msg::Close) return 0;
    // Closing the window stacks the exit scene on the current one, which stays alive beneath it.
    callScene(SceneExit);
    return 1;
}

void SceneManager::changeScene(int32_t id) {
    request = RequestChange;
    requestId = id;
}
void SceneManager::callScene(int32_t id) {
    request = RequestCall;
    requestId = id;
}
void SceneManager::returnScene() { request = RequestReturn; }
void SceneManager::returnToScene(int32_t id) {
    request = RequestReturnTo;
    requestId = id;
}
void SceneManager::exitScenes() { request = RequestExitAll; }

bool SceneManager::poll() {
    request = RequestNone;
    return !stack.empty();
}

void SceneManager::update() {
    CInput* input = singleton<CInput>::get();
    // Input is polled before the scene runs, so the scene sees this frame's keys.
    input->poll();
    input->getControler()->update();
    if (!stack.empty()) stack.back().scene->update();
    singleton<CSoundEffectTable>::get()->update();
}

smart_ptr<Scene> SceneManager::build(int32_t id) {
    smart_ptr<Scene> scene;
    factory.createScene(scene, id);
    return scene;
}

void SceneManager::rebuildTopIfReleased() {
    // RequestChange destroys a scene but keeps its id, so coming back builds a new one with fresh
    // state. A scene covered by RequestCall is still held and resumes where it was.
    if (!stack.empty() && stack.back().scene.isNull()) stack.back().scene = build(stack.back().id);
}

bool SceneManager::applyRequest() {
    switch (request) {
    case RequestNone: return false;
    case RequestChange:
        if (!stack.empty()) stack.back().scene.release(); // the old scene dies before the new one is built
        stack.push_back(SceneEntry{build(requestId), requestId});
        break;
    case RequestCall: stack.push_back(SceneEntry{build(requestId), requestId}); break;
    case RequestReturn:
        if (!stack.empty()) stack.pop_back();
        rebuildTopIfReleased();
        break;
    case RequestReturnTo: {
        size_t found = stack.size();
        // The search runs from the top and stops at the nearest match: with ids 1, 2, 1, 3 a
        // return to 1 pops just the 3. When the top itself matches, nothing is popped.
        for (size_t i = stack.size(); i-- > 0;) {
            if (stack[i].id == requestId) {
                found = i;
                break;
            }
        }
        // An id that is not on the stack acts as a plain return.
        if (found == stack.size()) {
            if (!stack.empty()) stack.pop_back();
        } else {
            while (stack.size() > found + 1) stack.pop_back();
        }
        rebuildTopIfReleased();
        break;
    }
    case RequestExitAll:
        while (!stack.empty()) stack.pop_back();
        break;
    default: break;
    }
    return true;
}

void SceneManager::render(uint32_t rate) {
    if (stack.empty()) return;
    CDG* dg = singleton<CDG>::get();
    if (dg->beginScene()) {
        stack.back().scene->draw();
        CViewText* text = singleton<CViewText>::get();
        // The text object is shared with the scenes, which set their own sizes and colour on it,
        // so all of them are set again here.
        text->cellWidth = 12.0f;
        text->cellHeight = 24.0f;
        text->spacing = 0.0f;
        text->setColor(0xa0222222u);
        text->print("FPS", 568.0f, 456.0f);
        text->printNumber(static_cast<int>(rate), 640.0f, 456.0f);
    }
    dg->endScene();
}

const std::vector<SceneEntry>& SceneManager::getSceneStack() const { return stack; }
