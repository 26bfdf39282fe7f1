// Replays depend on a play being reproduced exactly from its input words: a scripted play is
// recorded here and played again in fresh processes by the stage runner, frame by frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/stagerun/StageDigest.h"
#include "records/ReplayData.h"
#include "stage/StageFixture.h"

using stagetest::Playground;
using stagetest::TestStage;

namespace {

// Plays a stage in this process, keeping the input word and a digest line of each frame, and then
// has the stagerun program play it again from the recorded input. playScripted() makes the record,
// runRunner() returns the lines of the other process, and expectSameDigests() finds the first
// frame where they part. The input travels once as a text file and once inside a replay file.
const std::string kRunner = std::string(QS_BINARY_DIR) + "/tools/stagerun/stagerun";
constexpr uint32_t kFrames = 3000;

// Weaves across the field with the shot held, swaps and fires the sub-weapon now and then, bombs
// when bullets crowd the player.
uint32_t scriptedInput(const Stage& s, size_t frame) {
    // The word depends on the stage and the frame number alone, with no random choice. On frame
    // 100, in the second stretch of 90 frames and the third of 45, a player within the limits gets
    // 0x10 | 0x4 | 0x2 = 0x16.
    uint32_t word = 0x10; // SHOT
    const int32_t x = s.player.x / 256;
    const bool goingRight = (frame / 90) % 2 == 0;
    if (goingRight && x < 340) word |= 0x8;
    if (!goingRight && x > 50) word |= 0x4;
    if ((frame / 45) % 3 == 0) word |= 0x1;
    if ((frame / 45) % 3 == 2 && s.player.y / 256 < 440) word |= 0x2;
    if (frame % 120 == 60) word |= 0x20; // SUB-SHOT
    if (frame % 500 == 250) word |= 0x80; // WPN-SWAP
    if (s.bullets.count > 150 && frame % 60 == 0) word |= 0x40; // BOMB
    return word;
}

struct Play {
    std::vector<std::string> digests;
    std::vector<uint32_t> inputs;
    PlayerStatus start;
};

Play playScripted() {
    Play play;
    PlayerStatus status;
    // Copied before the stage gets its pointer to the status, so a replay starts from the values
    // before the first frame.
    play.start = status;
    TestStage stage(&status);
    stage.inputFor = scriptedInput;
    for (uint32_t f = 1; f <= kFrames; ++f) {
        const uint32_t r = stage.update();
        // The line is taken before the check for the end, so the last frame is compared too.
        play.digests.push_back(stagedigest::line(stage, f));
        if (r == Stage::kFinished || r == Stage::kLost) break;
    }
    play.inputs = stage.recorded;
    return play;
}

std::vector<std::string> runRunner(const std::string& args) {
    const std::string out = "runner-out.txt";
    const int rc = std::system((kRunner + " . 1 --every 1 " + args + " > " + out + " 2> runner-err.txt").c_str());
    // EXPECT, because ASSERT cannot leave a function that returns a value.
    EXPECT_EQ(rc, 0) << testsupport::readFile("runner-err.txt");
    std::vector<std::string> lines;
    std::istringstream in(testsupport::readFile(out));
    // The closing "end " line belongs to no frame and would upset the count.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("end ", 0) != 0) lines.push_back(line);
    return lines;
}

void expectSameDigests(const std::vector<std::string>& expected, const std::vector<std::string>& got, const char* what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(got[i], expected[i]) << what << ": first difference at frame " << i + 1;
}

TEST(Determinism, ARecordedPlayRunsTheSameInAFreshProcess) {
    Playground ground("busy");
    const Play play = playScripted();
    ASSERT_GT(play.digests.size(), 600u) << "the scripted play should last";
    // The play is busy enough to prove something: it scores and reaches the boss.
    bool shotSomething = false, metBoss = false;
    // The blank behind each number ends it, so "bosses=1 " does not match bosses=12.
    for (const std::string& d : play.digests) {
        shotSomething = shotSomething || d.find("score=0 ") == std::string::npos;
        metBoss = metBoss || d.find("bosses=1 ") != std::string::npos;
    }
    EXPECT_TRUE(shotSomething);
    EXPECT_TRUE(metBoss);

    std::ofstream words("input.txt");
    for (uint32_t w : play.inputs) words << "0x" << std::hex << w << "\n";
    // Closed before the runner starts, or words still in the buffer would be missing from the
    // file.
    words.close();
    expectSameDigests(play.digests, runRunner("--input input.txt --frames " + std::to_string(play.digests.size())), "runner from the input words");
}

TEST(Determinism, AReplayFileRunsTheSameThroughTheRunner) {
    Playground ground("busy");
    const Play play = playScripted();
    ReplayData replay;
    replay.status = play.start;
    uint32_t* words = replay.input();
    // The second bound keeps the copy inside the replay's array when the play is longer.
    for (size_t f = 0; f < play.inputs.size() && f < ReplayData::kLength; ++f) words[f] = play.inputs[f];
    testsupport::writeFile("play.kvr", replay.fileBytes());
    const std::string frames = " --frames " + std::to_string(play.digests.size());
    const std::vector<std::string> first = runRunner("--replay play.kvr" + frames);
    const std::vector<std::string> second = runRunner("--replay play.kvr" + frames);
    // Comparing the two runs first tells a runner that differs from itself apart from a replay
    // that lost something of the play.
    expectSameDigests(first, second, "two runs of the replay");
    expectSameDigests(play.digests, first, "the replay against the live play");
}

TEST(Determinism, TheRunnerReportsAScriptError) {
    Playground ground("errors/statement");
    const int rc = std::system((kRunner + " . 1 --frames 100 > out.txt 2> err.txt").c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    // 0x3808 is the word for vanish, which a stage's action block does not take.
    EXPECT_NE(testsupport::readFile("err.txt").find("stage::action pos=7, 0x3808"), std::string::npos) << testsupport::readFile("err.txt");
}

} // namespace
