// The vertices of the effect kinds: colours and sizes at chosen ages, digit pops, and ids a kind
// refuses.
#include "DrawFixture.h"
#include "core/Exception.h"
#include "stage/actors/Effect.h"

namespace {

// Each test fills an Effect on the stack and has the kind that claims its id write vertices
// straight into q, so nothing is drawn on the device. A quad is six vertices: 0, 1, 2 and 4 are
// its corners, 3 and 5 repeat 1 and 2.
class EffectDrawTest : public drawtest::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        createEffectKinds(kinds);
    }
    void TearDown() override {
        // The kinds hold textures, so they go while the device still exists; as a member the list
        // would otherwise outlive it.
        kinds.clear();
        DeviceTest::TearDown();
    }
    uint32_t build(uint16_t id, uint32_t frame, int32_t parameter = 0) {
        Effect e;
        e.id = id, e.frame = frame, e.parameter = parameter;
        // Positions are in 1/256 pixel: this puts the effect at (100, 200).
        e.x = 100 * 256, e.y = 200 * 256;
        // A wrong start value on purpose: the kind has to set the count, not add to it, even when
        // it writes nothing.
        uint32_t count = 99;
        findEffectKind(kinds, id)->buildVertices(e, q, count);
        return count;
    }
    // Half the width of the quad's bounding box.
    float halfWidth() const {
        float lo = q[0].x, hi = q[0].x;
        for (int i : {1, 2, 4}) lo = std::min(lo, q[i].x), hi = std::max(hi, q[i].x);
        return (hi - lo) / 2;
    }
    EffectKindList kinds;
    ScreenVertex q[60] = {};
};

TEST_F(EffectDrawTest, ColoursAndSizesByAge) {
    struct Case {
        const char* name;
        uint16_t id;
        uint32_t frame;
        int32_t parameter;
        uint32_t colour;
        float half;
    };
    // The explosion rows follow frame / 2 + parameter in whole numbers: 23 / 2 + 4 = 15. Their
    // alpha fits a loss of 8 a frame from 24 on: at 31 it is 255 - 7 * 8 = 199, or 0xC7.
    const Case cases[] = {
        {"explosion opaque to frame 23", 256, 23, 4, 0xFF000000, 11 + 4},
        {"explosion's fade starts over the wrap", 256, 24, 4, 0xFF000000, 12 + 4},
        {"explosion at its end", 256, 31, 4, 0xC7000000, 15 + 4},
        {"spark", 257, 24, 2, 0x80000000, 14},
        {"enemy explosion by colour", 1, 2, 13, 0xBC288F28, 7},
        {"player explosion", 2, 3, 1024, 0xDE70708F, 2 + 2 + 12},
        {"particle hidden at first", 4, 1, 0, 0, 8},
        {"charge particle late fade", 9, 18, 0, 0x9C70308F, 14},
        {"charge ring holding", 7, 15, 0, 0x6A70708F, 256 - 90},
        {"sparkle takes the parameter's colour", 1280, 5, 0x112233, 0xFF112233, 8},
        {"sparkle fading", 1280, 20, 0x112233, 0xE7112233, 8},
        {"swap ring in the wind colour", 1285, 10, 0, 0xFF90FFA8, 12},
        {"defeated boss shrinking", 2048, 60, 20, 0xFF000000, 10},
        {"defeated boss never below 1", 2048, 600, 20, 0xFF000000, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(build(c.id, c.frame, c.parameter), 6u) << c.name;
        EXPECT_EQ(q[0].diffuse, c.colour) << c.name;
        EXPECT_EQ(q[4].diffuse, c.colour) << c.name;
        EXPECT_FLOAT_EQ(halfWidth(), c.half) << c.name;
        EXPECT_EQ(q[3].x, q[1].x) << c.name;
        EXPECT_EQ(q[5].y, q[2].y) << c.name;
    }
}

TEST_F(EffectDrawTest, ScorePopsCentreTheirDigits) {
    ASSERT_EQ(build(1536, 0, 905), 18u);
    // From the least significant digit, the rightmost: 5, 0, 9.
    const float centres[3] = {108, 100, 92};
    // Digits lie five to a row, 0.2 apart in u and 0.25 in v: 9 is column 4 of row 1, hence (0.8,
    // 0.25).
    const float us[3] = {0.0f, 0.0f, 0.8f};
    const float vs[3] = {0.25f, 0.0f, 0.25f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(q[6 * i].x, centres[i] - 4) << i;
        EXPECT_FLOAT_EQ(q[6 * i + 4].x, centres[i] + 4) << i;
        EXPECT_FLOAT_EQ(q[6 * i].u, us[i]) << i;
        EXPECT_FLOAT_EQ(q[6 * i].v, vs[i]) << i;
        EXPECT_FLOAT_EQ(q[6 * i].y, 195) << i;
    }
    EXPECT_EQ(build(1536, 0, -1), 60u); // the parameter read unsigned: ten digits
}

TEST_F(EffectDrawTest, TwoQuadEffectsAndTheSilentEmitter) {
    EXPECT_EQ(build(8, 5), 0u);
    EXPECT_EQ(build(896, 12, 10), 12u);
    EXPECT_EQ(q[0].diffuse, 0xAF000000u);
    // The second quad starts at vertex 6 and fades on its own.
    EXPECT_EQ(q[6].diffuse, 0xEF000000u);
    EXPECT_EQ(build(912, 0, 5), 12u);
    EXPECT_FLOAT_EQ(q[6].x, 100 - 10);
}

TEST_F(EffectDrawTest, KindsRefuseIdsTheyDoNotDraw) {
    for (uint16_t id : {uint16_t{1290}, uint16_t{1800}, uint16_t{1540}})
        EXPECT_THROW(build(id, 0), VKT::CException) << id;
}

} // namespace
