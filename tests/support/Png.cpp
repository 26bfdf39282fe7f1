/*
 * Builds a whole PNG in memory and writes it in one go. writePng puts a filter byte before each
 * pixel row, zlibStored wraps the rows in a zlib stream, and chunk frames each part with its
 * length and checksum. Numbers go out high byte first through putU32, except the block lengths
 * inside the stream, which deflate wants low byte first.
 */
#include "support/Png.h"

#include <array>
#include <fstream>

namespace testsupport {
namespace {

// Built on first use: one entry for each byte value, so that crc needs a single lookup a byte.
const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t crc(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = crcTable()[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putU32(std::string& out, uint32_t v) {
    out += char(v >> 24);
    out += char((v >> 16) & 0xff);
    out += char((v >> 8) & 0xff);
    out += char(v & 0xff);
}

void chunk(std::string& out, const char* type, const std::string& data) {
    putU32(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so these two are joined first.
    std::string body = std::string(type, 4) + data;
    out += body;
    putU32(out, crc(body));
}

// A zlib stream of stored deflate blocks.
std::string zlibStored(const std::string& raw) {
    std::string z = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        // Reducing both sums at each byte keeps them below 65536, so they fit the two halves of
        // the final checksum.
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    size_t at = 0;
    // A block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465. The test at
    // the end lets empty input still produce its one final block.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z += char(last ? 1 : 0);
        z += char(n & 0xff);
        z += char(n >> 8);
        // Deflate requires the length again with its bits inverted.
        z += char(~n & 0xff);
        z += char((~n >> 8) & 0xff);
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    putU32(z, (b << 16) | a);
    return z;
}

} // namespace

bool writePng(const std::string& path, uint32_t width, uint32_t height, const uint8_t* rgba) {
    std::string raw;
    raw.reserve((size_t(width) * 4 + 1) * height);
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        raw.append(reinterpret_cast<const char*>(rgba) + size_t(y) * width * 4, size_t(width) * 4);
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putU32(header, width);
    putU32(header, height);
    header += std::string{8, 6, 0, 0, 0}; // 8 bits, RGBA, deflate, no filter set, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), std::streamsize(png.size()));
    return bool(out);
}

} // namespace testsupport
