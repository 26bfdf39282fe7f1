/*
 * Checks how a UserRecord and its stage replays are saved, loaded, listed and refused. TimeAttack
 * supplies a record with one savable stage; save() gives the replays file names derived from the
 * record's name, writes the savable one and then the .kvu file that refers to it. Loading goes the
 * other way, from the .kvu to replay names, and a replay's input is read by its own load(). The
 * later tests cover names already taken, damaged files in the directory, and a save that fails
 * partway.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "records/UserRecord.h"
#include "RecordTestSupport.h"

using recordtest::field;
using recordtest::RecordsTest;

namespace {
// The records of a time attack of stage 3: only that replay is savable.
struct TimeAttack {
    // PlayerStatus counts stages from 1 and the arrays from 0, so stage 3 is replays[2]. The
    // record shares these replay objects, which lets a test see through replays[] the names that
    // save() assigns.
    TimeAttack() {
        for (int i = 0; i < 6; ++i) replays[i] = smart_ptr<ReplayData>(new ReplayData(nullptr));
        PlayerStatus s;
        s.stage = 3;
        ReplayRecorder recorder(replays[2], &s);
        uint32_t word = 0x11;
        recorder.record(&word);
        record = smart_ptr<UserRecord>(new UserRecord(replays));
        record->stages[2].titleBits = 0x30002010;
        record->stages[4].titleBits = 0x40; // never played: not kept
    }
    smart_ptr<ReplayData> replays[6];
    smart_ptr<UserRecord> record;
};
} // namespace

TEST_F(RecordsTest, UserRecordFileImage) {
    TimeAttack play;
    ASSERT_TRUE(play.record->save("abc"));
    const std::string b = read("./record/abc.kvu");
    // 4 magic bytes, a 24-byte date and six stage entries of 37 bytes (32 for the replay name, 4
    // for the title bits, 1 for the present flag): 28 + 6 * 37 = 250.
    ASSERT_EQ(b.size(), 250u);
    EXPECT_EQ(b.substr(0, 4), std::string("RQ0\0", 4));
    EXPECT_EQ(b.substr(4, 24), field("2004/08/15 14:03:09", 24));
    for (int i = 0; i < 6; ++i) {
        size_t at = 28 + 37 * i;
        if (i == 2) {
            EXPECT_EQ(b.substr(at, 32), field("./record/abc_2.kvr", 32));
            EXPECT_EQ(recordtest::u32At(b, at + 32), 0x30002010u);
            EXPECT_EQ(b[at + 36], 1);
        } else {
            // An absent stage is all zeros in the file, so neither the 0x40 set on stages[4] nor
            // the new name its replay gets in memory is written out.
            EXPECT_EQ(b.substr(at, 37), std::string(37, '\0')) << "stage " << i + 1;
        }
    }
    EXPECT_STREQ(play.record->name, "abc");
    EXPECT_EQ(play.record->countStages(), 1u);
    // The only replay file written is stage 3's, named with the index 2; the others keep their new names.
    EXPECT_TRUE(exists("./record/abc_2.kvr"));
    EXPECT_FALSE(exists("./record/abc_0.kvr"));
    EXPECT_STREQ(play.replays[4]->name, "./record/abc_4.kvr");

    UserRecord loaded("./record/abc.kvu");
    EXPECT_STREQ(loaded.name, "abc");
    EXPECT_STREQ(loaded.date, "2004/08/15 14:03:09");
    EXPECT_EQ(loaded.countStages(), 1u);
    EXPECT_EQ(loaded.stages[2].titleBits, 0x30002010u);
    EXPECT_STREQ(loaded.getReplayData(2)->name, "./record/abc_2.kvr");
    EXPECT_STREQ(loaded.getReplayData(0)->name, "");
    EXPECT_TRUE(loaded.getReplayData(2)->load());
    EXPECT_EQ(loaded.getReplayData(2)->inputAt(0), 0x11u);
}

TEST_F(RecordsTest, UserRecordSaveRefusals) {
    TimeAttack first;
    ASSERT_TRUE(first.record->save("abc"));
    const std::string kept = read("./record/abc.kvu");
    TimeAttack second;
    EXPECT_FALSE(second.record->save("abc"));
    // A refused save must leave both sides as they were: the first record's bytes on disk and the
    // second record's replay names in memory.
    EXPECT_EQ(read("./record/abc.kvu"), kept);
    EXPECT_STREQ(second.replays[2]->name, ""); // no replay renamed

    // An existing replay file of the name makes that stage absent; it is never truncated.
    write("./record/xyz_2.kvr", "someone else's");
    TimeAttack third;
    EXPECT_TRUE(third.record->save("xyz"));
    EXPECT_EQ(third.record->countStages(), 0u);
    EXPECT_EQ(read("./record/xyz_2.kvr"), "someone else's");

    struct Case {
        const char* name;
        const char* recordName;
    };
    const Case cases[] = {
        {"empty", ""}, {"seventeen characters", "ABCDEFGHIJKLMNOPQ"}, {"a path", "../evil"}, {"dot dot", ".."},
    };
    for (const Case& c : cases) {
        TimeAttack play;
        EXPECT_FALSE(play.record->save(c.recordName)) << c.name;
        EXPECT_STREQ(play.replays[2]->name, "") << c.name;
    }
    // Placed between ./record/ and .kvu, the name ../evil would resolve to evil.kvu in the working
    // directory, so that is where a stray file would show up.
    EXPECT_FALSE(exists("evil.kvu"));
}

TEST_F(RecordsTest, UserRecordListFindsExactlyTheKvuFiles) {
    TimeAttack play;
    ASSERT_TRUE(play.record->save("abc"));
    const std::string good = read("./record/abc.kvu");
    std::string noZeroDate = good;
    // Fills all 24 date bytes so that no terminator is left. The loader has to end the text
    // itself, which is why 23 nines are expected back and not 24.
    for (int i = 0; i < 24; ++i) noZeroDate[4 + i] = '9';
    write("./record/x.y.kvu", good);
    write("./record/wrong.kvu", "RQ1" + good.substr(3));
    write("./record/empty.kvu", "");
    // 28 + 37 * 3 + 10 = 149 bytes: the date, three whole stage entries and the first 10 bytes of
    // the fourth.
    write("./record/short.kvu", good.substr(0, 28 + 37 * 3 + 10));
    write("./record/0123456789abcdefXYZ.kvu", good);
    write("./record/nodate.kvu", noZeroDate);
    write("./record/upper.KVU", good);
    write("./record/tail.kvux", good);
    write("./record/backup.kvu.bak", good);
    std::filesystem::create_directories("./record/folder.kvu");

    UserRecordList list;
    struct Case {
        const char* name;
        uint32_t present;
        const char* date;
    };
    // The listed name stops at the first dot (x.y.kvu gives x) and after 16 characters. A file
    // with a wrong magic or no content is still listed, with no date and no stages. The upper-case
    // extension, the two longer endings and the folder are left out.
    const Case expected[] = {
        // in name order of the files
        {"0123456789abcdef", 1, "2004/08/15 14:03:09"},
        {"abc", 1, "2004/08/15 14:03:09"},
        {"empty", 0, ""},
        {"nodate", 1, "99999999999999999999999"},
        {"short", 1, "2004/08/15 14:03:09"}, // stages 1 to 3 read whole
        {"wrong", 0, ""},
        {"x", 1, "2004/08/15 14:03:09"},
    };
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i) {
        smart_ptr<UserRecord> r = list.get(static_cast<uint16_t>(i));
        EXPECT_STREQ(r->name, expected[i].name) << i;
        EXPECT_EQ(r->countStages(), expected[i].present) << expected[i].name;
        EXPECT_STREQ(r->date, expected[i].date) << expected[i].name;
    }
    // Stages cut off by the short file are absent; the ones read whole have their replays.
    smart_ptr<UserRecord> cut = list.get(4);
    EXPECT_FALSE(cut->getReplayData(2).isNull());
    EXPECT_TRUE(cut->getReplayData(3).isNull());

    // A copy added to the list is deep.
    list.add(*play.record);
    EXPECT_EQ(list.size(), std::size(expected) + 1);
    // Different pointers show that the copy has its own replay object, so later changes to play
    // cannot reach the listed record.
    EXPECT_NE(list.get(7)->getReplayData(2).raw(), play.replays[2].raw());
    EXPECT_THROW(list.get(8), VKT::CException);
}

TEST_F(RecordsTest, MissingRecordDirectoryGivesAnEmptyList) {
    UserRecordList list;
    EXPECT_EQ(list.size(), 0u);
}

// Replays and user records are created exclusively: a name that is taken by anything, even a link to
// a file that does not exist, is refused, and nothing is written through it.
TEST_F(RecordsTest, SavesNeverWriteThroughAnExistingName) {
    struct Case {
        const char* name;
        const char* link;
        std::function<bool()> save;
    };
    const Case cases[] = {
        {"replay", "./record/linked.kvr",
         [] {
             smart_ptr<ReplayData> replay(new ReplayData("./record/linked.kvr"));
             PlayerStatus s;
             ReplayRecorder recorder(replay, &s);
             return replay->save();
         }},
        {"user record", "./record/linked.kvu",
         [] {
             TimeAttack play;
             return play.record->save("linked");
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("record");
        std::filesystem::remove("target");
        std::filesystem::create_directories("record");
        // The link text is resolved from ./record/, so it points at target in the working
        // directory. That file does not exist, and a check that follows links would report the
        // name as free.
        std::filesystem::create_symlink("../target", c.link);
        EXPECT_FALSE(c.save()) << c.name;
        EXPECT_FALSE(exists("target")) << c.name;
    }
}

TEST_F(RecordsTest, AFailedUserRecordSaveLeavesNothingBehind) {
    TimeAttack play;
    // Stage 5 is not savable, so this file does not hinder the save. It is here to show that the
    // clean-up removes what the save wrote and not everything that fits the name pattern.
    write("./record/abc_4.kvr", "someone else's");
    const uint8_t playedBefore = play.replays[2]->played;
    // Makes the step that commits the .kvu file fail, at a point where the stage replay has
    // already been written and has to be taken back.
    recordfile::setCommitFaultForTests(".kvu");
    EXPECT_FALSE(play.record->save("abc"));
    recordfile::setCommitFaultForTests("");
    EXPECT_FALSE(exists("./record/abc.kvu"));
    EXPECT_FALSE(exists("./record/abc_2.kvr")) << "the stage replay this save wrote is removed";
    EXPECT_EQ(read("./record/abc_4.kvr"), "someone else's") << "a file it did not write stays";
    EXPECT_STREQ(play.record->name, "");
    EXPECT_STREQ(play.record->date, "");
    EXPECT_EQ(play.record->countStages(), 0u);
    EXPECT_STREQ(play.replays[2]->name, "") << "the replay keeps its old name";
    EXPECT_EQ(play.replays[2]->played, playedBefore);

    // This succeeds only if the failed attempt left no abc.kvu or abc_2.kvr behind and the replay
    // is still marked as savable.
    ASSERT_TRUE(play.record->save("abc")) << "a retry under the same name";
    EXPECT_EQ(play.record->countStages(), 1u) << "saves the stage again";
    UserRecord loaded("./record/abc.kvu");
    EXPECT_EQ(loaded.countStages(), 1u);
    EXPECT_TRUE(loaded.getReplayData(2)->load());
}
