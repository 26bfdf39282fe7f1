// For screenshot tests that run the game's own services on the real device in a fresh directory.
#pragma once
#include <initializer_list>
#include <string>

#include "core/Singleton.h"
#include "platform/DG.h"

namespace testsupport {

// Installs the real host, moves to a fresh directory below runDir() with the game's data folders linked
// and a windowed Custom.ini, and creates the services there; false, with the headless host back and the
// reason in *why, when no real device can be made. A test then calls GTEST_SKIP.
bool openRealGame(const std::string& dirName, std::initializer_list<const char*> folders, std::string* why);
// Deletes the services, puts the headless host back and returns to runDir(); false when it could not return.
bool closeRealGame();

// Updates and draws the scene for the given number of frames, each one presented.
template <class Scene>
void runFrames(Scene& scene, int frames) {
    CDG& dg = *singleton<CDG>::get();
    for (int frame = 0; frame < frames; ++frame) {
        scene.update();
        if (dg.beginScene()) scene.draw();
        dg.endScene();
    }
}

} // namespace testsupport
