// For tests of the scene manager: its stack written as text, and scene requests written as data.
#pragma once
#include <cstdint>
#include <string>

#include "scene/SceneManager.h"

namespace testsupport {

// The stack as text: each entry's id, with "r" for a released entry; "-" when empty.
inline std::string describe(const SceneManager& m) {
    std::string s;
    for (const SceneEntry& e : m.getSceneStack()) {
        if (!s.empty()) s += " ";
        s += std::to_string(e.id) + (e.scene.isNull() ? "r" : "");
    }
    return s.empty() ? "-" : s;
}

struct SceneRequest {
    char kind; // c change, a call, r return, t return to, x exit all
    int32_t id;
};

// Asks the manager for the request; it is carried out at the manager's next applyRequest.
inline void issue(SceneManager& m, const SceneRequest& r) {
    switch (r.kind) {
    case 'c': m.changeScene(r.id); break;
    case 'a': m.callScene(r.id); break;
    case 'r': m.returnScene(); break;
    case 't': m.returnToScene(r.id); break;
    case 'x': m.exitScenes(); break;
    }
}

} // namespace testsupport
