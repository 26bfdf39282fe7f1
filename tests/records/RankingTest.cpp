/*
 * Tests the two ranking tables, scores and stage times, in memory and byte by byte on disk. Each
 * table has 20 places; insert() finds the place, pushes the last entry out, writes the file and
 * then deletes replay files that the leaving entry named and no other entry needs. Loading accepts
 * damaged files and keeps the whole entries at their start. Many tests write straight into
 * entries[19], which sets up the entry about to leave without building a full table first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

#include "records/RecordTable.h"
#include "RecordTestSupport.h"

using recordtest::field;
using recordtest::RecordsTest;

namespace {
std::string numbered(const char* prefix, int i) { return std::string(prefix).append(std::to_string(i)); }

// Builds a valid entry. With a prefix, the six replays get numbered names: "./record/s" gives
// ./record/s0.kvr to ./record/s5.kvr. Without one they keep no name, so such an entry has no files
// to delete when it leaves.
ScoreRecord scoreEntry(uint64_t score, const char* name, const char* replayPrefix = nullptr) {
    ScoreRecord e(nullptr);
    e.score = score;
    e.maxRate = 5;
    e.setName(name);
    e.setValid();
    if (replayPrefix)
        for (int i = 0; i < 6; ++i) e.replays[i]->setName((numbered(replayPrefix, i) + ".kvr").c_str());
    return e;
}
// Counterpart for stage times, with one replay instead of six. Callers that rely on insertion need
// a time below 28800.
StageTimeRecord timeEntry(uint32_t time, const char* name, const char* replayName = "") {
    StageTimeRecord e(nullptr);
    e.time = time;
    e.setName(name);
    e.setValid();
    e.replay->setName(replayName);
    return e;
}
} // namespace

TEST_F(RecordsTest, ScoreTableFileImage) {
    ScoreTable table(ScoreRecord::kFileName);
    ScoreRecord e = scoreEntry(0x1122334455667788ull, "Rize", "./record/s");
    // Four different bytes, so a field written in the wrong byte order or width is noticed.
    e.maxRate = 0xA1B2C3D4;
    ASSERT_TRUE(table.insert(e));
    const std::string b = read(ScoreRecord::kFileName);
    // 4 bytes of magic and 20 entries of 248 bytes: 4 + 4960 = 4964.
    ASSERT_EQ(b.size(), 4964u);
    EXPECT_EQ(b.substr(0, 4), std::string("RQ0\0", 4));
    std::string entry = b.substr(4, 248);
    // The entry was inserted without a date of its own, so this one was filled in when the table
    // was written.
    EXPECT_EQ(entry.substr(0, 24), field("2004/08/15 14:03:09", 24));
    EXPECT_EQ(recordtest::u64At(entry, 24), 0x1122334455667788ull);
    EXPECT_EQ(recordtest::u32At(entry, 32), 0xA1B2C3D4u);
    EXPECT_EQ(entry[36], 1);
    EXPECT_EQ(recordtest::u16At(entry, 37), 6u);
    EXPECT_EQ(entry.substr(39, 17), field("Rize", 17));
    // Six name fields of 32 bytes from offset 56; the last ends at 56 + 192 = 248, the end of the
    // entry.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(entry.substr(56 + 32 * i, 32), field(numbered("./record/s", i) + ".kvr", 32));
    std::string empty = b.substr(4 + 248, 248);
    EXPECT_EQ(empty.substr(0, 24), field("----/--/-- --:--:--", 24));
    // 15 zero bytes cover the score (8), the rate (4), the valid flag (1) and the stage count (2).
    EXPECT_EQ(empty.substr(24, 15), std::string(15, '\0'));
    EXPECT_EQ(empty.substr(39, 17), field("no entry", 17));
    EXPECT_EQ(empty.substr(56), std::string(192, '\0'));
    // The date was written back into the entry in memory.
    EXPECT_STREQ(table.select(0)->date, "2004/08/15 14:03:09");
    // Nothing but the table itself is left in ./record/.
    int files = 0;
    for (const auto& f : std::filesystem::directory_iterator("record")) {
        (void)f;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(RecordsTest, StageTableFileImage) {
    StageTimeTable table("./record/dbs2t.dat");
    // 0x6F01 is 28417, just below the 28800 of an empty place, so it still ranks. The name has 16
    // characters and fills its 17-byte field up to the closing zero.
    ASSERT_TRUE(table.insert(timeEntry(0x6F01, "0123456789abcdef", "./record/320040815140309.kvr")));
    const std::string b = read("./record/dbs2t.dat");
    // 4 + 20 * 78 = 1564, where an entry is 24 + 4 + 1 + 17 + 32 = 78 bytes.
    ASSERT_EQ(b.size(), 1564u);
    std::string entry = b.substr(4, 78);
    EXPECT_EQ(entry.substr(0, 24), field("2004/08/15 14:03:09", 24));
    EXPECT_EQ(recordtest::u32At(entry, 24), 0x6F01u);
    EXPECT_EQ(entry[28], 1);
    EXPECT_EQ(entry.substr(29, 17), field("0123456789abcdef", 17));
    EXPECT_EQ(entry.substr(46, 32), field("./record/320040815140309.kvr", 32));
    // The 20th entry starts at 4 + 78 * 19 = 1486. Even an unused place is written out in full.
    std::string empty = b.substr(4 + 78 * 19, 78);
    EXPECT_EQ(recordtest::u32At(empty, 24), 28800u);
    EXPECT_EQ(empty[28], 0);

    // The file reads back as it was written.
    StageTimeTable again("./record/dbs2t.dat");
    EXPECT_EQ(again.select(0)->time, 0x6F01u);
    EXPECT_STREQ(again.select(0)->name, "0123456789abcdef");
    EXPECT_STREQ(again.select(0)->getReplayData()->name, "./record/320040815140309.kvr");
    EXPECT_FALSE(again.select(0)->getReplayData()->hasInputArray());
    // Ranks run from 0 to 19.
    EXPECT_THROW(again.select(20), VKT::CException);
}

TEST_F(RecordsTest, InsertRanksAndOrdersEqualValuesOldestFirst) {
    ScoreTable table(ScoreRecord::kFileName);
    // Rising scores put each new entry on top, so rank r ends up with 2000 - 100 * r.
    for (uint64_t i = 1; i <= 20; ++i) ASSERT_TRUE(table.insert(scoreEntry(i * 100, numbered("p", i).c_str())));
    EXPECT_EQ(table.select(19)->score, 100u);
    struct Case {
        const char* name;
        uint64_t score;
        bool enters;
        int place; // where the new entry lands
    };
    // The cases build on each other in one table, so their order matters. When 1100 arrives, the
    // older 1100 is at index 9 and the new one goes to index 10, while the 101 from the case
    // before drops out.
    const Case cases[] = {
        {"equal to the 20th", 100, false, -1},
        {"one point above the 20th", 101, true, 19},
        {"ties with rank 10 stays below it", 1100, true, 10},
        {"new best", 5000, true, 0},
        {"beyond 63 bits is compared unsigned", 0x8000000000000000ull, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.insert(scoreEntry(c.score, c.name)), c.enters) << c.name;
        if (c.place >= 0) {
            char expected[17] = {};
            // Names are cut to 16 characters, and the longer case names have to be cut the same
            // way before comparing. The zeroed 17th character closes the string.
            std::strncpy(expected, c.name, 16);
            EXPECT_STREQ(table.select(static_cast<uint16_t>(c.place))->name, expected) << c.name;
        }
    }
    for (int i = 1; i < 20; ++i) EXPECT_GE(table.select(static_cast<uint16_t>(i - 1))->score, table.select(static_cast<uint16_t>(i))->score);

    // A time of 28800 never enters a table whose 20th place still has no time.
    StageTimeTable times("./record/dbs0t.dat");
    // An equal value does not displace an older one, and an unused place counts as 28800.
    // 0x80000000 is refused as a very long time; read as signed it would be negative and win.
    EXPECT_FALSE(times.insert(timeEntry(28800, "slow")));
    EXPECT_FALSE(times.insert(timeEntry(0x80000000u, "negative if signed")));
    // A refused entry causes no write at all.
    EXPECT_FALSE(exists("./record/dbs0t.dat"));
    EXPECT_TRUE(times.insert(timeEntry(28799, "fast")));
}

TEST_F(RecordsTest, DatesFollowTheValidFlag) {
    ScoreTable table(ScoreRecord::kFileName);
    ScoreRecord stale = scoreEntry(10, "old");
    // A date that is already set on a valid entry is kept, not replaced by the current one.
    std::strcpy(stale.date, "1999/01/01 00:00:00");
    ASSERT_TRUE(table.insert(stale));
    ScoreRecord invalid = scoreEntry(5, "none");
    // scoreEntry() marks the entry valid, so this is undone here. On insertion an invalid entry
    // loses its date for the dashes.
    invalid.valid = 0;
    std::strcpy(invalid.date, "2001/01/01 00:00:00");
    ASSERT_TRUE(table.insert(invalid));
    EXPECT_STREQ(table.select(0)->date, "1999/01/01 00:00:00");
    EXPECT_STREQ(table.select(1)->date, "----/--/-- --:--:--");
}

TEST_F(RecordsTest, DiscardKeepsFilesOtherEntriesStillName) {
    singleton<RecordDatabase>::replace(new RecordDatabase());
    // All three tables come from this one database, so an insert into one table can find the names
    // held by the others.
    RecordDatabase* db = singleton<RecordDatabase>::get();
    smart_ptr<ScoreTable> scores = db->getScoreTable();
    smart_ptr<StageTimeTable> stage1 = db->getStageTable(1);
    smart_ptr<StageTimeTable> stage2 = db->getStageTable(2);
    for (int i = 0; i < 6; ++i) write(numbered("./record/lead", i) + ".kvr", "replay");
    write("./record/shared.kvr", "replay");
    write("./record/alone.kvr", "replay");

    // A leaving score entry: stage 1's file is also a stage-time entry's, the others are named by no one.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(scores->insert(scoreEntry(1000 + i, "filler")));
    ScoreRecord lead = scoreEntry(999, "lead", "./record/lead");
    // Put in directly because insert() would refuse 999. It takes the last place, so the next
    // better score pushes it out.
    scores->entries[19] = smart_ptr<ScoreRecord>(new ScoreRecord(lead));
    ASSERT_TRUE(stage1->insert(timeEntry(600, "keeper", "./record/lead0.kvr")));
    // Pushes "lead" out. lead0.kvr stays because the "keeper" time names it; the other five have
    // no other owner and are deleted.
    ASSERT_TRUE(scores->insert(scoreEntry(5000, "winner")));
    EXPECT_TRUE(exists("./record/lead0.kvr"));
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(exists(numbered("./record/lead", i) + ".kvr")) << i;
    // A deletion is logged with the file name, while a file that was kept must not appear as
    // deleted.
    EXPECT_NE(logText().find("./record/lead2.kvrは不要データと見なして消去します"), std::string::npos);
    EXPECT_EQ(logText().find("./record/lead0.kvrは不要"), std::string::npos);

    // A leaving stage-time entry whose file a score entry names: the file stays.
    scores->entries[0]->replays[1]->setName("./record/shared.kvr");
    // 19 times from 100 to 118 leave exactly the last place for the 900 that follows.
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(stage2->insert(timeEntry(100 + i, "t")));
    ASSERT_TRUE(stage2->insert(timeEntry(900, "shared", "./record/shared.kvr")));
    ASSERT_TRUE(stage2->insert(timeEntry(50, "faster")));
    EXPECT_TRUE(exists("./record/shared.kvr"));
    // The 20th place now holds the time 118. It is overwritten with an entry whose file nothing
    // else names, the opposite case to shared.kvr.
    stage2->entries[19] = smart_ptr<StageTimeRecord>(new StageTimeRecord(timeEntry(800, "alone", "./record/alone.kvr")));
    ASSERT_TRUE(stage2->insert(timeEntry(40, "fastest")));
    EXPECT_FALSE(exists("./record/alone.kvr"));
}

TEST_F(RecordsTest, DiscardTouchesOnlyReplayFilesInsideTheRecordDirectory) {
    struct Case {
        const char* name;
        const char* file;
        bool deleted;
    };
    // The name in an entry comes from a file and may be any path. Only a .kvr directly inside
    // ./record/ may be deleted, so a step up, a sub directory, another extension or an absolute
    // path must leave the file alone.
    const Case cases[] = {
        {"plain replay", "./record/plain.kvr", true},
        {"parent directory", "./record/../outside.kvr", false},
        {"sub directory", "./record/sub/inner.kvr", false},
        {"other extension", "./record/dbtsc.dat", false},
        {"outside ./record", "./outside.kvr", false},
        {"absolute path", "/tmp/quillstar-never.kvr", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("record");
        write("./record/keep", "");
        write(c.file, "data");
        StageTimeTable table("./record/dbs5t.dat");
        // Prepares the leaving entry in an otherwise empty table: the 10 inserted below goes to
        // the top and pushes it out.
        table.entries[19]->replay->setName(c.file);
        table.entries[19]->time = 1000;
        ASSERT_TRUE(table.insert(timeEntry(10, "new"))) << c.name;
        EXPECT_EQ(!exists(c.file), c.deleted) << c.name;
        // Clears up the cases outside ./record/, which remove_all() at the top of the loop does
        // not reach.
        std::filesystem::remove(c.file);
    }
    EXPECT_TRUE(recordtable::isDeletableReplayName("./record/a.kvr"));
    // An extension without a name in front of it is not a replay name.
    EXPECT_FALSE(recordtable::isDeletableReplayName("./record/.kvr"));
}

TEST_F(RecordsTest, LeavingReplaysStayWhenTheNewTableCannotBeWritten) {
    std::filesystem::create_directories("./record/dbs3t.dat"); // a directory in the table's place
    write("./record/left.kvr", "replay");
    StageTimeTable table("./record/dbs3t.dat");
    table.entries[19]->replay->setName("./record/left.kvr");
    table.entries[19]->time = 1000;
    // Still true: the result says that the entry ranked, not that the file was written. The replay
    // must not be deleted before the new table is in place, or the table on disk would name a file
    // that is gone.
    EXPECT_TRUE(table.insert(timeEntry(10, "new")));
    EXPECT_STREQ(table.select(0)->name, "new"); // the table in memory has changed
    EXPECT_TRUE(exists("./record/left.kvr"));   // the old file still names it
    EXPECT_TRUE(std::filesystem::is_directory("./record/dbs3t.dat"));
    for (const auto& f : std::filesystem::directory_iterator("record"))
        EXPECT_EQ(f.path().filename().string().find(".tmp-"), std::string::npos) << f.path();
}

TEST_F(RecordsTest, RecordFilesThatAreNoFilesReadAsMissing) {
    std::filesystem::create_directories("record");
    // Opening a pipe for reading waits until someone opens it for writing. A reader that did not
    // check the file type would hang here instead of failing.
    ASSERT_EQ(::mkfifo("./record/dbtsc.dat", 0644), 0);
    ASSERT_EQ(::mkfifo("./record/pipe.kvu", 0644), 0);
    ASSERT_EQ(::mkfifo("./record/title.dat", 0644), 0);
    RecordDatabase db; // must not wait for a writer
    EXPECT_STREQ(db.getScoreTable()->select(0)->name, "no entry");
    EXPECT_EQ(db.getUserRecordList()->size(), 0u);
    EXPECT_EQ(db.getTitleData()->getCommonBits(), 0u);
}

TEST_F(RecordsTest, DamagedTableFiles) {
    // A good file of 20 distinct valid entries, then damaged copies of it.
    {
        StageTimeTable good("./record/dbs0t.dat");
        // Rank i gets the time 100 + i, so a kept entry can be told from a default and from its
        // neighbours.
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(good.insert(timeEntry(100 + i, numbered("n", i).c_str(), "./record/r.kvr")));
    }
    const std::string good = read("./record/dbs0t.dat");
    ASSERT_EQ(good.size(), 1564u);
    std::string fourth = good, noZero = good;
    // The fourth byte belongs to the magic and must be zero, so this copy counts as a foreign
    // file.
    fourth[3] = 1;
    // Offsets are 4 for the magic plus the field's place in the entry: 0 for the date, 29 for the
    // name, 46 for the replay name. Filling each field to its last byte leaves no closing zero.
    for (size_t i = 0; i < 17; ++i) noZero[4 + 29 + i] = 'N';   // name of rank 1 without a zero byte
    for (size_t i = 0; i < 24; ++i) noZero[4 + i] = 'D';        // its date too
    for (size_t i = 0; i < 32; ++i) noZero[4 + 46 + i] = 'R';   // and its replay name
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        int wholeEntries; // leading entries kept from the file
    };
    // Loading keeps an entry only if all of its 78 bytes are there. One byte missing costs the
    // 20th entry, and a cut 40 bytes into entry 6 keeps five. A wrong magic drops everything,
    // while bytes past the 20th entry are ignored.
    const Case cases[] = {
        {"missing", false, "", 0},
        {"wrong magic", true, "XQ0" + good.substr(3), 0},
        {"non-zero fourth magic byte", true, fourth, 0},
        {"only the magic", true, good.substr(0, 4), 0},
        {"short by one byte", true, good.substr(0, good.size() - 1), 19},
        {"short in the middle of entry 6", true, good.substr(0, 4 + 78 * 5 + 40), 5},
        {"longer than a table", true, good + "trailing", 20},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("./record/dbs0t.dat");
        if (c.present) write("./record/dbs0t.dat", c.bytes);
        StageTimeTable table("./record/dbs0t.dat");
        for (int i = 0; i < 20; ++i) {
            auto e = table.select(static_cast<uint16_t>(i));
            // Places past the whole entries hold full defaults, with no remains of a partly read
            // entry.
            if (i < c.wholeEntries) {
                EXPECT_EQ(e->time, 100u + i) << c.name << " rank " << i;
                EXPECT_EQ(e->valid, 1) << c.name << " rank " << i;
            } else {
                EXPECT_EQ(e->time, 28800u) << c.name << " rank " << i;
                EXPECT_STREQ(e->name, "no entry") << c.name << " rank " << i;
                EXPECT_STREQ(e->getReplayData()->name, "") << c.name << " rank " << i;
            }
        }
        // Loading never writes; the next insert keeps every good entry.
        EXPECT_EQ(exists("./record/dbs0t.dat"), c.present) << c.name;
        // The damaged file stays as it was until something is inserted.
        if (c.present) {
            EXPECT_EQ(read("./record/dbs0t.dat"), c.bytes) << c.name;
        }
        // The new best moves each kept entry down one place, so entry i is found at i + 1. With 20
        // kept entries the last would drop out and the index would reach 20, so that case is
        // skipped.
        if (c.wholeEntries < 20) {
            ASSERT_TRUE(table.insert(timeEntry(1, "new"))) << c.name;
            StageTimeTable after("./record/dbs0t.dat");
            EXPECT_STREQ(after.select(0)->name, "new") << c.name;
            for (int i = 0; i < c.wholeEntries; ++i) EXPECT_EQ(after.select(static_cast<uint16_t>(i + 1))->time, 100u + i) << c.name;
        }
    }

    write("./record/dbs0t.dat", noZero);
    StageTimeTable cut("./record/dbs0t.dat");
    // The reader gives up the last byte of each field for the closing zero: 16 of 17 for the name,
    // 23 of 24 for the date and 31 of 32 for the replay name.
    EXPECT_STREQ(cut.select(0)->name, "NNNNNNNNNNNNNNNN");
    EXPECT_STREQ(cut.select(0)->date, "DDDDDDDDDDDDDDDDDDDDDDD");
    EXPECT_EQ(std::strlen(cut.select(0)->getReplayData()->name), 31u);
}

TEST_F(RecordsTest, ScoreTableStageCountIsClampedAndEntriesCopyDeeply) {
    ScoreTable table(ScoreRecord::kFileName);
    ASSERT_TRUE(table.insert(scoreEntry(10, "a", "./record/c")));
    std::string b = read(ScoreRecord::kFileName);
    // The stage count is two bytes at offset 37, low byte first: 9 + 1 * 256 = 265. Only six
    // replays exist, so loading must limit the count before anything uses it.
    b[4 + 37] = 9;
    b[4 + 38] = 1; // stageCount 265
    write(ScoreRecord::kFileName, b);
    ScoreTable again(ScoreRecord::kFileName);
    EXPECT_EQ(again.select(0)->stageCount, 6u);

    smart_ptr<ReplayData> shared[6];
    for (auto& r : shared) r = smart_ptr<ReplayData>(new ReplayData(nullptr));
    shared[0]->played = 1;
    shared[3]->played = 1;
    // Built from an array, the record shares the six replays and counts the ones that were played,
    // here 0 and 3. Copying the record gives it replays of its own.
    ScoreRecord bound(shared);
    EXPECT_EQ(bound.stageCount, 2u);
    EXPECT_EQ(bound.replays[2].raw(), shared[2].raw());
    ScoreRecord copy(bound);
    EXPECT_NE(copy.replays[2].raw(), shared[2].raw());
    EXPECT_EQ(copy.replays[3]->played, 1);
    bound.replays[4] = smart_ptr<ReplayData>();
    // A copy needs all six replays, so a null one throws. The braces make this a temporary; with
    // parentheses it would declare a variable named bound.
    EXPECT_THROW(ScoreRecord{bound}, VKT::CException);
}

// Files laid out byte by byte at the documented offsets, not by our writer, so a reader that takes
// the fields in another order or width is caught even when the writer makes the same mistake.
TEST_F(RecordsTest, TablesReadEveryFieldFromItsOffset) {
    // Writes the value low byte first: 0x1234 in two bytes becomes 34 12.
    auto put = [](std::string& b, size_t at, uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
    };
    // Copies the characters without a closing zero; the buffer is zero-filled beforehand, so the
    // string ends by itself.
    auto text = [](std::string& b, size_t at, const std::string& value) { b.replace(at, value.size(), value); };
    const std::string magic("RQ0\0", 4);

    struct ScoreCase {
        uint16_t rank;
        const char* date;
        uint64_t score;
        uint32_t maxRate;
        uint8_t valid;
        uint16_t stageCount;
        const char* name;
        const char* replayStem;
    };
    // The first and the last rank are used so that a wrong entry size shows up at the far end.
    // Rank 19 has the higher score, and also a date despite its zero valid flag: loading neither
    // sorts again nor resets dates.
    const ScoreCase scores[] = {
        {0, "2004/08/15 14:03:09", 0x1122334455667788ull, 0xA1B2C3D4u, 1, 5, "Rize", "./record/first"},
        {19, "2010/01/02 03:04:05", 0xFEDCBA9876543210ull, 0x00010203u, 0, 3, "last place", "./record/z"},
    };
    std::string s = magic + std::string(20 * 248, '\0');
    for (const ScoreCase& c : scores) {
        // Rank 19 starts at 4 + 248 * 19 = 4716.
        size_t at = 4 + 248u * c.rank;
        text(s, at, c.date);
        put(s, at + 24, c.score, 8);
        put(s, at + 32, c.maxRate, 4);
        put(s, at + 36, c.valid, 1);
        put(s, at + 37, c.stageCount, 2);
        text(s, at + 39, c.name);
        // The six replay names start at 56, 88, 120, 152, 184 and 216 within the entry.
        for (int k = 0; k < 6; ++k) text(s, at + 56 + 32 * k, numbered(c.replayStem, k) + ".kvr");
    }
    write(ScoreRecord::kFileName, s);
    ScoreTable scoreTable(ScoreRecord::kFileName);
    for (const ScoreCase& c : scores) {
        auto e = scoreTable.select(c.rank);
        EXPECT_STREQ(e->date, c.date) << "rank " << c.rank;
        EXPECT_EQ(e->score, c.score) << "rank " << c.rank;
        EXPECT_EQ(e->maxRate, c.maxRate) << "rank " << c.rank;
        EXPECT_EQ(e->valid, c.valid) << "rank " << c.rank;
        EXPECT_EQ(e->stageCount, c.stageCount) << "rank " << c.rank;
        EXPECT_STREQ(e->name, c.name) << "rank " << c.rank;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(std::string(e->replays[k]->name), numbered(c.replayStem, k) + ".kvr") << "rank " << c.rank << " stage " << k + 1;
    }

    struct TimeCase {
        uint16_t rank;
        const char* date;
        uint32_t time;
        uint8_t valid;
        const char* name;
        const char* replay;
    };
    // 0xA0B0C0D0 is far above 28800 and could not be inserted, but a stored time is loaded as it
    // stands. The different bytes again expose a wrong width or order.
    const TimeCase times[] = {
        {0, "2004/08/15 14:03:09", 0x00012345u, 1, "0123456789abcdef", "./record/520040815140309.kvr"},
        {19, "1999/12/31 23:59:59", 0xA0B0C0D0u, 0, "x", "./record/t.kvr"},
    };
    std::string t = magic + std::string(20 * 78, '\0');
    for (const TimeCase& c : times) {
        // Same scheme with entries of 78 bytes: rank 19 starts at 1486.
        size_t at = 4 + 78u * c.rank;
        text(t, at, c.date);
        put(t, at + 24, c.time, 4);
        put(t, at + 28, c.valid, 1);
        text(t, at + 29, c.name);
        text(t, at + 46, c.replay);
    }
    write("./record/dbs4t.dat", t);
    StageTimeTable timeTable("./record/dbs4t.dat");
    for (const TimeCase& c : times) {
        auto e = timeTable.select(c.rank);
        EXPECT_STREQ(e->date, c.date) << "rank " << c.rank;
        EXPECT_EQ(e->time, c.time) << "rank " << c.rank;
        EXPECT_EQ(e->valid, c.valid) << "rank " << c.rank;
        EXPECT_STREQ(e->name, c.name) << "rank " << c.rank;
        EXPECT_STREQ(e->getReplayData()->name, c.replay) << "rank " << c.rank;
    }
}
