// Picture files other than the game's own .tex: decoded to 32-bit 0xAARRGGBB pixels, top row first.
#pragma once
#include <cstdint>
#include <vector>

namespace host {

struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb;
};

// False when the file is missing or not a picture this loader reads (BMP).
bool loadImage(const char* path, Image& out);

} // namespace host
