// One texture loaded from a file: the game's raw .tex pictures (width, height, then 0xAARRGGBB pixels,
// little-endian, top row first) or, for other names, a picture through the image loader. Loading never
// throws: a failure is logged and leaves `texture` null, and such a texture draws as none.
#pragma once
#include <cstdint>

#include "host/Gpu.h"

class CTexture {
public:
    // The last six arguments serve only pictures that are not .tex: width and height 0 take the
    // file's own size, a non-zero colour key makes that colour transparent black.
    CTexture(const char* fileName, uint32_t filter, uint32_t mipFilter, uint32_t mipLevels, uint32_t colourKey,
             uint32_t width, uint32_t height);
    virtual ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    host::Texture* texture = nullptr; // owned

    // Largest side of a .tex picture; larger headers are refused as damaged.
    static constexpr uint32_t kMaxSide = 4096;

private:
    void loadRaw(const char* fileName);
    void loadImage(const char* fileName, uint32_t colourKey, uint32_t width, uint32_t height);
};
