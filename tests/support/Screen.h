// For tests that look at what the screen shows: a 640x480 frame read back from the device, and the
// game data laid out in the working directory as the game finds it beside itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testsupport {

struct ScreenPicture {
    std::vector<uint8_t> rgba; // 640x480, 4 bytes a pixel, top row first
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * 640 + x) * 4]; }
    int brightness(int x, int y) const { return (at(x, y)[0] + at(x, y)[1] + at(x, y)[2]) / 3; }
    // Share of the rectangle's pixels that pass the test.
    template <class Test>
    double share(int x0, int y0, int x1, int y1, Test test) const {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) hits += test(x, y) ? 1 : 0;
        return static_cast<double>(hits) / all;
    }
};

// Links the built game's data folders (img, snd, bgm, dat) into the working directory.
void linkGameData(std::initializer_list<const char*> folders = {"img", "snd", "bgm", "dat"});

} // namespace testsupport
