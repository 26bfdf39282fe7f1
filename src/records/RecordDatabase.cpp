/*
 * Owns the seven ranking tables, the user records and the titles for the whole run, and answers
 * whether a ranking entry still names a replay file. RecordTable::insert puts that question
 * through recordtable::namedByDatabase before it deletes the files of a leaving entry. The
 * temporary set holds the running game's six replays, which its stage times, score and user
 * entries share, so what is recorded in a replay shows in every entry that holds it.
 */
#include "records/RecordDatabase.h"

#include "core/Singleton.h"
#include "records/RecordFile.h"

namespace recordtable {
bool namedByDatabase(const char* file) {
    // Without a database the answer is false, so a table used alone judges by its own entries.
    return singleton<RecordDatabase>::exists() && singleton<RecordDatabase>::get()->namesReplay(file);
}
} // namespace recordtable

RecordDatabase::RecordDatabase() {
    recordfile::ensureDirectory();
    scoreTable = smart_ptr<ScoreTable>(new ScoreTable(ScoreRecord::kFileName));
    for (int i = 0; i < 6; ++i) stageTables[i] = smart_ptr<StageTimeTable>(new StageTimeTable(recordtable::stageTablePath(i)));
    userRecords = smart_ptr<UserRecordList>(new UserRecordList());
    titles = smart_ptr<TitleData>(new TitleData());
}

RecordDatabase::~RecordDatabase() {
    titles.release();
    userRecords.release();
    for (auto& table : stageTables) table.release();
    scoreTable.release();
}

smart_ptr<StageTimeTable> RecordDatabase::getStageTable(uint16_t stage) const {
    if (stage < 1 || stage > 6) throw "RecordDatabase : 存在しないステージにアクセス";
    // Stages count from 1, slots and file numbers from 0: stage 1 is slot 0, kept in dbs0t.dat.
    return stageTables[stage - 1];
}

bool RecordDatabase::namesReplay(const char* file) const {
    if (scoreTable && scoreTable->namesReplay(file)) return true;
    for (const auto& table : stageTables)
        if (table && table->namesReplay(file)) return true;
    return false;
}

TemporaryRecordData::TemporaryRecordData() {
    for (int i = 0; i < 6; ++i) {
        replays[i] = smart_ptr<ReplayData>(new ReplayData(nullptr));
        stageTimes[i] = smart_ptr<StageTimeRecord>(new StageTimeRecord(replays[i]));
    }
    // Must follow the loop: the ScoreRecord constructor dereferences all six replays.
    score = smart_ptr<ScoreRecord>(new ScoreRecord(replays));
    user = smart_ptr<UserRecord>(new UserRecord(replays));
}

TemporaryRecordData::TemporaryRecordData(const smart_ptr<ReplayData>& source) {
    uint16_t stage = source->status.stage;
    // Returning here leaves every slot empty, which hasReplay() reports as false.
    if (stage < 1 || stage > 6) return;
    replays[stage - 1] = smart_ptr<ReplayData>(new ReplayData(nullptr));
    *replays[stage - 1] = *source;
}

TemporaryRecordData::~TemporaryRecordData() {
    user.release();
    for (auto& entry : stageTimes) entry.release();
    score.release();
    for (auto& replay : replays) replay.release();
}

smart_ptr<ReplayData> TemporaryRecordData::getReplayData(uint16_t stage) const {
    if (stage < 1 || stage > 6) throw "error@TemporaryRecordData::getReplayData : 存在しないステージにアクセス";
    return replays[stage - 1];
}

smart_ptr<StageTimeRecord> TemporaryRecordData::getStageTimeRecord(uint16_t stage) const {
    if (stage < 1 || stage > 6) throw "error@TemporaryRecordData::getStageTimeRecord : 存在しないステージにアクセス";
    return stageTimes[stage - 1];
}

bool TemporaryRecordData::hasReplay() const {
    for (const auto& replay : replays)
        if (replay) return true;
    return false;
}
