// The scene stack, a history of screens: requests by scene number are stored during the frame and
// the last one is applied once, after the update.
#pragma once
#include <cstdint>
#include <vector>

#include "core/SmartPtr.h"
#include "platform/Window.h"
#include "scene/Scene.h"
#include "screens/SceneFactory.h"

struct SceneEntry {
    smart_ptr<Scene> scene; // null while the entry's scene is released
    int32_t id = 0;
};

enum SceneRequest : uint32_t {
    RequestChange = 0,
    RequestCall = 1,
    RequestReturn = 2,
    RequestReturnTo = 3,
    RequestExitAll = 4,
    RequestNone = 5,
};

class SceneManager : public MessageListener {
public:
    SceneManager();
    ~SceneManager() override;

    int32_t handleMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    virtual void changeScene(int32_t id);
    virtual void callScene(int32_t id);
    virtual void returnScene();
    virtual void returnToScene(int32_t id);
    virtual void exitScenes();

    // Clears the request; true while the stack is not empty.
    virtual bool poll();
    virtual void update();
    // True when a request was applied (even one that changed nothing).
    virtual bool applyRequest();
    virtual void render(uint32_t rate);
    virtual const std::vector<SceneEntry>& getSceneStack() const;

    uint32_t pendingRequest() const { return request; }

private:
    smart_ptr<Scene> build(int32_t id);
    void rebuildTopIfReleased();

    SceneFactory factory;
    std::vector<SceneEntry> stack;
    int32_t requestId = 0;
    uint32_t request = RequestNone;
};

// The manager that scenes send their requests to.
void setSceneManager(SceneManager* manager);
SceneManager* getSceneManager();
