// The pictures a stage needs are read when it is built, so none loads in the middle of play and a
// damaged one is reported at the start.
#include <gtest/gtest.h>

#include <string>

#include "stage/actors/BossData.h"
#include "stage/actors/Effect.h"
#include "stage/sheets/Sheets.h"
#include "stage/StageFixture.h"

using stagetest::Playground;
using stagetest::TestStage;

namespace {

TEST(StagePictures, BossSheetsAndEffectTexturesAreReadWhenTheStageIsBuilt) {
    Playground play("busy"); // its boss is number 30, of group 3
    std::filesystem::create_directories("img");
    testsupport::writeFile("img/bs03.tex", "bad");
    testsupport::writeFile("img/ef01.tex", "bad");
    std::remove("log.txt");
    PlayerStatus status;
    TestStage stage(&status);

    ASSERT_EQ(stage.bossTypes.size(), 1u);
    EXPECT_NE(stage.bossTypes[0]->texture, nullptr) << "the boss sheet came with its script";
    for (const auto& kind : stage.effectKinds)
        EXPECT_NE(kind->texture, nullptr) << kind->textureFile << " came with its kind";
    const std::string log = testsupport::readFile("log.txt");
    for (const char* file : {"./img/bs03.tex", "./img/ef01.tex"})
        EXPECT_NE(log.find(std::string("\r\n") + file + "は不正な形式です。"), std::string::npos)
            << file << " is reported at the start:\n" << log;
}

} // namespace
