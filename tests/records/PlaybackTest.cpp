// A stage played live and recorded, saved, loaded back in a fresh database and played again from
// the replay must end in the same state, also when the stage did not start from the defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/Singleton.h"
#include "records/RecordDatabase.h"
#include "records/RecordFile.h"
#include "stage/Stage.h"
#include "support/Engine.h"
#include "support/TestSupport.h"

namespace {

// Records a fixed pattern of held and pressed controls, as the recording stage does with the controller.
class RecordedStage : public Stage {
public:
    RecordedStage(const smart_ptr<ReplayData>& replay, PlayerStatus* status)
        : Stage(replay, status, -1), recorder(replay, status) {}
    void getInput(uint32_t* input) override {
        uint32_t f = frame++;
        uint32_t word = 0x10 | 0x20;                                 // shot and sub-shot held
        word |= ((f / 90) % 4 == 0) ? 0x4 : ((f / 90) % 4 == 2) ? 0x8 : 0; // sway left and right
        if ((f / 40) % 5 == 1) word |= 0x2;
        if (f % 350 == 200) word |= 0x40;                            // bombs, refilled to one after a miss
        if (f % 300 == 150) word |= 0x80;                            // weapon swaps
        *input = (*input & ~0x1FFu) | word;
        recorder.record(input);
    }
    void onClear() override {}

    ReplayRecorder recorder;
    uint32_t frame = 0;
};

class ReplayedStage : public Stage {
public:
    ReplayedStage(const smart_ptr<ReplayData>& replay, PlayerStatus* status) : Stage(replay, status, -2), words(replay) {}
    void getInput(uint32_t* input) override { *input = *words.next(); }
    void onClear() override {}

    ReplayPlayer words;
};

struct Outcome {
    PlayerStatus status;
    uint32_t frames = 0;
    uint32_t result = 0;
    int32_t x = 0, y = 0;
    uint32_t stageFrames = 0;
};

template <class S>
Outcome play(S& stage, const PlayerStatus& status, uint32_t frames) {
    Outcome o;
    while (o.frames < frames) {
        ++o.frames;
        o.result = stage.update();
        if (o.result == Stage::kFinished || o.result == Stage::kLost) break;
    }
    o.status = status;
    o.x = stage.Stage::player.x;
    o.y = stage.Stage::player.y;
    o.stageFrames = stage.stageFrames;
    return o;
}

bool sameOutcome(const Outcome& a, const Outcome& b) {
    const PlayerStatus &s = a.status, &t = b.status;
    return a.frames == b.frames && a.result == b.result && a.x == b.x && a.y == b.y && a.stageFrames == b.stageFrames &&
           s.subWeapon == t.subWeapon && s.magicGauge.value == t.magicGauge.value && s.magicGauge.count == t.magicGauge.count &&
           s.lives.count == t.lives.count && s.bombStock.count == t.bombStock.count && s.bombStock.max == t.bombStock.max &&
           s.scoreCounter.score == t.scoreCounter.score && s.rate.rate == t.rate.rate && s.rate.maxRate == t.rate.maxRate;
}

class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::freshDir("playback");
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        // The busy fixture stage, played as stage 2.
        std::filesystem::create_directories("dat");
        const std::filesystem::path scripts = std::filesystem::path(QS_BINARY_DIR) / "fixtures/scripts/busy";
        for (const auto& f : std::filesystem::directory_iterator(scripts)) {
            std::string name = f.path().filename().string();
            if (name == "00001.kvs") name = "00002.kvs";
            std::filesystem::copy_file(f.path(), std::filesystem::path("dat") / name);
        }
        std::filesystem::create_directory_symlink(std::filesystem::path(QS_GAME_DIR) / "img", "img");
        engine = std::make_unique<testsupport::EngineServices>();
    }
    void TearDown() override {
        engine.reset();
        ASSERT_EQ(::chdir(testsupport::runDir().c_str()), 0);
    }

    std::filesystem::path dir;
    std::unique_ptr<testsupport::EngineServices> engine;
};

} // namespace

TEST_F(PlaybackTest, SavedReplayOfALaterStagePlaysTheSame) {
    constexpr uint32_t kFrames = 2400;
    // A stage 2 start after a hard stage 1: low gauge, fire selected, one-bomb stock, rate carried over.
    PlayerStatus status;
    status.stage = 2;
    status.subWeapon = subweapon::kFire;
    status.magicGauge.value = 12;
    status.magicGauge.enough = 0;
    status.magicGauge.prev = 0;
    status.magicGauge.count = 5;
    status.lives.count = 5;
    status.bombStock.max = 1;
    status.bombStock.count = 1;
    status.rate.rate = 300;
    status.rate.maxRate = 400;
    status.scoreCounter.score = 123456;

    singleton<TemporaryRecordData>::replace(new TemporaryRecordData());
    smart_ptr<ReplayData> recording = singleton<TemporaryRecordData>::get()->getReplayData(2);
    PlayerStatus live = status;
    Outcome recorded;
    {
        RecordedStage stage(recording, &live);
        recorded = play(stage, live, kFrames);
    }
    ASSERT_GT(recorded.frames, 200u);
    ASSERT_TRUE(recording->save());
    const std::string file = recording->name;
    singleton<TemporaryRecordData>::release();
    singleton<RecordDatabase>::replace(new RecordDatabase());

    // Watched as the records viewer does: load, records built around the replay, the status copied.
    smart_ptr<ReplayData> stored(new ReplayData(file.c_str()));
    ASSERT_TRUE(stored->load());
    singleton<TemporaryRecordData>::replace(new TemporaryRecordData(stored));
    smart_ptr<ReplayData> watched = singleton<TemporaryRecordData>::get()->getReplayData(2);
    PlayerStatus replayStatus = watched->status;
    Outcome replayed;
    {
        ReplayedStage stage(watched, &replayStatus);
        replayed = play(stage, replayStatus, kFrames);
    }
    EXPECT_TRUE(sameOutcome(recorded, replayed)) << "recorded score " << recorded.status.scoreCounter.score << " replayed "
                                                 << replayed.status.scoreCounter.score;

    // The classic file alone starts from the defaults and goes its own way: the block is what keeps it exact.
    std::string classic = testsupport::readFile(file).substr(0, ReplayData::kFileSize);
    smart_ptr<ReplayData> old(new ReplayData(nullptr));
    ASSERT_TRUE(old->readFileBytes(classic));
    PlayerStatus oldStatus = old->status;
    Outcome diverged;
    {
        ReplayedStage stage(old, &oldStatus);
        diverged = play(stage, oldStatus, kFrames);
    }
    EXPECT_FALSE(sameOutcome(recorded, diverged));
}
