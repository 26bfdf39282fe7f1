/*
 * Checks the record database as a whole: its defaults, the records of a running game, the records
 * for watching a replay, and the way from one to the other through files. A game's records share
 * one replay per stage, and ranking entries keep only the replay's file name until load() is
 * called. Several tests destroy one database and build another, so that the second one can know
 * only what was written to disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "records/RecordDatabase.h"
#include "RecordTestSupport.h"

using recordtest::RecordsTest;

TEST_F(RecordsTest, EmptyStartGivesDefaultsAndWritesNothing) {
    RecordDatabase db; // also creates the missing ./record/
    ASSERT_TRUE(std::filesystem::is_directory("record"));
    EXPECT_TRUE(std::filesystem::is_empty("record"));
    for (uint16_t rank = 0; rank < 20; ++rank) {
        auto s = db.getScoreTable()->select(rank);
        EXPECT_EQ(s->valid, 0);
        EXPECT_STREQ(s->name, "no entry");
        EXPECT_STREQ(s->date, "----/--/-- --:--:--");
        EXPECT_EQ(s->stageCount, 0u);
        // 28800 is the time of a place without an entry; a real time has to be lower to rank.
        for (uint16_t stage = 1; stage <= 6; ++stage) EXPECT_EQ(db.getStageTable(stage)->select(rank)->time, 28800u);
    }
    EXPECT_EQ(db.getUserRecordList()->size(), 0u);
    for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(db.getTitleData()->getStageBits(i), 0u);
    // File numbers start at 0 while stages start at 1, so stage 6 is kept in dbs5t.
    EXPECT_EQ(db.getStageTable(6)->path, "./record/dbs5t.dat");
    for (uint16_t bad : {0, 7}) {
        try {
            db.getStageTable(bad);
            // Reached only when the call did not throw.
            ADD_FAILURE() << bad;
        } catch (const char* text) {
            // The error is thrown as a plain string, not as an exception object, so it is caught
            // as const char* and compared by its text.
            EXPECT_STREQ(text, "RecordDatabase : 存在しないステージにアクセス");
        }
    }
}

TEST_F(RecordsTest, NewGameRecordsShareTheirReplays) {
    TemporaryRecordData records;
    for (uint16_t stage = 1; stage <= 6; ++stage) {
        // All three records must point to this same object, not to a copy. What is recorded for
        // the stage then shows up in its time, score and user record without being passed on.
        ReplayData* replay = records.getReplayData(stage).raw();
        EXPECT_EQ(records.getStageTimeRecord(stage)->replay.raw(), replay);
        EXPECT_EQ(records.getScoreRecord()->replays[stage - 1].raw(), replay);
        EXPECT_EQ(records.getUserRecord()->getReplayData(stage - 1).raw(), replay);
        EXPECT_EQ(replay->notSavable, 1);
    }
    EXPECT_TRUE(records.hasReplay());
    EXPECT_THROW(records.getReplayData(0), const char*);
    EXPECT_THROW(records.getStageTimeRecord(7), const char*);
}

TEST_F(RecordsTest, WatchRecordsHoldOnlyTheSourceStage) {
    smart_ptr<ReplayData> source(new ReplayData("./record/w.kvr"));
    source->status.stage = 4;
    // One marked input word, to show that the copy below carries the inputs as well.
    source->input()[10] = 3;
    // Copies the source and files it under the stage in its status, here 4. The score, user and
    // time records stay null, so watching a replay has nothing to rank.
    TemporaryRecordData records(source);
    ASSERT_FALSE(records.getReplayData(4).isNull());
    EXPECT_NE(records.getReplayData(4).raw(), source.raw());
    EXPECT_EQ(records.getReplayData(4)->inputAt(10), 3u);
    EXPECT_STREQ(records.getReplayData(4)->name, "./record/w.kvr");
    EXPECT_TRUE(records.getReplayData(3).isNull());
    EXPECT_TRUE(records.getScoreRecord().isNull());
    EXPECT_TRUE(records.getUserRecord().isNull());
    EXPECT_TRUE(records.getStageTimeRecord(4).isNull());

    struct Case {
        const char* name;
        uint16_t stage;
    };
    // The stage comes from the replay and may be out of range. The constructor then holds no
    // replay and does not throw; only a null source throws.
    const Case refused[] = {{"stage 0", 0}, {"stage 7", 7}, {"stage 65535", 65535}};
    for (const Case& c : refused) {
        source->status.stage = c.stage;
        TemporaryRecordData none(source);
        EXPECT_FALSE(none.hasReplay()) << c.name;
    }
    EXPECT_THROW(TemporaryRecordData(smart_ptr<ReplayData>()), VKT::CException);
}

TEST_F(RecordsTest, StartUpWithStoredRecordsReadsNoReplay) {
    {
        // The inner block ends this database before the next one is built, so the second reads
        // everything from the files.
        RecordDatabase db;
        auto table = db.getStageTable(2);
        StageTimeRecord e(nullptr);
        e.time = 1234;
        e.setValid();
        // No file of this name is created. Start-up must get by with the name alone, which is why
        // hasInputArray() is false below.
        e.replay->setName("./record/220040815140309.kvr");
        ASSERT_TRUE(table->insert(e));
        TitleData* titles = db.getTitleData().raw();
        titles->merge(1, 0x100);
        // Inserting into a table writes its file, but merged title bits reach the disk only
        // through save().
        ASSERT_TRUE(titles->save());
    }
    RecordDatabase db;
    auto entry = db.getStageTable(2)->select(0);
    EXPECT_EQ(entry->time, 1234u);
    EXPECT_FALSE(entry->getReplayData()->hasInputArray());
    EXPECT_EQ(db.getTitleData()->getStageBits(1), 0x100u);
    EXPECT_TRUE(db.namesReplay("./record/220040815140309.kvr"));
    EXPECT_FALSE(db.namesReplay("./record/other.kvr"));
}

// A whole play through the records: recorded, cleared, saved by the result screen's steps, ranked,
// then loaded back from a fresh database for watching.
TEST_F(RecordsTest, ClearedStageIsSavedRankedAndWatchedAgain) {
    singleton<RecordDatabase>::replace(new RecordDatabase());
    singleton<TemporaryRecordData>::replace(new TemporaryRecordData());
    TemporaryRecordData* game = singleton<TemporaryRecordData>::get();
    PlayerStatus status;
    status.stage = 2;
    status.magicGauge.value = 12; // carried over from stage 1: not in the classic layout
    status.lives.count = 2;
    {
        // Takes the status along with the replay, so the starting lives and gauge are stored with
        // the inputs. They are compared after loading.
        ReplayRecorder recorder(game->getReplayData(2), &status);
        game->getReplayData(2)->played = 1;
        for (uint32_t i = 0; i < 3000; ++i) {
            // Every third word is 0x14 and the others 0x10, so a lost or shifted word shows up in
            // the final loop.
            uint32_t word = i % 3 ? 0x10u : 0x14u;
            recorder.record(&word);
        }
    }
    game->getReplayData(2)->stageCleared = 1;
    game->getStageTimeRecord(2)->time = 3000;
    game->getStageTimeRecord(2)->setValid();

    // The replay is saved before the entry is ranked, so the ranking never names a file that is
    // not there yet. The time record shares this replay and so carries its name into the table.
    ASSERT_TRUE(game->getReplayData(2)->save());
    game->getStageTimeRecord(2)->setName("Rize");
    ASSERT_TRUE(singleton<RecordDatabase>::get()->getStageTable(2)->insert(StageTimeRecord(*game->getStageTimeRecord(2))));
    // Both singletons go, so nothing in memory can stand in for the files.
    singleton<TemporaryRecordData>::release();
    singleton<RecordDatabase>::release();

    RecordDatabase db;
    auto entry = db.getStageTable(2)->select(0);
    EXPECT_STREQ(entry->name, "Rize");
    smart_ptr<ReplayData> replay = entry->getReplayData();
    // Reads the inputs, which the ranking entry does not hold.
    ASSERT_TRUE(replay->load());
    TemporaryRecordData watch(replay);
    ASSERT_TRUE(watch.hasReplay());
    const PlayerStatus& start = watch.getReplayData(2)->status;
    EXPECT_EQ(start.stage, 2);
    EXPECT_EQ(start.lives.count, 2u);
    EXPECT_EQ(start.magicGauge.value, 12u);
    ReplayPlayer player(watch.getReplayData(2));
    for (uint32_t i = 0; i < 3000; ++i) ASSERT_EQ(*player.next(), i % 3 ? 0x10u : 0x14u) << i;
}

// The title flags and the rankings are written to a temporary file that is renamed over the old one:
// the old file is never opened for writing, so an interrupted save leaves it whole. A hard link to the
// old file shows it: it keeps the old bytes, and no temporary file is left behind.
TEST_F(RecordsTest, RecordFilesAreReplacedNotRewrittenInPlace) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"title flags", TitleData::kFileName,
         [] {
             TitleData titles;
             titles.addCommonBits(1);
             ASSERT_TRUE(titles.save());
         }},
        {"score ranking", ScoreRecord::kFileName,
         [] {
             ScoreTable table(ScoreRecord::kFileName);
             ScoreRecord e(nullptr);
             e.score = 10;
             ASSERT_TRUE(table.insert(e));
         }},
        {"stage ranking", "./record/dbs1t.dat",
         [] {
             StageTimeTable table("./record/dbs1t.dat");
             StageTimeRecord e(nullptr);
             // Not marked valid, yet it is inserted: ranking goes by the value alone, and 10 beats
             // the empty place's 28800.
             e.time = 10;
             ASSERT_TRUE(table.insert(e));
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("record");
        // These bytes are no valid record file, so each save starts from the defaults.
        write(c.file, "old bytes");
        std::filesystem::create_hard_link(c.file, "./record/old-link");
        c.save();
        EXPECT_EQ(read("./record/old-link"), "old bytes") << c.name;
        // The length is given because the fourth byte is zero and would end a plain C string.
        EXPECT_EQ(read(c.file).substr(0, 4), std::string("RQ0\0", 4)) << c.name;
        for (const auto& f : std::filesystem::directory_iterator("record"))
            EXPECT_EQ(f.path().filename().string().find(".tmp-"), std::string::npos) << c.name << " " << f.path();
    }
}
