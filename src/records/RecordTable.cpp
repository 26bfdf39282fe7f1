/*
 * Gives ranking entries their file layout, their copying rules and the clean-up of replay files
 * they no longer need. A RecordTable builds each entry from a Reader, in file order, and writes
 * them back through write(). On insert, the by-value argument is a deep copy, whose content the
 * new place takes with takeOver(). Once the table is on disk, the leaving entry's discard() offers
 * each of its replays to discardReplayFile.
 */
#include "records/RecordTable.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/AtomicFile.h"

namespace recordtable {

bool replaceFile(const std::string& file, const std::string& bytes) {
    return atomicfile::replace(file, bytes.data(), bytes.size());
}

std::string stageTablePath(int index) {
    char text[32];
    std::snprintf(text, sizeof text, "./record/dbs%dt.dat", index);
    return text;
}

bool isDeletableReplayName(std::string_view name) {
    std::string_view prefix = recordfile::kDirectoryPrefix;
    // substr shortens itself on a short name, so such a name just fails the comparison.
    if (name.substr(0, prefix.size()) != prefix) return false;
    std::string_view file = name.substr(prefix.size());
    // The ending alone is not a name: "./record/.kvr" is refused, "./record/a.kvr" passes.
    if (file.size() <= 4 || file.substr(file.size() - 4) != ".kvr") return false;
    // Any further slash is refused, which also stops "./record/../a.kvr" from leaving the
    // directory.
    return file.find('/') == std::string_view::npos;
}

void discardReplayFile(const ReplayData& replay, const ReplayNameQuery& stillNamed) {
    // The same file may be named in a stage table and in the score table, so it must outlive the
    // first entry that leaves. A default entry's empty name gets no further than the next test.
    if (stillNamed(replay.name)) return;
    if (!isDeletableReplayName(replay.name)) return;
    struct stat st;
    // lstat looks at the name itself, so a link or a directory called like a replay is kept.
    if (::lstat(replay.name, &st) == 0 && !S_ISREG(st.st_mode)) return;
    ::unlink(replay.name); // already gone: ignored
    writeLog(std::string(replay.name) + "は不要データと見なして消去します");
}

} // namespace recordtable

RecordEntry::RecordEntry() {
    setName("no entry");
    recordfile::copyText(date, sizeof date, recordfile::kNoDate, sizeof date);
}

RecordEntry::RecordEntry(const RecordEntry& other) : valid(other.valid) {
    std::memcpy(name, other.name, sizeof name);
    std::memcpy(date, other.date, sizeof date);
}

void RecordEntry::stampDate() {
    // An entry that is not valid gets the placeholder. A valid one gets the current time only
    // while it still has the placeholder, so rewriting a table does not change dates given
    // earlier.
    if (!valid) recordfile::copyText(date, sizeof date, recordfile::kNoDate, sizeof date);
    else if (std::strcmp(date, recordfile::kNoDate) == 0)
        recordfile::copyText(date, sizeof date, recordfile::dateText(recordfile::localNow()).c_str(), sizeof date);
}

namespace {
// One replay of an entry read from a table: named by its 32-byte field, not loaded.
smart_ptr<ReplayData> replayNamed(const char (&field)[ReplayData::kNameSize]) {
    smart_ptr<ReplayData> replay(new ReplayData(nullptr));
    recordfile::copyText(replay->name, sizeof replay->name, field, sizeof field);
    return replay;
}
} // namespace

ScoreRecord::ScoreRecord(recordfile::Reader* in) {
    bool whole = false;
    // The size is checked once for the whole entry, so the reads below need no checks: 24 + 8 + 4
    // + 1 + 2 + 17 + 6 * 32 = 248 bytes.
    if (in && in->remaining() >= kFileSize) {
        recordfile::Reader r(in->rest().substr(0, kFileSize));
        in->skip(kFileSize);
        char rawDate[kDateSize], rawName[kNameSize], rawReplay[6][ReplayData::kNameSize];
        r.raw(rawDate, sizeof rawDate);
        r.u64(&score);
        r.u32(&maxRate);
        r.u8(&valid);
        r.u16(&stageCount);
        r.raw(rawName, sizeof rawName);
        for (auto& field : rawReplay) r.raw(field, sizeof field);
        recordfile::copyText(date, sizeof date, rawDate, sizeof rawDate);
        recordfile::copyText(name, sizeof name, rawName, sizeof rawName);
        // A damaged count is cut to the six replay slots: 9 becomes 6.
        if (stageCount > 6) stageCount = 6;
        for (int i = 0; i < 6; ++i) replays[i] = replayNamed(rawReplay[i]);
        whole = true;
    } else if (in) {
        // Using up the rest makes every later entry default too. A 1000-byte file holds the magic
        // and four whole entries (4 + 992); the fifth drops the last 4 bytes.
        in->skip(in->remaining()); // a cut entry: this and the later places are defaults
    }
    if (!whole)
        for (auto& replay : replays) replay = smart_ptr<ReplayData>(new ReplayData(nullptr));
}

ScoreRecord::ScoreRecord(const smart_ptr<ReplayData> (&shared)[6]) {
    for (int i = 0; i < 6; ++i) {
        replays[i] = shared[i];
        // Counts the replays that save() has marked as played, whether or not their file could be
        // written.
        if (replays[i]->played) ++stageCount;
    }
}

ScoreRecord::ScoreRecord(const ScoreRecord& other)
    : RecordEntry(other), score(other.score), maxRate(other.maxRate), stageCount(other.stageCount) {
    // Copies the replays themselves, so later recording into the running game's replays does not
    // reach this entry.
    for (int i = 0; i < 6; ++i) replays[i] = smart_ptr<ReplayData>(new ReplayData(*other.replays[i]));
}

void ScoreRecord::setValid() {
    valid = 1;
    // Sets the count to all six stages, whatever the constructor counted.
    stageCount = 6;
}

void ScoreRecord::takeOver(const ScoreRecord& other) {
    valid = other.valid;
    std::memcpy(name, other.name, sizeof name);
    std::memcpy(date, other.date, sizeof date);
    score = other.score;
    maxRate = other.maxRate;
    // Shares the pointers: both entries see the same replay objects afterwards.
    for (int i = 0; i < 6; ++i) replays[i] = other.replays[i];
    stageCount = other.stageCount;
}

void ScoreRecord::write(recordfile::Writer& out) {
    for (const auto& replay : replays) replay.get(); // an empty replay throws before anything is written
    // Must come before the date is written, as it may still change it.
    stampDate();
    out.text(date, sizeof date);
    out.u64(score);
    out.u32(maxRate);
    out.u8(valid);
    out.u16(stageCount);
    out.text(name, sizeof name);
    for (const auto& replay : replays) out.text(replay->name, ReplayData::kNameSize);
}

void ScoreRecord::discard(const ReplayNameQuery& stillNamed) {
    for (const auto& replay : replays) recordtable::discardReplayFile(*replay, stillNamed);
}

bool ScoreRecord::namesReplay(const char* file) const {
    for (const auto& replay : replays)
        if (replay && std::strcmp(replay.raw()->name, file) == 0) return true;
    return false;
}

StageTimeRecord::StageTimeRecord(recordfile::Reader* in) {
    // Same scheme as the score entry: 24 + 4 + 1 + 17 + 32 = 78 bytes.
    if (in && in->remaining() >= kFileSize) {
        recordfile::Reader r(in->rest().substr(0, kFileSize));
        in->skip(kFileSize);
        char rawDate[kDateSize], rawName[kNameSize], rawReplay[ReplayData::kNameSize];
        r.raw(rawDate, sizeof rawDate);
        r.u32(&time);
        r.u8(&valid);
        r.raw(rawName, sizeof rawName);
        r.raw(rawReplay, sizeof rawReplay);
        recordfile::copyText(date, sizeof date, rawDate, sizeof rawDate);
        recordfile::copyText(name, sizeof name, rawName, sizeof rawName);
        replay = replayNamed(rawReplay);
        return;
    }
    if (in) in->skip(in->remaining());
    // The time stays at kNoTime, 28800, so any lower time ranks above this default entry.
    replay = smart_ptr<ReplayData>(new ReplayData(nullptr));
}

StageTimeRecord::StageTimeRecord(const smart_ptr<ReplayData>& shared) : replay(shared) {}

StageTimeRecord::StageTimeRecord(const StageTimeRecord& other)
    : RecordEntry(other), time(other.time), replay(new ReplayData(*other.replay)) {}

void StageTimeRecord::takeOver(const StageTimeRecord& other) {
    valid = other.valid;
    std::memcpy(name, other.name, sizeof name);
    std::memcpy(date, other.date, sizeof date);
    time = other.time;
    replay = other.replay;
}

void StageTimeRecord::write(recordfile::Writer& out) {
    // Called for its throw on an empty replay, before the date is stamped or a byte is written.
    replay.get();
    stampDate();
    out.text(date, sizeof date);
    out.u32(time);
    out.u8(valid);
    out.text(name, sizeof name);
    out.text(replay->name, ReplayData::kNameSize);
}

void StageTimeRecord::discard(const ReplayNameQuery& stillNamed) { recordtable::discardReplayFile(*replay, stillNamed); }

bool StageTimeRecord::namesReplay(const char* file) const {
    return replay && std::strcmp(replay.raw()->name, file) == 0;
}
