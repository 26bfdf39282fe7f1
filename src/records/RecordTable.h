// The seven rankings of 20 places: total scores (./record/dbtsc.dat) and the clear times of each
// stage (./record/dbs%dt.dat). Each place names the replays of its play.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/Exception.h"
#include "core/Log.h"
#include "core/SmartPtr.h"
#include "records/RecordFile.h"
#include "records/ReplayData.h"

// Answers whether a replay file name is still named by an entry that stays.
using ReplayNameQuery = std::function<bool(const char* name)>;

namespace recordtable {
// Deletes a leaving replay's file unless it is still named, and logs it. Only a plain file name
// directly inside ./record/ ending in .kvr is ever deleted.
void discardReplayFile(const ReplayData& replay, const ReplayNameQuery& stillNamed);
bool isDeletableReplayName(std::string_view name);
} // namespace recordtable

class RecordEntry {
public:
    static constexpr size_t kNameSize = 17;
    static constexpr size_t kDateSize = 24;

    virtual ~RecordEntry() = default;
    // Appends the entry's file record; a valid entry without a date gets the current one.
    virtual void write(recordfile::Writer& out) = 0;
    // Deletes the entry's replay files that no staying entry names.
    virtual void discard(const ReplayNameQuery& stillNamed) = 0;
    virtual void setValid() { valid = 1; }
    void setName(const char* text) { recordfile::copyText(name, sizeof name, text, sizeof name); }

    uint8_t valid = 0;
    char name[kNameSize];
    char date[kDateSize];

protected:
    RecordEntry();
    RecordEntry(const RecordEntry& other);
    RecordEntry& operator=(const RecordEntry&) = default;
    void stampDate();
};

class ScoreRecord : public RecordEntry {
public:
    static constexpr size_t kFileSize = 248;
    static constexpr const char* kFileName = "./record/dbtsc.dat";

    // With bytes, reads one 248-byte entry; without them, or when the entry is cut short (which
    // consumes the rest), the default entry.
    explicit ScoreRecord(recordfile::Reader* in = nullptr);
    // The entry of the game in progress, sharing its six replays.
    explicit ScoreRecord(const smart_ptr<ReplayData> (&replays)[6]);
    // Deep: each replay is copied.
    ScoreRecord(const ScoreRecord& other);
    ScoreRecord& operator=(const ScoreRecord&) = delete;

    void write(recordfile::Writer& out) override;
    void discard(const ReplayNameQuery& stillNamed) override;
    void setValid() override;
    // Takes the content of another entry, sharing its replays.
    void takeOver(const ScoreRecord& other);
    bool ranksAbove(const ScoreRecord& other) const { return score > other.score; }
    bool namesReplay(const char* file) const;

    uint64_t score = 0;
    uint32_t maxRate = 0;
    smart_ptr<ReplayData> replays[6];
    uint16_t stageCount = 0;
};

class StageTimeRecord : public RecordEntry {
public:
    static constexpr size_t kFileSize = 78;
    static constexpr uint32_t kNoTime = 28800;

    // One 78-byte entry, or the default entry as for the score table.
    explicit StageTimeRecord(recordfile::Reader* in = nullptr);
    explicit StageTimeRecord(const smart_ptr<ReplayData>& replay);
    StageTimeRecord(const StageTimeRecord& other);
    StageTimeRecord& operator=(const StageTimeRecord&) = delete;

    void write(recordfile::Writer& out) override;
    void discard(const ReplayNameQuery& stillNamed) override;
    void takeOver(const StageTimeRecord& other);
    bool ranksAbove(const StageTimeRecord& other) const { return time < other.time; }
    bool namesReplay(const char* file) const;
    smart_ptr<ReplayData> getReplayData() const { return replay; }

    uint32_t time = kNoTime;
    smart_ptr<ReplayData> replay;
};

namespace recordtable {
// Asked while an entry leaves a table: names of the entries in every other table that stays.
// The record database answers it when it exists.
bool namedByDatabase(const char* file);
std::string stageTablePath(int index);
// Writes a temporary file beside `file` and renames it over it.
bool replaceFile(const std::string& file, const std::string& bytes);
} // namespace recordtable

template <class Entry>
class RecordTable {
public:
    static constexpr int kPlaces = 20;
    static constexpr size_t kFileSize = 4 + kPlaces * Entry::kFileSize;

    explicit RecordTable(std::string file) : path(std::move(file)) {
        std::string bytes;
        bool readable = recordfile::readFile(path, &bytes, kFileSize);
        recordfile::Reader in(bytes);
        bool good = readable && in.magic();
        // A short file keeps the places it holds whole; the rest are default entries.
        for (int i = 0; i < kPlaces; ++i) entries[i] = smart_ptr<Entry>(new Entry(good ? &in : nullptr));
    }
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;

    smart_ptr<Entry> select(uint16_t rank) const {
        if (rank >= kPlaces) throw VKT::CException("error@RecordTable::select : 範囲外ランクにアクセス");
        return entries[rank];
    }

    // Enters the entry when it ranks above the 20th. The leaving entry's replay files are judged
    // and deleted only once the new table is safely on disk.
    bool insert(Entry entry) {
        if (!entry.ranksAbove(*entries[kPlaces - 1])) return false;
        smart_ptr<Entry> leaving = entries[kPlaces - 1];
        smart_ptr<Entry> arriving(new Entry(nullptr));
        arriving->takeOver(entry);
        int p = kPlaces - 1;
        while (p > 0 && arriving->ranksAbove(*entries[p - 1])) {
            entries[p] = entries[p - 1];
            --p;
        }
        entries[p] = arriving;
        if (write()) {
            leaving->discard([this](const char* file) { return namesReplay(file) || recordtable::namedByDatabase(file); });
        }
        return true;
    }

    // The file image of the table (also stamps dates of newly valid entries).
    std::string fileBytes() {
        recordfile::Writer out;
        out.bytes.reserve(kFileSize);
        out.magic();
        for (int i = 0; i < kPlaces; ++i) entries[i]->write(out);
        return out.bytes;
    }

    bool namesReplay(const char* file) const {
        for (int i = 0; i < kPlaces; ++i)
            if (entries[i]->namesReplay(file)) return true;
        return false;
    }

    std::string path;
    smart_ptr<Entry> entries[kPlaces];

private:
    // Temporary file and rename, so a crash or a full disk never leaves a truncated table.
    bool write() {
        std::string bytes = fileBytes();
        recordfile::ensureDirectory();
        return recordtable::replaceFile(path, bytes);
    }
};

using ScoreTable = RecordTable<ScoreRecord>;
using StageTimeTable = RecordTable<StageTimeRecord>;
