/*
 * Fills device textures from picture files. The constructor picks the reader by whether the name
 * contains ".tex", and turns any exception into a log line. Both readers check the device and the
 * sizes, create and lock a texture, and bring 32-bit pixels into it, either read straight into the
 * locked memory or converted by fill(). The new texture stays in a local unique_ptr until its
 * pixels are complete and only then moves to the member, so a failure on the way leaves the member
 * null.
 */
#include "platform/Texture.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Singleton.h"
#include "host/Image.h"
#include "platform/DG.h"

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Building the value by shifts makes it little-endian on any host and needs no alignment; four
// bytes must be readable at p.
uint32_t readU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The high nibble of alpha, red, green and blue, in that order.
uint16_t toA4R4G4B4(uint32_t p) {
    // Each shift brings a channel's high nibble into place and the mask drops the rest, without
    // rounding: 0xFF8040C0 becomes 0xF84C.
    return static_cast<uint16_t>(((p >> 16) & 0xF000) + ((p >> 12) & 0x0F00) + ((p >> 8) & 0x00F0) + ((p >> 4) & 0x000F));
}

void logMalformed(const char* fileName) {
    writeLog(std::string("error@CTexture　テクスチャ生成失敗…\n") + fileName + "は不正な形式です。");
}

void logUnreadable(const char* fileName) {
    writeLog(std::string("error@CTexture  テクスチャ生成失敗…\n") + fileName +
             "が存在しないか、または壊れている可能性があります");
}

// Writes 0xAARRGGBB pixels into a locked level of format 21 or 26; false for any other format.
bool fill(void* bits, uint32_t pitch, uint32_t format, const uint32_t* argb, uint32_t width, uint32_t height) {
    auto* rows = static_cast<uint8_t*>(bits);
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t* src = argb + size_t(y) * width;
        // The target advances by pitch, which can be larger than the bytes of one row of pixels,
        // while the source rows follow each other without gaps.
        uint8_t* row = rows + size_t(y) * pitch;
        if (format == host::format::A8R8G8B8) {
            std::memcpy(row, src, size_t(width) * 4);
        } else if (format == host::format::A4R4G4B4) {
            for (uint32_t x = 0; x < width; ++x) {
                const uint16_t v = toA4R4G4B4(src[x]);
                std::memcpy(row + size_t(x) * 2, &v, 2);
            }
        } else {
            return false;
        }
    }
    return true;
}
} // namespace

CTexture::CTexture(const char* fileName, uint32_t, uint32_t, uint32_t, uint32_t colourKey, uint32_t width,
                   uint32_t height) {
    // Without a name nothing is loaded and nothing is logged.
    if (!fileName) return;
    const bool raw = std::strstr(fileName, ".tex") != nullptr;
    // Owners build textures in their constructors and expect no exception: a missing device or a
    // failed allocation is one more failure line.
    try {
        if (raw) loadRaw(fileName);
        else loadImage(fileName, colourKey, width, height);
    } catch (...) {
        texture = nullptr;
        if (raw) logMalformed(fileName);
        else logUnreadable(fileName);
    }
}

CTexture::~CTexture() {
    delete texture;
    texture = nullptr;
}

void CTexture::loadRaw(const char* fileName) {
    File file(std::fopen(fileName, "rb"));
    if (!file) return; // a missing picture is not logged

    if (!singleton<CDG>::exists() || !singleton<CDG>::get()->device) return logMalformed(fileName);
    CDG* dg = singleton<CDG>::get();
    uint8_t header[8];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return logMalformed(fileName);
    const uint32_t width = readU32(header);
    const uint32_t height = readU32(header + 4);
    // A damaged header must not make us allocate or read past the file: the whole picture has to be there.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return logMalformed(fileName);
    // The largest accepted picture takes 4096 * 4096 * 4 = 67108864 bytes.
    const uint64_t pixelBytes = uint64_t(width) * height * 4;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return logMalformed(fileName);
    const long size = std::ftell(file.get());
    // The 8 header bytes count too: a 2 x 2 picture needs at least 24 bytes. A longer file is
    // accepted and its tail is not read.
    if (size < 0 || uint64_t(size) < 8 + pixelBytes) return logMalformed(fileName);
    // Measuring the size left the position at the end, so it goes back to the first pixel after
    // the header.
    if (std::fseek(file.get(), 8, SEEK_SET) != 0) return logMalformed(fileName);

    const uint32_t format = dg->textureFormat;
    std::unique_ptr<host::Texture> made = dg->device->createTexture(width, height, format);
    if (!made) return logMalformed(fileName);
    uint32_t pitch = 0;
    void* bits = made->lock(&pitch);
    if (!bits) return logMalformed(fileName);

    bool ok = false;
    // One read can fill the texture only when its rows have no padding: at width 100 the pitch
    // must be exactly 400. Other pitches, and the 16-bit format, go through a buffer and fill().
    if (format == host::format::A8R8G8B8 && pitch == width * 4) {
        ok = std::fread(bits, 1, pixelBytes, file.get()) == pixelBytes; // the whole picture in one read
    } else if (format == host::format::A8R8G8B8 || format == host::format::A4R4G4B4) {
        std::vector<uint8_t> raw(pixelBytes);
        ok = std::fread(raw.data(), 1, raw.size(), file.get()) == raw.size();
        if (ok) {
            std::vector<uint32_t> argb(size_t(width) * height);
            for (size_t i = 0; i < argb.size(); ++i) argb[i] = readU32(&raw[i * 4]);
            ok = fill(bits, pitch, format, argb.data(), width, height);
        }
    }
    // The unlock stands before the check of ok so that a short read or an unsupported format also
    // ends with the texture unlocked.
    made->unlock();
    if (!ok) return logMalformed(fileName); // the texture made so far is released here
    // From here on the raw member owns the texture, and the destructor deletes it.
    texture = made.release();
}

void CTexture::loadImage(const char* fileName, uint32_t colourKey, uint32_t width, uint32_t height) {
    auto fail = [fileName] { logUnreadable(fileName); };
    if (!singleton<CDG>::exists() || !singleton<CDG>::get()->device) return fail();
    CDG* dg = singleton<CDG>::get();
    host::Image image;
    if (!host::loadImage(fileName, image) || image.width > kMaxSide || image.height > kMaxSide) return fail();
    const uint32_t w = width ? width : image.width;
    const uint32_t h = height ? height : image.height;
    // A requested size can be larger than the file's, so the limit is checked again before the
    // pixel buffer is allocated.
    if (w > kMaxSide || h > kMaxSide) return fail();
    // A requested size other than the file's is met by point sampling.
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // Multiplying before dividing keeps the scaling exact in integers: from 4 source
            // columns to 8, x = 5 reads column 5 * 4 / 8 = 2. The 64-bit products cannot overflow.
            uint32_t p = image.argb[size_t(uint64_t(y) * image.height / h) * image.width + uint64_t(x) * image.width / w];
            // The comparison covers all 32 bits, alpha included: a key of 0xFF000000 matches
            // opaque black only. Key 0 turns the replacement off.
            if (colourKey != 0 && p == colourKey) p = 0;
            pixels[size_t(y) * w + x] = p;
        }
    std::unique_ptr<host::Texture> made = dg->device->createTexture(w, h, dg->textureFormat);
    if (!made) return fail();
    uint32_t pitch = 0;
    void* bits = made->lock(&pitch);
    if (!bits) return fail();
    const bool ok = fill(bits, pitch, dg->textureFormat, pixels.data(), w, h);
    made->unlock();
    if (!ok) return fail();
    texture = made.release();
}
