/*
 * Checks the exact text, position and colour of the lines that the prompts and the replay and demo
 * overlays draw. The drawn-text log is shared, so every reading follows the same order: forget the
 * old lines, draw, then fetch the new ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayFixture.h"
#include "screens/DemoScene.h"
#include "screens/Prompt.h"
#include "screens/ReplayScene.h"
#include "support/DrawnText.h"

namespace {
using playtest::Playground;
using drawntext::Text;

// Without forget() the lines of an earlier draw would be counted with this prompt's.
std::vector<Text> drawn(ModalPrompt& prompt) {
    drawntext::forget();
    prompt.draw();
    return drawntext::texts();
}

void expectTexts(const std::vector<Text>& got, const std::vector<Text>& want, const char* name) {
    // Stops this helper before got is indexed past its end; the calling test still goes on.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << name << " line " << i;
        EXPECT_EQ(got[i].x, want[i].x) << name << " " << want[i].text;
        EXPECT_EQ(got[i].y, want[i].y) << name << " " << want[i].text;
        EXPECT_EQ(got[i].colour, want[i].colour) << name << " " << want[i].text;
    }
}

// The top byte is alpha: the title and the selected line are opaque, the idle line is translucent
// at 0x90.
constexpr uint32_t kTitle = 0xff000030, kSelected = 0xff300020, kIdle = 0x90000000;
} // namespace

TEST(PromptTextTest, TheLinesOfEachPrompt) {
    Playground play("prompt-text");
    PauseMenu pause;
    pause.update();
    expectTexts(drawn(pause), {{185, 190, kTitle, "Pause"}, {165, 230, kSelected, "Continue"}, {179, 260, kIdle, "Retire"}},
                "pause, cursor on Continue");
    // Moving the cursor swaps only the two item colours; the texts and positions stay.
    pause.cursor = 1;
    expectTexts(drawn(pause), {{185, 190, kTitle, "Pause"}, {165, 230, kIdle, "Continue"}, {179, 260, kSelected, "Retire"}},
                "pause, cursor on Retire");

    ContinuePrompt prompt(3);
    prompt.update();
    expectTexts(drawn(prompt),
                {{173, 190, kTitle, "Retire?"}, {119, 230, kSelected, "Continue  Rest 3"}, {173, 260, kIdle, "Give Up"}},
                "continue");

    GameOverPrompt over;
    // The alpha is 8 per update, capped at 255: 31 updates give 248, and 32 would give 256.
    struct Case {
        int updates;
        uint32_t alpha;
    } cases[] = {{1, 8}, {10, 80}, {31, 248}, {32, 255}, {100, 255}};
    // One prompt serves all the cases, so this holds its total of updates: the second case adds
    // only 9 to reach 10. The cases must therefore stay in ascending order.
    int done = 0;
    for (const Case& c : cases) {
        while (done < c.updates) {
            over.update();
            ++done;
        }
        expectTexts(drawn(over), {{161, 230, c.alpha << 24 | 0x30u, "Game Over"}}, "game over");
    }
}

TEST(PromptTextTest, TheReplayLabelBlinksAndTheDemoAlternatesItsTwoLines) {
    Playground play("overlay-text");
    ReplayScene replay;
    DemoScene demo;
    // Both overlays work in blocks of 60 frames. The demo shows its line in the first 30 and
    // changes the text with each block, so 0 and 120 match while 60 differs. The replay label
    // takes the second 30.
    struct Case {
        uint32_t frame;
        std::vector<Text> replay, demo;
    } cases[] = {
        {0, {}, {{152, 200, 0xff400000, "Demo Play"}}},
        {29, {}, {{152, 200, 0xff400000, "Demo Play"}}},
        {30, {{330, 455, 0xc0400010, "Replay"}}, {}},
        {60, {}, {{124, 200, 0xff400000, "Press any key"}}},
        {90, {{330, 455, 0xc0400010, "Replay"}}, {}},
        {120, {}, {{152, 200, 0xff400000, "Demo Play"}}},
    };
    for (const Case& c : cases) {
        // The overlays depend on the frame number alone here, so it is set directly without
        // running the scenes.
        replay.frame = demo.frame = c.frame;
        drawntext::forget();
        replay.drawOverlay();
        expectTexts(drawntext::texts(), c.replay, "replay");
        drawntext::forget();
        demo.drawOverlay();
        expectTexts(drawntext::texts(), c.demo, "demo");
    }
}
