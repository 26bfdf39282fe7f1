/*
 * Checks the replay file format byte by byte, the loading of damaged files, refusals to save, and
 * the limits of recording and playback. A file is a 30-byte classic header, 28800 input bytes and
 * an optional 65-byte block with the whole player status. Several tests take the image of one
 * sample replay, cut or alter it and load it into a fresh object. A new replay needs a recorder
 * attached before save() accepts it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "records/ReplayData.h"
#include "RecordTestSupport.h"

using recordtest::RecordsTest;

namespace {
// Builds a savable replay with values that differ from the defaults, so a loaded field can be told
// from an untouched one: the gauge is 42 where a fresh status has 100. The replay keeps its own
// copy of the status, since s ends with this function. With a null name, save() makes one.
smart_ptr<ReplayData> sampleReplay(const char* name) {
    smart_ptr<ReplayData> replay(new ReplayData(name));
    PlayerStatus s;
    s.stage = 3;
    s.subWeapon = subweapon::kLightning;
    s.lives.count = 4;
    s.bombStock.max = 1;
    s.bombStock.count = 5;
    s.rate.rate = 0x12345678;
    s.rate.maxRate = 700;
    s.rate.hold = 1;
    s.rate.bonusTimer = 3;
    s.scoreCounter.score = 0x0102030405060708ull;
    s.scoreCounter.extend = 1;
    s.magicGauge.value = 42;
    s.magicGauge.enough = 0;
    s.magicGauge.prev = 0;
    s.magicGauge.count = 77;
    ReplayRecorder recorder(replay, &s);
    for (uint32_t i = 0; i < 600; ++i) {
        // Words have up to nine bits, one more than the file keeps. Frame 7 gives 7 * 37 = 259 =
        // 0x103, stored as the byte 0x03.
        uint32_t word = (i * 37u) & 0x1FFu;
        recorder.record(&word);
    }
    return replay;
}
} // namespace

TEST_F(RecordsTest, ReplayFileImageIsFieldByField) {
    smart_ptr<ReplayData> replay = sampleReplay("./record/golden.kvr");
    std::string b = replay->fileBytes();
    ASSERT_EQ(b.size(), ReplayData::kFileSize + ReplayData::kExtensionSize);
    // The literal contains zero bytes, so its length is passed explicitly. Magic is at 0, stage at
    // 4, lives at 6, bombs at 10, sub weapon at 14, rate at 18 and score at 22, with the numbers
    // little-endian.
    const std::string head("RQ0\0"
                           "\x03\x00"
                           "\x04\x00\x00\x00"
                           "\x05\x00\x00\x00"
                           "\x02\x00\x00\x00"
                           "\x78\x56\x34\x12"
                           "\x08\x07\x06\x05\x04\x03\x02\x01",
                           30);
    EXPECT_EQ(b.substr(0, 30), head);
    for (uint32_t i = 0; i < 600; ++i)
        ASSERT_EQ(static_cast<unsigned char>(b[30 + i]), ((i * 37u) & 0x1FFu) & 0xFFu) << "frame " << i;
    // Frames after the last recorded one are zero: 28800 - 600 = 28200 bytes, up to byte 28829.
    EXPECT_EQ(b.substr(630, ReplayData::kLength - 600), std::string(ReplayData::kLength - 600, '\0'));
    // Our block: tag, length, the whole status, checksum of all before it.
    EXPECT_EQ(b.substr(28830, 4), "RQX1");
    EXPECT_EQ(recordtest::u32At(b, 28834), 53u);
    // In order: stage, sub weapon, gauge value, the enough and prev bytes, gauge count, lives,
    // bomb maximum and count, score, extend, rate, maximum rate (0x2BC = 700), hold and bonus
    // timer. There is no padding, so widening one field shifts all that follow.
    const std::string status("\x03\x00"
                             "\x02\x00\x00\x00"
                             "\x2A\x00\x00\x00"
                             "\x00\x00"
                             "\x4D\x00\x00\x00"
                             "\x04\x00\x00\x00"
                             "\x01\x00\x00\x00"
                             "\x05\x00\x00\x00"
                             "\x08\x07\x06\x05\x04\x03\x02\x01"
                             "\x01"
                             "\x78\x56\x34\x12"
                             "\xBC\x02\x00\x00"
                             "\x01\x00\x00\x00"
                             "\x03\x00\x00\x00",
                             53);
    EXPECT_EQ(b.substr(28838, 53), status);
    // 4 tag bytes, 4 length bytes and 53 status bytes make the 61 covered by the checksum, which
    // starts at 28830 + 61 = 28891.
    EXPECT_EQ(recordtest::u32At(b, 28891), replayfile::crc32(b.substr(28830, 61)));
    EXPECT_EQ(replayfile::crc32("123456789"), 0xCBF43926u); // the standard check value
}

TEST_F(RecordsTest, SavedReplayLoadsWholeInAFreshObject) {
    smart_ptr<ReplayData> replay = sampleReplay(nullptr);
    ASSERT_TRUE(replay->save());
    EXPECT_STREQ(replay->name, "./record/320040815140309.kvr"); // directory created on the way
    EXPECT_EQ(read(replay->name).size(), ReplayData::kFileSize + ReplayData::kExtensionSize);

    ReplayData loaded(replay->name);
    ASSERT_TRUE(loaded.load());
    const PlayerStatus& a = replay->status;
    const PlayerStatus& b = loaded.status;
    EXPECT_EQ(b.stage, a.stage);
    EXPECT_EQ(b.subWeapon, a.subWeapon);
    EXPECT_EQ(b.magicGauge.value, 42u);
    EXPECT_EQ(b.magicGauge.enough, 0);
    EXPECT_EQ(b.magicGauge.count, 77u);
    EXPECT_EQ(b.bombStock.max, 1u);
    EXPECT_EQ(b.bombStock.count, 5u);
    EXPECT_EQ(b.scoreCounter.extend, 1);
    EXPECT_EQ(b.rate.maxRate, 700u);
    EXPECT_EQ(b.rate.hold, 1u);
    EXPECT_EQ(b.rate.bonusTimer, 3u);
    for (uint32_t i = 0; i < ReplayData::kLength; ++i)
        ASSERT_EQ(loaded.inputAt(i), replay->inputAt(i) & 0xFFu) << "frame " << i; // START is not kept
    // Loading changes no flag.
    EXPECT_EQ(loaded.notSavable, 1);
    EXPECT_EQ(loaded.played, 0);
    EXPECT_EQ(loaded.stageCleared, 0);
}

TEST_F(RecordsTest, DamagedExtensionBlockIsIgnored) {
    smart_ptr<ReplayData> replay = sampleReplay("./record/a.kvr");
    const std::string good = replay->fileBytes();
    struct Case {
        const char* name;
        std::string bytes;
    };
    // XOR with 0x40 changes a byte whatever it held. Byte 28850 is the low byte of the gauge
    // count, 28892 the second of the four checksum bytes.
    auto flip = [&](size_t at) {
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ 0x40);
        return b;
    };
    // The checksum covers bytes from 28830 on, so an edit in the classic header leaves it
    // matching. The block is ignored because its 4 lives disagree with the 9 at byte 6.
    auto header = [&](size_t at, char value) { // the classic field changed and the block re-sealed
        std::string b = good;
        b[at] = value;
        return b;
    };
    const Case cases[] = {
        {"classic file only", good.substr(0, ReplayData::kFileSize)},
        {"block cut short", good.substr(0, good.size() - 1)},
        {"wrong tag", flip(28830)},
        {"wrong length", flip(28834)},
        {"status byte changed", flip(28850)},
        {"checksum changed", flip(28892)},
        {"classic lives disagree", header(6, 9)},
    };
    for (const Case& c : cases) {
        ReplayData loaded(nullptr);
        ASSERT_TRUE(loaded.readFileBytes(c.bytes)) << c.name;
        // The classic part still loads, so stage is 3, while the fields kept in the block alone
        // show their defaults.
        EXPECT_EQ(loaded.status.stage, 3) << c.name;
        EXPECT_EQ(loaded.status.magicGauge.value, 100u) << c.name;
        EXPECT_EQ(loaded.status.bombStock.max, 2u) << c.name;
        EXPECT_EQ(loaded.status.rate.maxRate, 0u) << c.name;
        EXPECT_EQ(loaded.status.scoreCounter.extend, 0) << c.name;
    }
}

TEST_F(RecordsTest, DamagedReplayFiles) {
    const std::string good = sampleReplay(nullptr)->fileBytes().substr(0, ReplayData::kFileSize);
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        bool loads;
        uint16_t stage;       // what the status holds afterwards
        uint32_t lives;
        uint32_t framesFilled; // input words taken from the file
    };
    std::string zeroStage = good, bigStage = good, fourth = good;
    zeroStage[4] = 0;
    bigStage[4] = 7;
    fourth[3] = 'x';
    // A bad magic or stage leaves the status at stage 1 and 3 lives. Later cuts keep what was read
    // before them: 8 bytes hold the stage but just two of the four lives bytes, and a file short
    // by one fills 28799 frames although load() returns false.
    const Case cases[] = {
        {"missing", false, "", false, 1, 3, 0},
        {"empty", true, "", false, 1, 3, 0},
        {"wrong magic", true, "RQ1" + good.substr(3), false, 1, 3, 0},
        {"non-zero fourth magic byte", true, fourth, false, 1, 3, 0},
        {"stage 0", true, zeroStage, false, 1, 3, 0},
        {"stage 7", true, bigStage, false, 1, 3, 0},
        {"cut inside the lives", true, good.substr(0, 8), false, 3, 3, 0},
        {"short by one byte", true, good.substr(0, good.size() - 1), false, 3, 4, ReplayData::kLength - 1},
        {"whole", true, good, true, 3, 4, ReplayData::kLength},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("record");
        if (c.present) write("./record/r.kvr", c.bytes);
        ReplayData replay("./record/r.kvr");
        replay.input()[5] = 0xAA; // load clears every word first
        EXPECT_EQ(replay.load(), c.loads) << c.name;
        EXPECT_EQ(replay.status.stage, c.stage) << c.name;
        EXPECT_EQ(replay.status.lives.count, c.lives) << c.name;
        for (uint32_t i = 0; i < 600; ++i)
            ASSERT_EQ(replay.inputAt(i), i < c.framesFilled ? ((i * 37u) & 0xFFu) : 0u) << c.name << " frame " << i;
        EXPECT_TRUE(std::string(replay.name) == "./record/r.kvr") << c.name;
    }
}

TEST_F(RecordsTest, SaveRefusalsAndFailures) {
    // Not savable: refused, but played is set.
    ReplayData fresh(nullptr);
    EXPECT_FALSE(fresh.save());
    EXPECT_EQ(fresh.played, 1);
    EXPECT_FALSE(exists("record"));

    // An existing file is never touched, readable or not.
    smart_ptr<ReplayData> replay = sampleReplay("./record/taken.kvr");
    write("./record/taken.kvr", "keep me");
    EXPECT_FALSE(replay->save());
    EXPECT_EQ(read("./record/taken.kvr"), "keep me");
    EXPECT_NE(logText().find("./record/taken.kvr : 同名レコードファイルが存在"), std::string::npos);

    // A file that cannot be created is a failure, not a success.
    smart_ptr<ReplayData> lost = sampleReplay("./nowhere/x.kvr");
    EXPECT_FALSE(lost->save());

    // Saving twice under one name fails the second time.
    smart_ptr<ReplayData> twice = sampleReplay(nullptr);
    EXPECT_TRUE(twice->save());
    std::string first = read(twice->name);
    // The first save put a name into the replay, so this attempt meets its own file and leaves it
    // unchanged.
    EXPECT_FALSE(twice->save());
    EXPECT_EQ(read(twice->name), first);
}

TEST_F(RecordsTest, RecorderLimitAndPlayerWrap) {
    struct Case {
        const char* name;
        uint32_t calls;
        bool savable;
    };
    const Case cases[] = {{"28799 frames", 28799, true}, {"28800 frames", 28800, false}};
    for (const Case& c : cases) {
        smart_ptr<ReplayData> replay(new ReplayData(nullptr));
        PlayerStatus s;
        ReplayRecorder recorder(replay, &s);
        EXPECT_EQ(replay->notSavable, 0) << c.name;
        for (uint32_t i = 0; i < c.calls; ++i) {
            // Bit 0x100 keeps each word non-zero, so a stored word can be told from an unused
            // slot.
            uint32_t word = 0x100u | (i & 0xFFu);
            recorder.record(&word);
        }
        EXPECT_EQ(replay->notSavable != 0, !c.savable) << c.name;
        // The last slot stays empty: call 28800 sets notSavable, stores nothing and leaves frame
        // at 28799.
        EXPECT_EQ(recorder.frame, std::min(c.calls, 28799u)) << c.name;
        EXPECT_EQ(replay->inputAt(28798), 0x100u | (28798u & 0xFFu)) << c.name;
        EXPECT_EQ(replay->inputAt(28799), 0u) << c.name;
    }

    smart_ptr<ReplayData> replay(new ReplayData(nullptr));
    replay->input()[0] = 7;
    replay->input()[28799] = 9;
    ReplayPlayer player(replay);
    const uint32_t* w = nullptr;
    for (int i = 0; i < 28800; ++i) w = player.next();
    EXPECT_EQ(*w, 9u);
    EXPECT_EQ(*player.next(), 7u); // the 28801st call
    // Past the end the player keeps returning word 0 and does not start over; a restart would give
    // word 1 here, which is zero.
    EXPECT_EQ(*player.next(), 7u);
    EXPECT_EQ(player.frame, 28800u);

    EXPECT_THROW(ReplayRecorder(smart_ptr<ReplayData>(), &replay->status), VKT::CException);
}

TEST_F(RecordsTest, ReplayCopiesAreDeepAndUnloadedReplaysHoldNoInputArray) {
    ReplayData named("./record/x.kvr");
    EXPECT_FALSE(named.hasInputArray());
    ReplayData copy(named);
    EXPECT_FALSE(copy.hasInputArray());
    // The first input() call creates the array. second is copied between the two writes, so it
    // keeps 5 when the original changes to 6.
    named.input()[3] = 5;
    named.stageCleared = 1;
    ReplayData second(named);
    named.input()[3] = 6;
    EXPECT_EQ(second.inputAt(3), 5u);
    EXPECT_EQ(second.stageCleared, 1);
    EXPECT_STREQ(second.name, "./record/x.kvr");

    // A name longer than the field is cut at 31 characters.
    ReplayData longName("./record/0123456789012345678901234567890123.kvr");
    // The path has 47 characters; what remains is ./record/ with 22 digits, and the extension is
    // lost.
    EXPECT_EQ(std::strlen(longName.name), 31u);
}
