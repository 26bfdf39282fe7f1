/*
 * Builds picture files byte by byte, loads them through CTexture and compares the resulting
 * headless texture, or its absence, and the log. Names containing .tex take the raw path with its
 * own failure text; the other pictures go through the image loader, which has a different one. The
 * fixture gives each test a fresh headless host and a CDG, whose textureFormat decides the format
 * of raw textures. Failures are expected to leave a null texture and, apart from a missing raw
 * file, a log entry, so the log is emptied before each load that is checked against it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "gpu/GpuTestSupport.h"
#include "platform/DG.h"
#include "platform/Texture.h"

namespace {

// Lowest byte first whatever the machine's own order: 0x80ff8040 becomes 40 80 ff 80.
std::string u32(uint32_t v) {
    return {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
}

// The header is 8 bytes, width then height, followed by 4 bytes per pixel. The pixel count is not
// compared with the size, which lets the cases below write headers that disagree with their data.
std::string texFile(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
    std::string bytes = u32(width) + u32(height);
    for (uint32_t p : pixels) bytes += u32(p);
    return bytes;
}

// The gap after CTexture is one full-width space here, while the image loader's text has two
// ordinary spaces. The two messages must stay separate for the comparisons to hold.
std::string malformed(const std::string& name) {
    return "error@CTexture　テクスチャ生成失敗…\n" + name + "は不正な形式です。";
}

// The log splits entries at CR LF, so the failure entry reads as two lines.
std::vector<std::string> asLogLines(const std::string& entry) {
    std::vector<std::string> lines;
    size_t at = 0, lf;
    while ((lf = entry.find('\n', at)) != std::string::npos) {
        lines.push_back(entry.substr(at, lf - at));
        at = lf + 1;
    }
    lines.push_back(entry.substr(at));
    return lines;
}

// A bottom-up 24-bit BMP.
std::string bmpFile(uint32_t width, uint32_t height, const std::vector<uint32_t>& rgbTopFirst) {
    // BMP rows are padded to a multiple of 4 bytes: width 2 needs 6 and takes 8, width 1 needs 3
    // and takes 4.
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t dataSize = rowBytes * height;
    std::string b = "BM" + u32(54 + dataSize) + u32(0) + u32(54);
    // The plane count and bit depth are given as a character list, because a string literal would
    // end at its first zero byte.
    b += u32(40) + u32(width) + u32(height) + std::string{1, 0, 24, 0} + u32(0) + u32(dataSize) + u32(2835) +
         u32(2835) + u32(0) + u32(0);
    // The test and the decrement are one step, so the unsigned counter runs from height - 1 down
    // to 0 without wrapping inside the body. The bottom row is written first, as a BMP with
    // positive height demands.
    for (uint32_t y = height; y-- > 0;) {
        std::string row;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t p = rgbTopFirst[y * width + x];
            row += {char(p & 0xff), char((p >> 8) & 0xff), char((p >> 16) & 0xff)};
        }
        row.resize(rowBytes, 0);
        b += row;
    }
    return b;
}

class TextureTest : public ::testing::Test {
protected:
    // The log is removed once more at the end, so that nothing written while the CDG was set up
    // counts against a test.
    void SetUp() override {
        gpu = &gputest::freshHost();
        DeviceSettings s;
        s.fullscreen = 0;
        singleton<CDG>::replace(new CDG(s));
        std::remove("log.txt");
    }
    void TearDown() override { singleton<CDG>::release(); }
    host::HeadlessGpu* gpu = nullptr;
};

} // namespace

TEST_F(TextureTest, RawFilesOverTheFormats) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes; // empty: no file at all
        uint32_t textureFormat;
        uint32_t width, height;
        std::vector<uint32_t> texels; // expected as stored, row by row; empty: no texture
        bool logged;
    };
    const std::vector<uint32_t> pixels{0xff000000, 0x80ff8040, 0x00123456, 0xffffffff, 0x7f0f1f2f, 0x01020304};
    const std::string good = texFile(3, 2, pixels);
    // A4R4G4B4 keeps the high half of each channel, so 0x80ff8040 gives 0x8f84 and 0x00123456
    // gives 0x0135. The huge header guards the size sum: 0xffffffff times 0xffffffff is 1 in 32
    // bits, so a wrapped product would seem to fit the 24 bytes of pixels present.
    const Case cases[] = {
        {"A8R8G8B8", "a.tex", good, 21, 3, 2, pixels, false},
        {"extra bytes are ignored", "b.tex", good + "tail", 21, 3, 2, pixels, false},
        {"a name that only contains .tex", "c.tex.bak", good, 21, 3, 2, pixels, false},
        {"A4R4G4B4 keeps the top nibbles", "d.tex", good, 26, 3, 2, {0xf000, 0x8f84, 0x0135, 0xffff, 0x7012, 0x0000},
         false},
        {"missing file", "missing.tex", "", 21, 0, 0, {}, false},
        {"another texture format", "e.tex", good, 22, 0, 0, {}, true},
        {"shorter than its header says", "f.tex", good.substr(0, good.size() - 1), 21, 0, 0, {}, true},
        {"header cut short", "g.tex", good.substr(0, 6), 21, 0, 0, {}, true},
        {"empty file", "h.tex", std::string(), 21, 0, 0, {}, true},
        {"zero width", "i.tex", texFile(0, 2, {}), 21, 0, 0, {}, true},
        {"huge header", "j.tex", texFile(0xffffffff, 0xffffffff, pixels), 21, 0, 0, {}, true},
        {"side above the bound", "k.tex", texFile(4097, 1, pixels), 21, 0, 0, {}, true},
    };
    for (const Case& c : cases) {
        std::remove("log.txt");
        // Empty bytes stand for both a missing file and a file of length 0. The case name tells
        // them apart, so renaming "empty file" would turn it into a second missing-file case.
        if (c.bytes.empty() && std::string(c.name) != "empty file") std::remove(c.file);
        else testsupport::writeFile(c.file, c.bytes);
        // Set before the texture is built, since the raw path takes its format from here; 22 is
        // refused as malformed although the file is good.
        singleton<CDG>::get()->textureFormat = c.textureFormat;
        CTexture t(c.file, 1, 1, 1, 0, 0, 0);
        if (c.texels.empty()) {
            EXPECT_EQ(t.texture, nullptr) << c.name;
        } else {
            ASSERT_NE(t.texture, nullptr) << c.name;
            auto* tex = static_cast<host::HeadlessTexture*>(t.texture);
            EXPECT_EQ(tex->width(), c.width) << c.name;
            EXPECT_EQ(tex->height(), c.height) << c.name;
            EXPECT_EQ(tex->format(), c.textureFormat) << c.name;
            EXPECT_FALSE(tex->locked) << c.name;
            for (uint32_t i = 0; i < c.texels.size(); ++i)
                EXPECT_EQ(tex->texel(i % c.width, i / c.width), c.texels[i]) << c.name << " texel " << i;
        }
        if (c.logged) EXPECT_EQ(gputest::logLines(), asLogLines(malformed(c.file))) << c.name;
        else EXPECT_TRUE(gputest::logLines().empty()) << c.name;
    }
}

TEST_F(TextureTest, UnlockableTextureFailsWithoutAPartialOne) {
    testsupport::writeFile("big.tex", texFile(2, 2, {1, 2, 3, 4}));
    // The file itself is well formed, yet a refused 2 by 2 texture is reported with the same text
    // as a malformed file.
    gpu->maxTextureSize = 1; // the device refuses to create it
    CTexture t("big.tex", 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(t.texture, nullptr);
    EXPECT_EQ(gputest::logLines(), asLogLines(malformed("big.tex")));
}

TEST_F(TextureTest, OtherPicturesGoThroughTheImageLoader) {
    const std::vector<uint32_t> rgb{0x102030, 0xff00ff, 0x000000, 0xffffff};
    testsupport::writeFile("p.bmp", bmpFile(2, 2, rgb));
    {
        CTexture t("p.bmp", 1, 1, 1, 0, 0, 0);
        ASSERT_NE(t.texture, nullptr);
        auto* tex = static_cast<host::HeadlessTexture*>(t.texture);
        EXPECT_EQ(tex->width(), 2u);
        EXPECT_EQ(tex->texel(0, 0), 0xff102030u);
        EXPECT_EQ(tex->texel(1, 0), 0xffff00ffu);
        EXPECT_EQ(tex->texel(1, 1), 0xffffffffu);
    }
    {
        // The 2 by 2 picture is stretched to 4 by 4, so texel (2,0) comes from source pixel (1,0),
        // the keyed magenta, and becomes 0. Texel (0,3) comes from the black pixel below and stays
        // opaque. The key carries alpha 0xff because the loaded pixels do.
        CTexture keyed("p.bmp", 1, 1, 1, 0xffff00ff, 4, 4); // colour key and a size of its own
        ASSERT_NE(keyed.texture, nullptr);
        auto* tex = static_cast<host::HeadlessTexture*>(keyed.texture);
        EXPECT_EQ(tex->width(), 4u);
        EXPECT_EQ(tex->texel(2, 0), 0u);
        EXPECT_EQ(tex->texel(0, 3), 0xff000000u);
    }
    EXPECT_TRUE(gputest::logLines().empty());

    testsupport::writeFile("broken.bmp", "BM not really");
    const char* names[] = {"missing.bmp", "broken.bmp"};
    for (const char* name : names) {
        std::remove("log.txt");
        CTexture t(name, 1, 1, 1, 0, 0, 0);
        EXPECT_EQ(t.texture, nullptr) << name;
        EXPECT_EQ(gputest::logLines(),
                  asLogLines(std::string("error@CTexture  テクスチャ生成失敗…\n") + name +
                             "が存在しないか、または壊れている可能性があります"))
            << name;
    }
}

TEST_F(TextureTest, NoDeviceOrNoMemoryIsALoggedFailureNotAnException) {
    const std::string unreadable = "error@CTexture  テクスチャ生成失敗…\np.bmp"
                                   "が存在しないか、または壊れている可能性があります";
    testsupport::writeFile("a.tex", texFile(1, 1, {0xff000000}));
    testsupport::writeFile("p.bmp", bmpFile(1, 1, {0x102030}));
    struct Case {
        const char* name;
        const char* file;
        bool withDevice; // else the device is gone
        std::string logged; // empty: nothing
    };
    const Case cases[] = {
        {"raw, no device", "a.tex", false, malformed("a.tex")},
        {"raw, no device, missing file", "missing.tex", false, ""},
        {"image, no device", "p.bmp", false, unreadable},
        {"raw, allocation fails", "a.tex", true, malformed("a.tex")},
        {"image, allocation fails", "p.bmp", true, unreadable},
    };
    for (const Case& c : cases) {
        // Released before the log is removed, so anything logged by the release is not taken for
        // the texture's message.
        if (!c.withDevice) singleton<CDG>::release();
        std::remove("log.txt");
        gpu->failTextureAllocation = c.withDevice;
        // Declared outside the macro so that the result can be checked after it; it stays null if
        // the constructor throws.
        std::unique_ptr<CTexture> t;
        EXPECT_NO_THROW(t = std::make_unique<CTexture>(c.file, 1, 1, 1, 0, 0, 0)) << c.name;
        if (t) {
            EXPECT_EQ(t->texture, nullptr) << c.name;
        }
        if (c.logged.empty()) EXPECT_TRUE(gputest::logLines().empty()) << c.name;
        else EXPECT_EQ(gputest::logLines(), asLogLines(c.logged)) << c.name;
        gpu->failTextureAllocation = false;
        // The next case may need a device, so it is rebuilt here with the settings SetUp uses.
        if (!c.withDevice) {
            DeviceSettings s;
            s.fullscreen = 0;
            singleton<CDG>::replace(new CDG(s));
        }
    }
}
