// The stage script as the stage runs it: waits, waits for few enemies, its expressions, the clear
// that follows its end, and the errors of damaged scripts.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/Exception.h"
#include "core/Singleton.h"
#include "platform/SoundEffectTable.h"
#include "stage/sheets/Sheets.h"
#include "stage/StageFixture.h"

using stagetest::Playground;
using stagetest::TestStage;

namespace {

// Turns the outcome of f into text, so that a table of cases can compare an error and its absence
// alike. Only CExceptionCode is caught; another exception goes on to the test framework and fails
// the test.
std::string errorOfStage(const std::function<void()>& f) {
    try {
        f();
    } catch (const VKT::CExceptionCode& e) {
        return e.getMessage();
    }
    return "(no error)";
}

TEST(StageScript, WaitsResumeOnTheirFrames) {
    // The playground comes before the stage because the stage reads its script from the fixture's
    // files while it is being built. Locals are destroyed in reverse order, so the stage goes
    // before the status it points to.
    Playground play("waits");
    PlayerStatus status;
    TestStage stage(&status);
    EXPECT_EQ(stage.statistics->referenceTime, 3600u) << "the last time of the init block";
    // V0 after each frame: wait 0 and wait 1 resume next frame, wait 60 sixty frames later, the wait
    // for no enemies in the frame the enemy vanished.
    struct Step {
        uint32_t frame;
        int32_t v0;
    };
    // The pairs around a change pin it to one frame: the wait of 60 begins in frame 3, so V0 is
    // still 3 after frame 62 and becomes 4 after 63. The wait for no enemies then runs from 63 to
    // 94, which gives the 31 frames of lost time checked below.
    const Step steps[] = {{1, 1}, {2, 2}, {3, 3}, {62, 3}, {63, 4}, {93, 4}, {94, 5}};
    uint32_t frame = 0;
    for (const Step& s : steps) {
        // The frame count carries over from step to step, so the steps have to stand in ascending
        // order.
        while (frame < s.frame) {
            stage.update();
            ++frame;
        }
        EXPECT_EQ(stage.vars[0], s.v0) << "after frame " << s.frame;
    }
    EXPECT_EQ(stage.vars[1], 390) << "x in a stage script is the plain field width";
    EXPECT_EQ(stage.vars[2], 768 << 8);
    EXPECT_EQ(stage.vars[3], INT32_MAX) << "a quotient by zero saturates";
    EXPECT_EQ(stage.vars[4], 0) << "an assignment divided by zero gives 0";
    EXPECT_EQ(stage.timeLoss, 31u) << "lost time from the frame after the wait began up to its end";
}

TEST(StageScript, TheEndOfTheScriptClearsTheStageAndCountsDown) {
    Playground play("waits");
    PlayerStatus status;
    TestStage stage(&status);
    uint32_t frame = 0, result = 0;
    // The limit of 1000 frames keeps a script that never reaches its end from hanging the test;
    // the state check after the loop then fails instead.
    while (stage.state == Stage::kPlaying && frame < 1000) {
        result = stage.update();
        ++frame;
    }
    ASSERT_EQ(stage.state, Stage::kCleared);
    EXPECT_EQ(result, Stage::kGoOn);
    // The update that cleared the stage is already counted here, so the countdown is measured from
    // the frame after it.
    const uint32_t clearFrame = frame;
    EXPECT_EQ(stage.statistics->clearTime, stage.stageFrames);
    EXPECT_EQ(stage.timeBonus, 10000u) << "31 frames lost cost nothing";
    // Taken after the clear and before the countdown, so the difference at the end is what the
    // countdown added.
    const uint64_t before = status.scoreCounter.score;
    while ((result = stage.update()) == Stage::kGoOn) ++frame;
    // The loop leaves out the update that ended it, which is counted here: 239 updates that go on
    // and the one that finishes make 240.
    ++frame;
    EXPECT_EQ(result, Stage::kFinished);
    EXPECT_EQ(frame - clearFrame, 240u) << "the bonus comes in the 240th frame after the clear frame";
    EXPECT_EQ(stage.clears, 1);
    // The bonus is widened to 64 bits before it is multiplied, so a large product does not wrap at
    // 32 bits.
    EXPECT_EQ(status.scoreCounter.score, before + uint64_t{stage.totalBonus} * status.rate.multiplier());
}

TEST(StageScript, TimeBonus) {
    struct Case {
        const char* name;
        uint32_t timeLoss;
        std::vector<uint32_t> bossTimes;
        uint32_t expected;
    };
    // The expected values fit a cost of frames squared over 1000 for lost time and over 2000 for
    // each boss time: 600 frames cost 360 and leave 9640, a boss time of 3000 costs 4500 and
    // leaves 5500. 3163 is the first loss whose cost, 10004, exceeds the bonus. The square of
    // 65536 is 2^32, which would wrap to 0 in 32 bits and cost nothing.
    const Case cases[] = {
        {"nothing lost", 0, {}, 10000},
        {"600 frames", 600, {}, 9640},
        {"quotient beyond the bonus", 3163, {}, 0},
        {"65536 frames", 65536, {}, 0},
        {"one boss time", 0, {3000}, 5500},
        {"two boss times", 0, {3000, 3000}, 1000},
        {"three boss times", 0, {3000, 3000, 3000}, 0},
        {"boss time equal to what is left", 0, {3000, 3000, 1414}, 1},
        {"boss time 65536", 0, {65536}, 0},
    };
    Playground play("idle");
    for (const Case& c : cases) {
        PlayerStatus status;
        TestStage stage(&status);
        // Both inputs are set by hand and beginClear is called directly, so no script has to play
        // up to the clear. Each case takes a new stage because the call changes the stage's state.
        stage.timeLoss = c.timeLoss;
        stage.bossTimes = c.bossTimes;
        stage.beginClear();
        EXPECT_EQ(stage.timeBonus, c.expected) << c.name;
        EXPECT_GE(stage.totalBonus, stage.timeBonus) << c.name;
    }
}

TEST(StageScript, DamagedScriptsRaiseTheirMessage) {
    struct Case {
        const char* fixture;
        const char* message; // the start of the message
    };
    const Case cases[] = {
        {"errors/statement", "stage::action pos=7, 0x3808"},
        {"errors/loop", "stage::action pos="},
        {"errors/enemy-file", "error@LoadEnemy  敵データファイルが無い ./dat/00555.kve"},
        {"errors/enemy-param", "stage::action::enemy pos=10, 0x4003"},
        {"errors/boss-param", "stage::action::boss pos=8, 0x4002"},
        {"errors/init-cell", "stage::init pos=2, 0x3807"},
        {"errors/expression", "ReadValue() pos=11, 0x1a3"},
        {"errors/truncated", "ReadValue() pos=9, 0x0"},
        {"no-such-fixture", "error@Stage  ステージデータファイルが無い"},
    };
    for (const Case& c : cases) {
        Playground play(c.fixture);
        PlayerStatus status;
        // Construction and the first ten updates both lie inside the lambda, so a message counts
        // whether loading or running the script raises it.
        const std::string got = errorOfStage([&] {
            TestStage stage(&status);
            for (int f = 0; f < 10; ++f) stage.update();
        });
        // rfind from position 0 can match only at the very start, so this is a test for a prefix;
        // a message that starts differently gives npos.
        EXPECT_EQ(got.rfind(c.message, 0), 0u) << c.fixture << ": " << got;
    }
}

TEST(StageScript, LinkingLoadsEachFileOnceInOrderOfMention) {
    Playground play("busy");
    PlayerStatus status;
    TestStage stage(&status);
    // The stage names enemies 110 and 111, then boss 30, whose phases are enemies 131 and 132.
    ASSERT_EQ(stage.enemyTypes.size(), 4u);
    const uint16_t numbers[] = {110, 111, 131, 132};
    // The size was asserted before this loop, so a table of the wrong length stops the test
    // instead of being indexed past its end.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(stage.enemyTypes[i]->number, numbers[i]) << i;
    ASSERT_EQ(stage.bossTypes.size(), 1u);
    EXPECT_EQ(stage.bossTypes[0]->number, 30);
    // Every spawn's file number became its table index.
    std::vector<uint32_t> linked;
    // Writing i + 1 < size instead of i < size - 1 keeps an empty script from wrapping the
    // unsigned bound, and leaves room to read the word after the spawn.
    for (size_t i = 0; i + 1 < stage.script.size(); ++i)
        if (stage.script[i].op == 0x4000) linked.push_back(stage.script[i + 1].arg);
    // The first and third spawns share index 0, enemy 110, so the repeated mention reused the
    // table entry; the second has index 1, enemy 111.
    EXPECT_EQ(linked, (std::vector<uint32_t>{0, 1, 0}));
}

TEST(StageScript, AFailedConstructionReleasesWhatItTook) {
    Playground play("errors/enemy-file");
    PlayerStatus status;
    status.stage = 6;
    // The fixture's script is stored under number 1, so a copy under 6 gives the status's stage 6
    // the same damaged script to fail on.
    std::filesystem::copy_file("dat/00001.kvs", "dat/00006.kvs");
    // The destructor of an object whose constructor throws does not run, so the stage has to give
    // back what it took on the way out. The checks below look for textures left behind and a flag
    // left set.
    EXPECT_THROW(TestStage stage(&status), VKT::CExceptionCode);
    EXPECT_FALSE(singleton<BulletTexture>::exists());
    EXPECT_FALSE(singleton<EnemyTexture>::exists());
    EXPECT_FALSE(singleton<CSoundEffectTable>::get()->forcePath2);
}

TEST(StageScript, MalformedBlocks) {
    struct Case {
        const char* name;
        std::vector<uint32_t> words;
        const char* message;
    };
    // Messages are compared whole here, not by their start. The position in the last one counts
    // words from 0: word 5 of that case is 0x1001, the word its message names.
    const Case cases[] = {
        {"empty file", {}, " initが無いヽ（｀Д´）ノ"},
        {"no init", {0x2001, 0x0201}, " initが無いヽ（｀Д´）ノ"},
        {"init never closed", {0x2000, 0x0201, 0x4008, 0, 5}, " actionが無いヽ（｀Д´）ノ"},
        {"no action after init", {0x2000, 0x0201, 0x0203, 0x2002, 0x0201}, " actionが無いヽ（｀Д´）ノ"},
        {"init ends the file", {0x2000, 0x0201, 0x0203}, " actionが無いヽ（｀Д´）ノ"},
        {"spawn without id", {0x2000, 0x0201, 0x0203, 0x2001, 0x0201, 0x1001, 0x4001, 0x0201}, "stage::action::enemy pos=5, 0x1001"},
    };
    for (const Case& c : cases) {
        Playground play("raw");
        std::string bytes;
        // Each word is written low byte first, so 0x2001 becomes the bytes 01 20 00 00.
        for (uint32_t w : c.words)
            for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>(w >> (8 * k)));
        testsupport::writeFile("dat/00001.kvs", bytes);
        PlayerStatus status;
        // No update is run: these errors have to come from building the stage.
        EXPECT_EQ(errorOfStage([&] { TestStage stage(&status); }), c.message) << c.name;
    }
}

TEST(StageScript, AStrayEffectIdCostsOnlyThatEffect) {
    Playground play("stray-effect"); // effect id(3000), which no effect kind draws
    PlayerStatus status;
    TestStage stage(&status);
    EXPECT_EQ(errorOfStage([&] {
                  for (int f = 0; f < 10; ++f) stage.update();
              }),
              "(no error)");
    size_t stray = 0;
    // The comparison adds 1 for each effect in the list that carries the stray id.
    for (const Effect* e = stage.effects.head; e; e = e->next) stray += e->id == 3000;
    EXPECT_EQ(stray, 0u) << "the effect takes no slot";
    EXPECT_EQ(stage.state, Stage::kCleared) << "the script went on to its end";
}

} // namespace
