/*
 * Holds six stage entries and moves them to and from a .kvu file, which stores the names of the
 * replay files and not their input words. Reading a record therefore creates ReplayData objects
 * that carry just a name and still have to be loaded. Saving claims the record's file, writes the
 * replays, then commits the record, so that a failed commit can be rolled back. The list scans the
 * directory once, when it is built, and grows afterwards through add.
 */
#include "records/UserRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Exception.h"
#include "records/RecordFile.h"

UserRecord::UserRecord(const smart_ptr<ReplayData> (&replays)[6]) {
    for (int i = 0; i < 6; ++i) stages[i].replay = replays[i];
    std::memset(name, 0, sizeof name);
    std::memset(date, 0, sizeof date);
}

UserRecord::UserRecord(const char* path) {
    std::memset(name, 0, sizeof name);
    std::memset(date, 0, sizeof date);
    std::string_view p = path ? path : "";
    std::string_view prefix = recordfile::kDirectoryPrefix;
    // The prefix has to go before the search for a dot, because it starts with one itself:
    // ./record/abc.kvu becomes abc.kvu and then abc. Without a dot, find returns npos and the
    // whole text is the stem.
    if (p.substr(0, prefix.size()) == prefix) p.remove_prefix(prefix.size());
    std::string_view stem = p.substr(0, p.find('.'));
    // Stems longer than the name field are cut at its width.
    recordfile::copyText(name, sizeof name, stem.data(), stem.size());
    std::string bytes;
    if (path && recordfile::readFile(path, &bytes, kFileSize)) readFileBytes(bytes);
}

// save renames the replays it holds, so a copy needs ReplayData objects of its own; shared ones
// would change under the other record. Each source entry must hold a replay, since it is
// dereferenced here.
UserRecord::UserRecord(const UserRecord& other) {
    std::memcpy(name, other.name, sizeof name);
    std::memcpy(date, other.date, sizeof date);
    for (int i = 0; i < 6; ++i) {
        stages[i].titleBits = other.stages[i].titleBits;
        stages[i].present = other.stages[i].present;
        stages[i].replay = smart_ptr<ReplayData>(new ReplayData(*other.stages[i].replay));
    }
}

// A whole file is 250 bytes: 4 of magic, 24 of date and six entries of 32 + 4 + 1 = 37.
void UserRecord::readFileBytes(std::string_view bytes) {
    recordfile::Reader in(bytes);
    if (!in.magic()) return;
    char rawDate[kDateSize];
    if (!in.raw(rawDate, sizeof rawDate)) return;
    recordfile::copyText(date, sizeof date, rawDate, sizeof rawDate);
    // Stages cut off by a short file stay absent.
    for (StageEntry& stage : stages) {
        char rawName[ReplayData::kNameSize];
        uint32_t bits;
        uint8_t present;
        // All three fields are read before the entry is touched, so an entry cut off in the middle
        // is left as it was.
        if (!in.raw(rawName, sizeof rawName) || !in.u32(&bits) || !in.u8(&present)) return;
        stage.replay = smart_ptr<ReplayData>(new ReplayData(nullptr));
        recordfile::copyText(stage.replay->name, ReplayData::kNameSize, rawName, sizeof rawName);
        stage.titleBits = bits;
        stage.present = present != 0;
    }
}

std::string UserRecord::fileBytes() const {
    recordfile::Writer out;
    out.magic();
    out.text(date, sizeof date);
    for (const StageEntry& stage : stages) {
        if (stage.present) {
            out.text(stage.replay->name, ReplayData::kNameSize);
            out.u32(stage.titleBits);
        } else {
            // An absent stage still fills its 37 bytes, which keeps the later entries at their
            // offsets.
            out.bytes.append(ReplayData::kNameSize, '\0');
            out.u32(0);
        }
        out.u8(stage.present);
    }
    return out.bytes;
}

uint32_t UserRecord::countStages() const {
    uint32_t n = 0;
    for (const StageEntry& stage : stages)
        if (stage.present) ++n;
    return n;
}

// Shares the replay with the caller and does not look at present. The result is null for a bad
// index and for an entry that was given no replay.
smart_ptr<ReplayData> UserRecord::getReplayData(uint16_t index) const {
    if (index >= 6) return smart_ptr<ReplayData>();
    return stages[index].replay;
}

bool UserRecord::isUsableName(const char* text) {
    if (!text) return false;
    size_t n = std::strlen(text);
    // The limit counts bytes and leaves room for the terminator: 16 pass, 17 do not.
    if (n == 0 || n >= kNameSize) return false;
    return std::strchr(text, '/') == nullptr && std::strcmp(text, ".") != 0 && std::strcmp(text, "..") != 0;
}

bool UserRecord::save(const char* recordName) {
    if (!isUsableName(recordName)) return false;
    for (const StageEntry& stage : stages) stage.replay.get(); // an empty replay throws before anything changes
    recordfile::ensureDirectory();
    std::string path = std::string(recordfile::kDirectoryPrefix) + recordName + kExtension;
    recordfile::ExclusiveFile file;
    // Claiming the .kvu first refuses a taken name before any replay has been renamed or written.
    if (file.create(path) != recordfile::CreateResult::Created) return false;

    // What the record was, put back when the record file cannot be written.
    struct Before {
        char replayName[ReplayData::kNameSize];
        uint8_t played, present;
    } before[6];
    for (int i = 0; i < 6; ++i) {
        std::memcpy(before[i].replayName, stages[i].replay->name, sizeof before[i].replayName);
        before[i].played = stages[i].replay->played;
        before[i].present = stages[i].present;
    }
    char beforeName[kNameSize], beforeDate[kDateSize];
    std::memcpy(beforeName, name, sizeof name);
    std::memcpy(beforeDate, date, sizeof date);

    recordfile::copyText(name, sizeof name, recordName, std::strlen(recordName));
    recordfile::copyText(date, sizeof date, recordfile::dateText(recordfile::localNow()).c_str(), sizeof date);
    for (int i = 0; i < 6; ++i) {
        char replayName[64];
        // The longest name just fits the replay's 32-byte field: 9 for the directory, 16 for the
        // name, 6 for a suffix such as _0.kvr, and the terminator.
        std::snprintf(replayName, sizeof replayName, "./record/%s_%d.kvr", recordName, i);
        stages[i].replay->setName(replayName);
        // A replay that cannot be saved does not fail the record; its stage becomes absent. This
        // must be settled before fileBytes runs below, as that writes names for present stages
        // only.
        stages[i].present = stages[i].replay->save() ? 1 : 0;
    }
    if (file.commit(fileBytes())) return true;

    // Replays that no record names would be left behind and would take the name from a retry.
    for (int i = 5; i >= 0; --i) {
        // The file goes before the name is restored, because the name is its path. At this point
        // present is 1 just for files this call wrote.
        if (stages[i].present) ::unlink(stages[i].replay->name);
        std::memcpy(stages[i].replay->name, before[i].replayName, sizeof before[i].replayName);
        stages[i].replay->played = before[i].played;
        stages[i].present = before[i].present;
    }
    std::memcpy(name, beforeName, sizeof name);
    std::memcpy(date, beforeDate, sizeof date);
    return false;
}

UserRecordList::UserRecordList() {
    std::vector<std::string> files;
    if (DIR* dir = ::opendir(recordfile::kDirectory)) {
        while (const dirent* e = ::readdir(dir)) {
            std::string_view file = e->d_name;
            std::string_view ext = UserRecord::kExtension;
            // The size test comes first because the subtraction would wrap for a name shorter than
            // the extension.
            if (file.size() < ext.size() || file.substr(file.size() - ext.size()) != ext) continue;
            std::string path = std::string(recordfile::kDirectoryPrefix) + e->d_name;
            struct stat st;
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            files.push_back(path);
        }
        ::closedir(dir);
    }
    // readdir gives no fixed order, and get addresses records by position.
    std::sort(files.begin(), files.end());
    records.reserve(files.size());
    for (const std::string& path : files) records.push_back(smart_ptr<UserRecord>(new UserRecord(path.c_str())));
}

// Stores a deep copy, so the list shares no replay with the caller's record.
void UserRecordList::add(UserRecord record) { records.push_back(smart_ptr<UserRecord>(new UserRecord(record))); }

smart_ptr<UserRecord> UserRecordList::get(uint16_t index) const {
    if (index >= records.size()) throw VKT::CException("error@UserRecordList::get : 範囲外のレコードにアクセス");
    return records[index];
}
