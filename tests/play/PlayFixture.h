// A play scene's world for the tests: a fresh directory holding the game's pictures, sounds and music
// (and its scripts, or scripts of the test's own), the engine's services on the headless host, and a
// scene manager that only notes the requests the scene makes.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/Input.h"
#include "platform/SoundEffectTable.h"
#include "scene/SceneManager.h"
#include "support/Engine.h"
#include "support/TestSupport.h"

namespace playtest {

// Keyboard codes of the default bindings.
constexpr uint8_t kUpKey = 200, kDownKey = 208, kShotKey = 33, kSubShotKey = 32, kBombKey = 31, kSwapKey = 30,
                  kStartKey = 28;

class SpyManager : public SceneManager {
public:
    struct Request {
        uint32_t kind;
        int32_t id;
        bool operator==(const Request&) const = default;
    };
    void changeScene(int32_t id) override { requests.push_back({RequestChange, id}); }
    void callScene(int32_t id) override { requests.push_back({RequestCall, id}); }
    void returnScene() override { requests.push_back({RequestReturn, -1}); }
    void returnToScene(int32_t id) override { requests.push_back({RequestReturnTo, id}); }
    void exitScenes() override { requests.push_back({RequestExitAll, -1}); }

    std::vector<Request> requests;
};

class Playground {
public:
    // With ownDat, ./dat starts empty for the test to fill; otherwise it is the game's.
    explicit Playground(const std::string& name, bool ownDat = false) {
        namespace fs = std::filesystem;
        dir = testsupport::freshDir("play-" + name);
        std::error_code ignored;
        for (const char* sub : {"img", "snd", "bgm"}) fs::create_directory_symlink(fs::path(QS_GAME_DIR) / sub, dir / sub, ignored);
        if (ownDat) fs::create_directory(dir / "dat");
        else fs::create_directory_symlink(fs::path(QS_GAME_DIR) / "dat", dir / "dat", ignored);
        fs::current_path(dir);
        CRandom::reseedAllForTests(0);
        engine = std::make_unique<testsupport::EngineServices>();
        manager = std::make_unique<SpyManager>();
    }
    ~Playground() {
        manager.reset();
        engine.reset();
        std::filesystem::current_path(testsupport::runDir());
    }
    Playground(const Playground&) = delete;
    Playground& operator=(const Playground&) = delete;

    host::HeadlessGpu& gpu() { return dynamic_cast<host::HeadlessGpu&>(host::gpu()); }
    CControler& controler() { return *singleton<CInput>::get()->getControler(); }

    // One frame as the manager runs it: input, the scene's update, the sounds of the frame.
    template <class S>
    void frame(S& scene, std::initializer_list<uint8_t> held = {}) {
        engine->input().releaseAll();
        for (uint8_t key : held) engine->input().press(key);
        CInput* input = singleton<CInput>::get();
        input->poll();
        input->getControler()->update();
        scene.update();
        singleton<CSoundEffectTable>::get()->update();
    }
    template <class S>
    void frames(S& scene, int count) {
        for (int i = 0; i < count; ++i) frame(scene);
    }

    std::filesystem::path dir;
    std::unique_ptr<testsupport::EngineServices> engine;
    std::unique_ptr<SpyManager> manager;
};

} // namespace playtest
