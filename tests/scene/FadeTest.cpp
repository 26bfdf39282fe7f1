/*
 * Steps a CFade through a table of lengths and directions and compares its alpha, then checks the
 * quad's corners and a fade that was never started.
 */
#include <gtest/gtest.h>

#include "scene/Fade.h"

TEST(Fade, AlphaOverTheFade) {
    struct Case {
        const char* name;
        bool out;
        int32_t frames;
        uint32_t mode;
        int steps;
        int32_t alpha;
    } cases[] = {
        {"out, first frame", true, 60, 2, 0, 0},
        {"out, half way", true, 60, 2, 30, 128},
        {"out, done", true, 60, 2, 60, 255},
        {"out, stays covered", true, 60, 2, 90, 255},
        {"in, first frame", false, 60, 1, 0, 255},
        {"in, done", false, 60, 1, 60, 0},
        {"in, zero length", false, 0, 1, 0, 0},
        {"out, zero length", true, 0, 1, 0, 255},
    };
    // Halfway through a fade out the exact value is 255 * 30 / 60 = 127.5, and 128 is expected. A
    // length of 0 must read as finished before any step: 0 going in, 255 going out.
    for (const Case& c : cases) {
        CFade fade;
        if (c.out) fade.fadeOut(c.frames, c.mode);
        else fade.fadeIn(c.frames, c.mode);
        for (int i = 0; i < c.steps; ++i) fade.step();
        EXPECT_EQ(fade.alpha(), c.alpha) << c.name;
        EXPECT_GE(fade.counter, 0) << c.name;
    }
}

TEST(Fade, QuadCoversTheScreenAndIdleFadeDrawsNothing) {
    CFade fade;
    EXPECT_EQ(fade.vertices[0].x, 0.0f);
    EXPECT_EQ(fade.vertices[3].x, 640.0f);
    EXPECT_EQ(fade.vertices[3].y, 480.0f);
    EXPECT_EQ(fade.vertices[1].u, 1.0f);
    EXPECT_FALSE(fade.isRunning());
    EXPECT_EQ(fade.alpha(), 0);
}
