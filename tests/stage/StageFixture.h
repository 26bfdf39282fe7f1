// A stage built from one of the compiled fixture scripts, played from a list of input words, with
// its inner steps open to the tests.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "stage/Stage.h"
#include "support/Engine.h"
#include "support/TestSupport.h"

namespace stagetest {

// Makes a fresh directory holding ./dat/ with the fixture's compiled scripts and enters it.
class Playground {
public:
    explicit Playground(const std::string& fixture) {
        namespace fs = std::filesystem;
        std::string name = fixture;
        for (char& c : name)
            if (c == '/') c = '-';
        dir = testsupport::freshDir("play-" + name); testsupport::installMeshes(dir);
        fs::create_directories(dir / "dat");
        const fs::path source = fs::path(QS_BINARY_DIR) / "fixtures" / "scripts" / fixture;
        if (fs::exists(source))
            for (const auto& f : fs::directory_iterator(source)) fs::copy_file(f.path(), dir / "dat" / f.path().filename());
        fs::current_path(dir);
        CRandom::reseedAllForTests(0);
        engine = std::make_unique<testsupport::EngineServices>();
    }
    ~Playground() {
        engine.reset();
        std::filesystem::current_path(testsupport::runDir());
    }
    Playground(const Playground&) = delete;
    Playground& operator=(const Playground&) = delete;

    std::filesystem::path dir;
    // The services the stage uses, as the game creates them (graphics device, sound, input).
    std::unique_ptr<testsupport::EngineServices> engine;
};

class TestStage : public Stage {
public:
    explicit TestStage(PlayerStatus* status, std::vector<uint32_t> words = {}) : Stage(smart_ptr<ReplayData>(), status, -2), words(std::move(words)) {}

    void getInput(uint32_t* input) override {
        *input = inputFor ? inputFor(*this, frame) : frame < words.size() ? words[frame] : 0;
        recorded.push_back(*input);
        ++frame;
    }
    void onClear() override { ++clears; }

    using Stage::beginClear;
    using Stage::hitBombBullet;
    using Stage::hitBombEnemy;
    using Stage::hitPlayerBullet;
    using Stage::hitPlayerEnemy;
    using Stage::hitPlayerItem;
    using Stage::hitPlayerLaser;
    using Stage::hitShotEnemy;

    std::vector<uint32_t> words;
    // When set, decides each frame's word from the world (a scripted play).
    std::function<uint32_t(const Stage&, size_t frame)> inputFor;
    std::vector<uint32_t> recorded;
    size_t frame = 0;
    int clears = 0;
};

} // namespace stagetest
