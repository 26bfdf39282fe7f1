// Cells, fades and sizes of the sprite sheets.
#include <cmath>

#include "DrawFixture.h"
#include "core/Exception.h"
#include "stage/sheets/Sheets.h"

namespace {

// The result of one SetUV call: (u0, v0) and (u1, v1) are opposite corners of the cell as
// fractions of the sheet, so a width of 0.125 is an eighth of it. The top byte of colour is alpha,
// which carries the fade.
struct Corners {
    float u0, v0, u1, v1;
    uint32_t colour;
    float half;
};

// Reduces the six vertices to two corners, after checking that the others repeat their values.
// This works only where corner 1 shares its u with corner 0 and corner 2 its v. LaserTexture lays
// its corners out the other way round, so the laser test reads the vertices itself.
Corners ask(const SpriteTexture& sheet, uint16_t id, uint32_t frame) {
    ScreenVertex q[6] = {};
    // No row expects a size of -1, so a SetUV that leaves the size unwritten fails the comparison.
    float half = -1;
    sheet.SetUV(id, frame, q, &half);
    // Corners 0 and 4 span the cell; 1 and 2 must agree with them.
    EXPECT_EQ(q[1].u, q[0].u);
    EXPECT_EQ(q[1].v, q[4].v);
    EXPECT_EQ(q[2].u, q[4].u);
    EXPECT_EQ(q[2].v, q[0].v);
    EXPECT_EQ(q[1].diffuse, q[0].diffuse);
    EXPECT_EQ(q[4].diffuse, q[0].diffuse);
    return {q[0].u, q[0].v, q[4].u, q[4].v, q[0].diffuse, half};
}

class SheetTest : public drawtest::DeviceTest {};

struct Case {
    const char* name;
    uint16_t id;
    uint32_t frame;
    Corners expected;
};

// Runs every row even after a mismatch, because EXPECT does not stop the test, and the row's name
// in the message tells which one failed. Floats are compared with a tolerance of a few rounding
// steps, since expectations such as 12 * 3.3f are themselves rounded.
void check(const SpriteTexture& sheet, const Case* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        const Corners got = ask(sheet, c.id, c.frame);
        EXPECT_FLOAT_EQ(got.u0, c.expected.u0) << c.name;
        EXPECT_FLOAT_EQ(got.v0, c.expected.v0) << c.name;
        EXPECT_FLOAT_EQ(got.u1, c.expected.u1) << c.name;
        EXPECT_FLOAT_EQ(got.v1, c.expected.v1) << c.name;
        EXPECT_EQ(got.colour, c.expected.colour) << c.name;
        EXPECT_FLOAT_EQ(got.half, c.expected.half) << c.name;
    }
}

TEST_F(SheetTest, EnemyCellsFadeAndSizes) {
    const EnemyTexture sheet;
    // The fade rows fit 32 steps of alpha per frame: 7 * 32 = 224 = 0xE0 at frame 7, while 8 * 32
    // = 256 no longer fits a byte, so frame 8 expects 0xFF. For the blink, frame 10 is 1010 in
    // binary, so bit 1 is set.
    const Case cases[] = {
        {"graphic 0 is invisible at any age", 0, 100, {0, 0, 0, 0, 0, 14}},
        {"frame 7 fades in at 224", 1, 7, {0, 0, 0.125f, 0.125f, 0xE0000000, 14}},
        {"frame 8 is opaque", 1, 8, {0, 0.125f, 0.125f, 0.25f, 0xFF000000, 14}},
        {"graphic 3 third picture", 3, 12, {0.25f, 0.25f, 0.375f, 0.375f, 0xFF000000, 14}},
        {"graphic 6", 6, 20, {0.625f, 0.125f, 0.75f, 0.25f, 0xFF000000, 15}},
        {"graphic 9 middle picture", 9, 16, {0.25f, 0.5f, 0.375f, 0.625f, 0xFF000000, 30}},
        {"graphic 10", 10, 9, {0.9f, 0.9f, 0.95f, 0.95f, 0xFF000000, 16}},
        {"graphic 12 slow cycle", 12, 32, {0, 0.625f, 0.125f, 0.75f, 0xFF000000, 24}},
        {"graphic 13 blinks on bit 1", 13, 10, {0.75f, 0.25f, 0.875f, 0.375f, 0xFF000000, 32}},
        {"graphic 14 other picture", 14, 9, {0.875f, 0.375f, 1.0f, 0.5f, 0xFF000000, 32}},
        {"graphic 40 is the big one", 40, 9, {0, 0.75f, 0.25f, 1.0f, 0xFF000000, 48}},
    };
    check(sheet, cases, std::size(cases));
    EXPECT_EQ(sheet.GetSizeInt(13, 0), 32);
    // Hit sizes are in 1/256 pixel: 6144 / 256 = 24, smaller than the 32 the graphic is drawn
    // with.
    EXPECT_EQ(sheet.GetHitSize(13), 6144);
    EXPECT_NE(sheet.deviceTexture(), nullptr);
}

TEST_F(SheetTest, BulletCellsAndTheShrinkingStart) {
    const BulletTexture sheet;
    // The starting scale fits 3.3 - 0.3 * frame: 3.3 at frame 0 and 3.3 - 2.1 = 1.2 at frame 7.
    // From frame 8 the plain size is expected. In the rows with 0.125 cells the last decimal digit
    // of the type picks the column, so 43 starts at 3 * 0.125 = 0.375, and 48 and 58 start at 8 *
    // 0.125 = 1.0, the sheet's right edge.
    const Case cases[] = {
        {"a new bullet is 3.3 times its size and clear", 12, 0, {0.25f, 0.75f, 0.375f, 0.875f, 0, 12 * 3.3f}},
        {"frame 7", 12, 7, {0.25f, 0.75f, 0.375f, 0.875f, 0xE0000000, 12 * 1.2f}},
        {"large orbs in 0.25 cells", 25, 8, {0.25f, 0.25f, 0.5f, 0.5f, 0xFF000000, 20}},
        {"family 40 in the bottom row", 43, 8, {0.375f, 0.875f, 0.5f, 1.0f, 0xFF000000, 20}},
        {"family 50", 57, 30, {0.875f, 0.625f, 1.0f, 0.75f, 0xFF000000, 7}},
        {"type 48 falls to the default row", 48, 9, {1.0f, 0.75f, 1.125f, 0.875f, 0xFF000000, 8}},
        {"type 58 too", 58, 9, {1.0f, 0.75f, 1.125f, 0.875f, 0xFF000000, 8}},
    };
    check(sheet, cases, std::size(cases));
    EXPECT_EQ(sheet.GetHitSize(49), 1024);
    EXPECT_EQ(sheet.GetHitSize(15), 1792);
}

TEST_F(SheetTest, BossCellsByIdAndGroup) {
    const BossTexture small(1), moon(6);
    // Ids 1, 4 and 5 move one column every 10 frames: frame 10 gives u = 0.25 and frame 20 gives u
    // = 0.5. The id chooses the row.
    const Case cases[] = {
        {"still, first picture", 1, 0, {0, 0, 0.25f, 0.25f, 0xFF000000, 24}},
        {"leaning left row", 4, 10, {0.25f, 0.25f, 0.5f, 0.5f, 0xFF000000, 24}},
        {"leaning right row", 5, 20, {0.5f, 0.5f, 0.75f, 0.75f, 0xFF000000, 24}},
        {"id 2 bottom row", 2, 30, {0.25f, 0.75f, 0.5f, 1.0f, 0xFF000000, 24}},
        {"id 3 keeps its column", 3, 20, {0.75f, 0.5f, 1.0f, 0.75f, 0xFF000000, 24}},
    };
    check(small, cases, std::size(cases));
    // Group 6 uses half-sheet cells and changes every 13 frames, so frames 12 and 13 test both
    // sides of the first change. Quarters run left to right, then down.
    const Case quarters[] = {
        {"quarter 0", 10, 12, {0, 0, 0.5f, 0.5f, 0xFF000000, 48}},
        {"quarter 1 after 13 frames", 10, 13, {0.5f, 0, 1.0f, 0.5f, 0xFF000000, 48}},
        {"quarter 2", 10, 26, {0, 0.5f, 0.5f, 1.0f, 0xFF000000, 48}},
        {"quarter 3", 10, 39, {0.5f, 0.5f, 1.0f, 1.0f, 0xFF000000, 48}},
    };
    check(moon, quarters, std::size(quarters));
    // GetSizeInt is a separate answer from the size SetUV writes: 40 here against 48 in the rows
    // above.
    EXPECT_EQ(moon.GetSizeInt(10, 0), 40);
    EXPECT_EQ(BossTexture(3).GetSize(1, 0), 38.0f);
}

TEST_F(SheetTest, ItemCellsAndTheGlint) {
    const ItemTexture sheet;
    // Ordinary items change picture every 8 frames, so frame 16 shows the third, at u = 0.5. The
    // bomb item counts in steps of 4 frames: 48 / 4 = 12 is still at rest, then steps 13, 14 and
    // 15 show the second, third and second cell.
    const Case cases[] = {
        {"rate item third picture", 0, 16, {0.5f, 0, 0.75f, 0.25f, 0xFF000000, 12}},
        {"score items 16 to 18 hold still", 17, 40, {0.5f, 0.25f, 0.75f, 0.5f, 0xFF000000, 12}},
        {"bomb item at rest", 32, 48, {0, 0.5f, 0.25f, 0.75f, 0xFF000000, 20}},
        {"glint at 13", 32, 52, {0.25f, 0.5f, 0.5f, 0.75f, 0xFF000000, 20}},
        {"glint at 14", 32, 56, {0.5f, 0.5f, 0.75f, 0.75f, 0xFF000000, 20}},
        {"glint at 15", 32, 60, {0.25f, 0.5f, 0.5f, 0.75f, 0xFF000000, 20}},
        {"life item", 50, 8, {0.25f, 0.75f, 0.5f, 1.0f, 0xFF000000, 12}},
    };
    check(sheet, cases, std::size(cases));
    EXPECT_EQ(sheet.GetSizeInt(32, 0), 20);
    EXPECT_EQ(sheet.GetSizeInt(0, 0), 10);
}

TEST_F(SheetTest, PlayerShotCellsColoursAndErrors) {
    const MyBulletTexture sheet;
    // The fire shot grows by a sixteenth of a pixel per frame: 16 + 14 * 0.0625 = 16.875 at frame
    // 14. The beam rows hold one cell and vary only the alpha, from 126 at frame 1 to full at 16
    // and down to 31 at 30.
    const Case cases[] = {
        {"normal shot second picture", 0, 4, {0, 0.125f, 0.125f, 0.25f, 0xFF102050, 16}},
        {"fire shot animation", 1, 14, {0.125f * 1 + 0.25f, 0.375f, 0.5f, 0.5f, 0xFF000000, 16 + 14 * 0.0625f}},
        {"fire blast is clear", 2, 3, {0, 0, 1, 1, 0, 18}},
        {"wind fan", 4, 2, {0.125f, 0.75f, 0.25f, 0.875f, 0xFF000000, 10.25f}},
        {"beam fading in", 5, 1, {0.125f, 0, 0.25f, 0.25f, 126u << 24, 12}},
        {"beam full", 5, 16, {0.125f, 0, 0.25f, 0.25f, 0xFF000000, 12}},
        {"beam fading out", 5, 30, {0.125f, 0, 0.25f, 0.25f, 31u << 24, 12}},
    };
    check(sheet, cases, std::size(cases));
    ScreenVertex q[6];
    float half;
    // An id past the last known shot must throw instead of returning some cell.
    EXPECT_THROW(sheet.SetUV(6, 0, q, &half), VKT::CException);
    EXPECT_EQ(sheet.GetHitSize(3, 16), (10 + 2) * 256);
}

TEST_F(SheetTest, LaserUAcrossTheBeamAndBombCells) {
    const LaserTexture lasers;
    // Kind 0 takes the left half of the sheet and kind 3 the right. Here u changes from corner 0
    // to corner 1 and v from corner 0 to corner 2, the reverse of what ask() requires.
    for (uint16_t kind : {uint16_t{0}, uint16_t{3}}) {
        ScreenVertex q[6] = {};
        float half;
        lasers.SetUV(kind, 0, q, &half);
        const float left = kind == 0 ? 0.0f : 0.5f;
        EXPECT_EQ(q[0].u, left) << kind;
        EXPECT_EQ(q[2].u, left) << kind;
        EXPECT_EQ(q[1].u, left + 0.5f) << kind;
        EXPECT_EQ(q[4].u, left + 0.5f) << kind;
        EXPECT_EQ(q[0].v, 0.0f);
        EXPECT_EQ(q[1].v, 0.0f);
        EXPECT_EQ(q[2].v, 0.5f);
        EXPECT_EQ(q[4].v, 0.5f);
        EXPECT_EQ(half, 8.0f);
    }
    const BombTexture bombs;
    const Case cases[] = {
        {"gust in the left half", 3, 0, {0, 0, 0.5f, 0.5f, 0, 32}},
        {"bomb in the right half", 4, 0, {0.5f, 0, 1.0f, 0.5f, 0, 48}},
    };
    check(bombs, cases, std::size(cases));
    ScreenVertex q[6];
    float half;
    EXPECT_THROW(bombs.SetUV(5, 0, q, &half), VKT::CException);
    // The hit size is 480 pixels in 1/256 units, ten times the drawn size of 48.
    EXPECT_EQ(bombs.GetHitSize(4), 480 * 256);
}

TEST_F(SheetTest, AMissingPictureStillAnswersAndBindsNone) {
    // This has to come before the constructor, so that the sheet finds no picture to load. Sizes
    // do not depend on the picture and must still be answered.
    std::filesystem::remove("img");
    const EnemyTexture sheet;
    EXPECT_EQ(sheet.deviceTexture(), nullptr);
    EXPECT_EQ(sheet.GetSize(7, 0), 28.0f);
    sheet.bind();
    EXPECT_EQ(drawtest::gpu().boundTexture[0], nullptr);
}

} // namespace
