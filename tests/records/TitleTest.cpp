/*
 * Checks how TitleData combines stage words and how it reads its file back. The first test works
 * on objects in memory; the second saves one good image, then puts damaged forms of it in place
 * and builds a new TitleData from each, so the file must be written before the object is
 * constructed.
 */
#include <gtest/gtest.h>

#include "records/TitleData.h"
#include "RecordTestSupport.h"

using recordtest::RecordsTest;

TEST_F(RecordsTest, TitleMergeAccumulatesFlagsAndKeepsTheBestNumber) {
    struct Case {
        const char* name;
        uint32_t stored;
        uint32_t won;
        uint32_t after;
    };
    // The low flags are combined, but the top number comes from the larger side: 3 against 4 gives
    // 4, where an OR of the whole words would give 7. In the last row a signed comparison would
    // take 0xA0000000 as negative and keep 0x70000000.
    const Case cases[] = {
        {"a new flag", 0x30010001, 0x00000100, 0x30010101},
        {"a better hit rate", 0x30010000, 0x40010000, 0x40010000},
        {"a worse hit rate", 0x40010000, 0x20010000, 0x40010000},
        {"top number compared unsigned", 0x70000000, 0xA0000000, 0xA0000000},
    };
    for (const Case& c : cases) {
        TitleData titles;
        titles.stageBits[2] = c.stored;
        titles.merge(2, c.won);
        EXPECT_EQ(titles.getStageBits(2), c.after) << c.name;
        EXPECT_EQ(titles.getStageBits(1), 0u) << c.name;
    }
    TitleData titles;
    titles.merge(6, 0xFFFFFFFF); // outside 0 to 5: nothing changes
    for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(titles.getStageBits(i), 0u);
    EXPECT_EQ(titles.getStageBits(9), 0u);
    titles.addCommonBits(0xFF);
    EXPECT_EQ(titles.getCommonBits(), 7u);
}

TEST_F(RecordsTest, TitleFileImageAndDamagedFiles) {
    {
        TitleData titles;
        titles.addCommonBits(5);
        for (uint16_t i = 0; i < 6; ++i) titles.merge(i, 0x10000000u * i + 0x100u + i);
        ASSERT_TRUE(titles.save()); // creates ./record/ on the way
    }
    const std::string good = testsupport::readFile(TitleData::kFileName);
    // 4 magic bytes, the common word and six stage words: 4 + 4 + 6 * 4 = 32.
    ASSERT_EQ(good.size(), 32u);
    EXPECT_EQ(good.substr(0, 4), std::string("RQ0\0", 4));
    EXPECT_EQ(recordtest::u32At(good, 4), 5u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(recordtest::u32At(good, 8 + 4 * i), 0x10000000u * i + 0x100u + i) << i;

    std::string fourth = good;
    fourth[3] = 'Z';
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        int wordsKept; // common word first, then the stage words
    };
    // A word counts when its four bytes are all there: 31 bytes leave 27 after the magic, so six
    // words survive, the common one and stage indices 0 to 4.
    const Case cases[] = {
        {"missing", false, "", 0},
        {"wrong magic", true, "RQ9" + good.substr(3), 0},
        {"non-zero fourth magic byte", true, fourth, 0},
        {"short by one byte", true, good.substr(0, 31), 6},
        {"cut inside the common word", true, good.substr(0, 6), 0},
        {"whole", true, good, 7},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(TitleData::kFileName);
        if (c.present) write(TitleData::kFileName, c.bytes);
        TitleData titles;
        EXPECT_EQ(titles.getCommonBits(), c.wordsKept > 0 ? 5u : 0u) << c.name;
        for (uint16_t i = 0; i < 6; ++i)
            EXPECT_EQ(titles.getStageBits(i), i + 1 < c.wordsKept ? 0x10000000u * i + 0x100u + i : 0u) << c.name << " " << i;
        EXPECT_EQ(exists(TitleData::kFileName), c.present) << c.name;
    }
}
