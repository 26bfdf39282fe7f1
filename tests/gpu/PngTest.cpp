#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Png.h"
#include "support/TestSupport.h"

namespace {
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
} // namespace

// The bytes zlib and a reference PNG encoder give for the same picture with stored (level 0) deflate.
TEST(Png, MatchesAReferenceEncoding) {
    const std::vector<uint8_t> rgba{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40};
    ASSERT_TRUE(testsupport::writePng("small.png", 2, 2, rgba));
    EXPECT_EQ(hex(testsupport::readFile("small.png")),
              "89504e470d0a1a0a0000000d494844520000000200000002080600000072b60d240000001d494441547801011200edff00"
              "ff0000ff00ff0080000000ff000a141e2836a904e133cd048f0000000049454e44ae426082");
    EXPECT_FALSE(testsupport::writePng("small.png", 4, 4, rgba)); // too few pixels for the size
}

TEST(Png, PicturesLargerThanOneStoredBlock) {
    std::vector<uint8_t> rgba(640 * 480 * 4, 7);
    ASSERT_TRUE(testsupport::writePng("frame.png", 640, 480, rgba));
    const std::string bytes = testsupport::readFile("frame.png");
    // Raw rows (1 filter byte each) in blocks of at most 65535 bytes, 5 bytes of block header each.
    const size_t raw = (640 * 4 + 1) * 480;
    const size_t blocks = (raw + 65534) / 65535;
    EXPECT_EQ(bytes.size(), 8 + 25 + 12 + 2 + raw + 5 * blocks + 4 + 12);
}
