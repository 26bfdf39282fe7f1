// The stage runner's census and autoplayer, on the fixture stages: the census reports what a run
// showed, and the autoplayer dodges what kills a witch who stands still, the same way every run,
// with a record that plays the same again from its words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "stage/StageFixture.h"

using stagetest::Playground;

namespace {

const std::string kRunner = std::string(QS_BINARY_DIR) + "/tools/stagerun/stagerun";

struct Output {
    int exitCode;
    std::string end;
    std::map<std::string, std::string> census;
};

// Runs stage 1 of the playground in the working directory.
Output runner(const std::string& args) {
    const int rc = std::system((kRunner + " . 1 --census " + args + " > out.txt 2> err.txt").c_str());
    Output o{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, "", {}};
    std::istringstream lines(testsupport::readFile("out.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("end ", 0) == 0) o.end = line;
        const size_t eq = line.find('=');
        if (line.rfind("census ", 0) == 0 && eq != std::string::npos) o.census[line.substr(7, eq - 7)] = line.substr(eq + 1);
    }
    EXPECT_EQ(o.exitCode, 0) << testsupport::readFile("err.txt");
    return o;
}

void writeWords(const std::string& path, uint32_t (*word)(int), int frames) {
    std::ostringstream text;
    for (int f = 0; f < frames; ++f) text << word(f) << "\n";
    testsupport::writeFile(path, text.str());
}

uint32_t sway(int f) { return (f % 10 ? 0x10 : 0) | ((f / 70) % 2 ? 0x4 : 0x8) | ((f / 35) % 4 == 0 ? 0x1 : (f / 35) % 4 == 2 ? 0x2 : 0); }
uint32_t still(int f) { return f % 10 ? 0x10 : 0; }

TEST(StageRunnerCensus, ReportsWhatTheRunShowed) {
    Playground ground("busy");
    writeWords("sway.txt", sway, 3000);
    const Output o = runner("--input sway.txt --frames 3000 --invulnerable");
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"bulletTypes", "11,21,41,52"}, {"laserKinds", "1"}, {"itemIds", "0,16"},    {"enemyScripts", "110,111,131,132"},
        {"bossBodies", "131,132"},      {"bossPhases", "2"}, {"livesLost", "0"},     {"dialogueFrames", "0"},
        {"peakLasers", "1"},            {"gameOver", "0"},   {"peakBullets", "512"},
    };
    for (const Case& c : cases) EXPECT_EQ(o.census.at(c.key), c.expected) << c.key;
    EXPECT_NE(o.census.at("clearFrame"), "0") << "the run clears";
    EXPECT_EQ(o.census.at("clearFrame"), o.census.at("clearStageFrames")) << "no dialogue, so every frame counts";
}

TEST(StageRunnerCensus, CountsTheMissesOfAWitchWhoStandsStill) {
    Playground ground("busy");
    writeWords("still.txt", still, 3000);
    const Output o = runner("--input still.txt --frames 3000");
    EXPECT_EQ(o.census.at("livesLost"), "3");
    EXPECT_EQ(o.census.at("gameOver"), "1");
    EXPECT_EQ(o.census.at("clearFrame"), "0");
}

TEST(StageRunnerCensus, CountsTheFramesTheDialogueWaits) {
    Playground ground("dialogue");
    testsupport::writeFile("dat/ev01.ev", "first page\n#wait\nsecond page\n");
    // The event starts in frame 11; SHOT turns the page in frame 41 and closes it in frame 61.
    testsupport::writeFile("keys.txt", "0*40\n0x10\n0*19\n0x10\n");
    const Output o = runner("--input keys.txt --frames 600");
    EXPECT_EQ(o.census.at("dialogueFrames"), "50");
    const long clear = std::stol(o.census.at("clearFrame"));
    EXPECT_EQ(clear - 50, std::stol(o.census.at("clearStageFrames"))) << "the stage's own frame count leaves the dialogue out";
}

TEST(StageRunnerCensus, CountsTheNearPassesOfEachBossBody) {
    Playground ground("nearpass");
    testsupport::writeFile("idle.txt", "0*900\n");
    const Output o = runner("--input idle.txt --frames 900 --invulnerable");
    // Two bullets and one beam of the five pass near her. The body appears in one frame, acts from
    // the next and leaves 300 frames later: 301 frames.
    EXPECT_EQ(o.census.at("bossBody1"), "00100 seconds=5.02 life=1000 nearPasses=3 perSecond=0.60");
    // Three bullets on one spot are one stack; the bullet 10 pixels beside them is another.
    EXPECT_EQ(o.census.at("bossBody2"), "00101 seconds=2.02 life=2000 nearPasses=2 perSecond=0.99");
    // A beam that passes her by within its half width and 24 pixels, not one farther off.
    EXPECT_EQ(o.census.at("bossBody3"), "00102 seconds=4.02 life=3000 nearPasses=1 perSecond=0.25");
    EXPECT_EQ(o.census.count("bossBody4"), 0u);
    EXPECT_EQ(o.census.at("bossFight"), "0.54 seconds=11.05 life=6000 nearPasses=6");
}

TEST(StageRunnerAutoplay, DodgesWhatKillsAWitchWhoStandsStill) {
    Playground ground("busy");
    const Output o = runner("--autoplay --jobs 4 --frames 3000 --record play.txt");
    EXPECT_EQ(o.census.at("livesLost"), "0");
    EXPECT_NE(o.census.at("clearFrame"), "0") << "the autoplayer clears the stage";
}

TEST(StageRunnerAutoplay, PlaysTheSameEveryRunAndItsRecordPlaysAgain) {
    Playground ground("busy");
    const Output first = runner("--autoplay --jobs 4 --frames 600 --record first.txt");
    const Output second = runner("--autoplay --jobs 1 --frames 600 --record second.txt");
    const std::string words = testsupport::readFile("first.txt");
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words, testsupport::readFile("second.txt")) << "the choice does not depend on how many children run at once";
    EXPECT_NE(words.find('*'), std::string::npos) << "repeated words are run-length lines";
    EXPECT_EQ(first.end, second.end);
    EXPECT_EQ(runner("--input first.txt --frames 600").end, first.end) << "the record plays the same frames again";
}

} // namespace
