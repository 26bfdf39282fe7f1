// The result screen driven as the game drives it: the headless keyboard, the controller, one update a
// frame, in a fresh working directory whose ./record/ the test prepares.
#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "core/Singleton.h"
#include "platform/Input.h"
#include "platform/SoundEffectTable.h"
#include "records/RecordDatabase.h"
#include "records/RecordFile.h"
#include "scene/SceneManager.h"
#include "screens/ResultScene.h"
#include "support/Engine.h"
#include "support/TestSupport.h"

namespace resulttest {

// Keyboard codes of the default bindings.
constexpr uint8_t kUp = 200, kDown = 208, kLeft = 203, kRight = 205, kShot = 33, kSub = 32, kBomb = 31, kStart = 28;

inline std::time_t fixedTime() {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 18;
    t.tm_hour = 20;
    t.tm_min = 5;
    t.tm_sec = 7;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Keeps the requests the screen makes.
class RecordingManager : public SceneManager {
public:
    void returnToScene(int32_t id) override {
        returnedTo.push_back(id);
        SceneManager::returnToScene(id);
    }
    std::vector<int32_t> returnedTo;
};

// One stage of the game in progress as the play leaves it.
struct StagePlay {
    bool present = true;  // a time attack has only its stage
    bool savable = false; // no continue used in the stage
    bool cleared = false;
    uint32_t time = 0;
};

class ResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = testsupport::freshDir(name);
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        recordfile::setTimeSourceForTests(&fixedTime);
    }
    void TearDown() override {
        scene.reset();
        manager.reset();
        engine.reset();
        recordfile::setTimeSourceForTests(nullptr);
        ASSERT_EQ(::chdir(testsupport::runDir().c_str()), 0);
    }

    // The services (the record database loads ./record/ as it stands now) and the game's records.
    void startEngine(const StagePlay (&stages)[6], uint64_t score) {
        engine = std::make_unique<testsupport::EngineServices>();
        manager = std::make_unique<RecordingManager>();
        TemporaryRecordData* game = new TemporaryRecordData();
        for (int i = 0; i < 6; ++i) {
            if (!stages[i].present) {
                game->stageTimes[i] = smart_ptr<StageTimeRecord>();
                continue;
            }
            ReplayData& replay = *game->replays[i];
            replay.status.stage = static_cast<uint16_t>(i + 1);
            replay.notSavable = stages[i].savable ? 0 : 1;
            replay.stageCleared = stages[i].cleared ? 1 : 0;
            for (uint32_t f = 0; f < 8; ++f) replay.input()[f] = (f * 37 + static_cast<uint32_t>(i)) & 0xFF;
            game->stageTimes[i]->time = stages[i].time;
        }
        game->score->score = score;
        singleton<TemporaryRecordData>::replace(game);
    }
    void open() { scene = std::make_unique<ResultScene>(); }
    void openWith(const StagePlay (&stages)[6], uint64_t score) {
        startEngine(stages, score);
        open();
    }

    // One frame: poll, controller, update; the sounds the frame requested.
    std::set<uint32_t> frame() {
        CInput* input = singleton<CInput>::get();
        input->poll();
        input->getControler()->update();
        scene->update();
        CSoundEffectTable* table = singleton<CSoundEffectTable>::get();
        std::set<uint32_t> sounds;
        for (uint32_t id = 0; id < soundEffectCount; ++id)
            if (table->entry(id).requested) sounds.insert(id);
        table->update();
        return sounds;
    }
    // A key down for one frame and up for the next.
    std::set<uint32_t> tap(uint8_t key) {
        engine->input().press(key);
        std::set<uint32_t> sounds = frame();
        engine->input().releaseKey(key);
        frame();
        return sounds;
    }
    void skipFade() {
        for (int i = 0; i < 200 && scene->fade.isRunning(); ++i) frame();
        ASSERT_FALSE(scene->fade.isRunning());
    }
    // Types a name from the two letter rows shared by both keyboards (cursor left on END afterwards).
    void typeLetters(const std::string& text) {
        for (char c : text) {
            scene->cursor = c >= 'a' ? 26 + (c - 'a') : c - 'A';
            tap(kShot);
        }
    }
    void confirm() {
        tap(kStart);
        tap(kStart);
    }

    static TemporaryRecordData* game() { return singleton<TemporaryRecordData>::get(); }
    static RecordDatabase* database() { return singleton<RecordDatabase>::get(); }
    static std::string read(const std::string& path) { return testsupport::readFile(path); }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    std::filesystem::path dir;
    std::unique_ptr<testsupport::EngineServices> engine;
    std::unique_ptr<RecordingManager> manager;
    std::unique_ptr<ResultScene> scene;
};

inline const StagePlay kAllCleared[6] = {{true, true, true, 3000}, {true, true, true, 3100}, {true, true, true, 3200},
                                         {true, true, true, 3300}, {true, true, true, 3400}, {true, true, true, 3500}};

} // namespace resulttest
