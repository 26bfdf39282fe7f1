// The game's own stage scripts: each of the six stages loads and plays through its waves, events
// and boss to the clear when the witch cannot be hit, without a script error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TestSupport.h"

namespace {

const std::string kRunner = std::string(QS_BINARY_DIR) + "/tools/stagerun/stagerun";

TEST(GameScripts, EveryStagePlaysToItsClear) {
    // Sways with the shot held, let go now and then so that dialogue pages turn.
    std::ofstream input("autopilot.txt");
    for (int f = 0; f < 30000; ++f) {
        unsigned w = f % 10 ? 0x10 : 0;
        w |= (f / 70) % 2 ? 0x4 : 0x8;
        if ((f / 35) % 4 == 0) w |= 0x1;
        if ((f / 35) % 4 == 2) w |= 0x2;
        if (f % 150 == 75) w |= 0x20;
        input << w << "\n";
    }
    input.close();
    for (int stage = 1; stage <= 6; ++stage) {
        const std::string out = "stage" + std::to_string(stage) + ".txt";
        const std::string command = kRunner + " " + QS_GAME_DIR + " " + std::to_string(stage) + " --input " +
                                    testsupport::runDir().string() + "/autopilot.txt --frames 30000 --invulnerable > " + out + " 2>&1";
        const int rc = std::system(command.c_str());
        const std::string text = testsupport::readFile(out);
        EXPECT_EQ(WEXITSTATUS(rc), 0) << "stage " << stage << ": " << text;
        EXPECT_NE(text.find("state=1 "), std::string::npos) << "stage " << stage << " is not cleared: " << text;
    }
}

} // namespace
