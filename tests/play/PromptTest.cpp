/*
 * Steps the pause, continue and game-over prompts one update() at a time with hand-written
 * controller words, and checks which answer comes and on which frame. An answer of 0 means still
 * open, 1 goes on with the game and 2 gives it up. The later tests check what a prompt does to the
 * music during its lifetime and how its band and letters look while opening.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "host/Audio.h"
#include "PlayFixture.h"
#include "screens/Prompt.h"

namespace {
using playtest::Playground;

// Bits of the controller's pressed word, not the keyboard codes that Playground::frame() takes.
constexpr uint32_t kUp = 0x1, kDown = 0x2, kShot = 0x10, kSubShot = 0x20, kBomb = 0x40, kStart = 0x100;

// Runs a prompt over the pressed words of consecutive frames; the first non-zero result and its
// frame (1-based), or 0 and the number of frames.
template <class P>
std::pair<uint32_t, size_t> run(Playground& play, P& prompt, const std::vector<uint32_t>& pressed) {
    for (size_t i = 0; i < pressed.size(); ++i) {
        // Set directly, with no poll in between, so the prompt sees exactly this word. The same
        // bit in consecutive words stands for a key that stays down.
        play.controler().pressed = pressed[i];
        if (uint32_t r = prompt.update()) return {r, i + 1};
    }
    return {0, pressed.size()};
}

// idle(30, kShot) gives 31 words with SHOT on frame 31; with then left at 0 there are just n empty
// words.
std::vector<uint32_t> idle(size_t n, uint32_t then = 0) {
    std::vector<uint32_t> words(n, 0);
    if (then) words.push_back(then);
    return words;
}
} // namespace

TEST(PromptTest, PauseMenuChoices) {
    Playground play("pause");
    // The frame column matters as much as the result: for an unanswered prompt it is the full
    // length of the input. In the last case DOWN falls on the locked first frame, so START on
    // frame 2 still finds the cursor on Continue and gives 1 instead of 2.
    struct Case {
        const char* name;
        std::vector<uint32_t> pressed;
        uint32_t result;
        size_t frame;
    } cases[] = {
        {"START resumes at once", {kStart}, 1, 1},
        {"SHOT before frame 31 does nothing", {0, kShot, 0, kShot}, 0, 4},
        {"SHOT after frame 30 and a release resumes", idle(30, kShot), 1, 31},
        {"SHOT held from play never confirms", std::vector<uint32_t>(40, kShot), 0, 40},
        {"BOMB always resumes", {kDown, kBomb}, 1, 2},
        {"DOWN then START retires", {0, kDown, kStart}, 2, 3},
        {"DOWN twice in a row moves once", {0, kDown, kDown, kStart}, 2, 4},
        {"the opening lock holds the first move", {kDown, kStart}, 1, 2},
    };
    for (const Case& c : cases) {
        // A new menu for each case, since the cursor, the opening lock and the frame count belong
        // to the prompt.
        PauseMenu menu;
        EXPECT_EQ(run(play, menu, c.pressed), std::make_pair(c.result, c.frame)) << c.name;
    }
}

TEST(PromptTest, ContinuePromptNeedsAReleaseFirst) {
    Playground play("continue");
    struct Case {
        // Unlike in the pause menu, START has no shortcut here: in {START, 0, START} the first is
        // ignored, the empty word counts as the release, and the answer comes on frame 3.
        const char* name;
        std::vector<uint32_t> pressed;
        uint32_t result;
        size_t frame;
    } cases[] = {
        {"a held SHOT from play does not confirm", {kShot, kShot, kShot}, 0, 3},
        {"after a release SHOT continues", {kShot, 0, kShot}, 1, 3},
        {"START needs the release too", {kStart, 0, kStart}, 1, 3},
        {"BOMB confirms as well", {0, kBomb}, 1, 2},
        {"DOWN moves to Give Up", {0, kDown, kShot}, 2, 3},
    };
    for (const Case& c : cases) {
        ContinuePrompt prompt(3);
        EXPECT_EQ(run(play, prompt, c.pressed), std::make_pair(c.result, c.frame)) << c.name;
    }
}

TEST(PromptTest, GameOverEndsOnAnyActionKey) {
    Playground play("gameover");
    // The empty word gives the release and UP must not end the prompt, so the answer is due on
    // frame 3 exactly.
    for (uint32_t key : {kStart, kShot, kSubShot, kBomb}) {
        GameOverPrompt prompt;
        EXPECT_EQ(run(play, prompt, {0, kUp, key}), std::make_pair(2u, size_t{3})) << "key " << key;
    }
}

TEST(PromptTest, PauseAndContinueTurnTheMusicDownWhileOpen) {
    Playground play("music");
    host::Audio& audio = host::audio();
    {
        // The inner braces matter: the volume drops when the prompt is constructed and comes back
        // when it is destroyed, so each scope must close before the next reading.
        PauseMenu menu;
        EXPECT_EQ(audio.status().musicVolume, -800);
    }
    EXPECT_EQ(audio.status().musicVolume, 0);
    {
        ContinuePrompt prompt(2);
        EXPECT_EQ(audio.status().musicVolume, -9600);
    }
    EXPECT_EQ(audio.status().musicVolume, 0);
    {
        GameOverPrompt over;
        EXPECT_EQ(audio.status().musicVolume, 0);
        EXPECT_NE(audio.status().musicPlaying, nullptr) << "the game-over tune plays";
    }
    EXPECT_EQ(audio.status().musicPlaying, nullptr) << "and stops with the notice";
}

TEST(PromptTest, TheBandAndTheLettersGrowOpen) {
    Playground play("prompt-draw");
    using Gpu = host::HeadlessGpu;
    ContinuePrompt prompt(3);
    // Ten updates leave the prompt partly open, which fixes the values below: the band's alpha is
    // 5 x 10 = 50.
    for (int i = 0; i < 10; ++i) prompt.update();
    play.gpu().clearRecord();
    prompt.draw();
    const std::vector<Gpu::Draw>& draws = play.gpu().draws;
    ASSERT_GE(draws.size(), 4u) << "the band and three lines";
    const Gpu::Draw& band = draws[0];
    EXPECT_EQ(band.type, host::Primitive::TriangleStrip);
    // A strip of 6 triangles has 8 vertices, so the indices read below exist.
    EXPECT_EQ(band.primitiveCount, 6u);
    EXPECT_EQ(band.vertex<ScreenVertex>(0).diffuse, 0u);
    EXPECT_EQ(band.vertex<ScreenVertex>(2).diffuse >> 24, 50u) << "5 x frame while opening";
    EXPECT_EQ(band.vertex<ScreenVertex>(2).y, 192.0f);
    EXPECT_EQ(band.vertex<ScreenVertex>(5).x, 410.0f);
    // "Continue  Rest 3" is 16 characters: its draw holds 16 quads of cells 10 high.
    bool found = false;
    // 16 quads are 32 triangles. The line is found by that size and its left edge, so its place in
    // the draw order is free; the flag makes the test fail when no draw matches.
    for (const Gpu::Draw& d : draws)
        if (d.primitiveCount == 32 && d.vertex<ScreenVertex>(0).x == 119.0f) {
            found = true;
            EXPECT_EQ(d.vertex<ScreenVertex>(0).y, 230.0f);
        }
    EXPECT_TRUE(found) << "the continue line with the continues left";
}

// The game-over notice owns its music; a copy would stop and delete it twice.
static_assert(!std::is_copy_constructible_v<GameOverPrompt> && !std::is_copy_assignable_v<GameOverPrompt>);
