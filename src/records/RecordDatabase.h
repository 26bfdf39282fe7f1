// What is kept under ./record/ from run to run (RecordDatabase, loaded once at start-up) and the
// records of the game in progress (TemporaryRecordData, replaced at every game or replay start).
#pragma once
#include <cstdint>

#include "core/SmartPtr.h"
#include "records/RecordTable.h"
#include "records/ReplayData.h"
#include "records/TitleData.h"
#include "records/UserRecord.h"

class RecordDatabase {
public:
    // Loads every table, the user records and the title flags; reads no replay, writes no file.
    RecordDatabase();
    virtual ~RecordDatabase();

    smart_ptr<ScoreTable> getScoreTable() const { return scoreTable; }
    // Stage 1 to 6; any other throws plain text.
    smart_ptr<StageTimeTable> getStageTable(uint16_t stage) const;
    smart_ptr<UserRecordList> getUserRecordList() const { return userRecords; }
    smart_ptr<TitleData> getTitleData() const { return titles; }
    // Whether any ranking entry names this replay file.
    bool namesReplay(const char* file) const;

    smart_ptr<ScoreTable> scoreTable;
    smart_ptr<StageTimeTable> stageTables[6];
    smart_ptr<UserRecordList> userRecords;
    smart_ptr<TitleData> titles;
};

class TemporaryRecordData {
public:
    // A new game: six empty replays shared by every entry.
    TemporaryRecordData();
    // A replay about to be watched: a copy of it in the slot of its stage, nothing else. A source
    // whose stage is not 1 to 6 fills no slot (hasReplay() is then false).
    explicit TemporaryRecordData(const smart_ptr<ReplayData>& source);
    ~TemporaryRecordData();
    TemporaryRecordData(const TemporaryRecordData&) = delete;
    TemporaryRecordData& operator=(const TemporaryRecordData&) = delete;

    smart_ptr<ReplayData> getReplayData(uint16_t stage) const;
    smart_ptr<StageTimeRecord> getStageTimeRecord(uint16_t stage) const;
    smart_ptr<ScoreRecord> getScoreRecord() const { return score; }
    smart_ptr<UserRecord> getUserRecord() const { return user; }
    // False only for a refused source replay: the watch must be reported as a failed load.
    bool hasReplay() const;

    smart_ptr<ReplayData> replays[6];
    smart_ptr<ScoreRecord> score;
    smart_ptr<StageTimeRecord> stageTimes[6];
    smart_ptr<UserRecord> user;
};
