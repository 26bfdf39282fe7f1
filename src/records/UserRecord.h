// A play kept under a name of the player's choosing: ./record/<name>.kvu lists the replay file and
// the titles won of each stage; the replays are ./record/<name>_<index>.kvr.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SmartPtr.h"
#include "records/ReplayData.h"

class UserRecord {
public:
    static constexpr size_t kFileSize = 250;
    static constexpr size_t kNameSize = 17;
    static constexpr size_t kDateSize = 24;
    static constexpr const char* kExtension = ".kvu";

    struct StageEntry {
        smart_ptr<ReplayData> replay;
        uint32_t titleBits = 0;
        uint8_t present = 0;
    };

    // The record of the game in progress, sharing its six replays.
    explicit UserRecord(const smart_ptr<ReplayData> (&replays)[6]);
    // Reads ./record/<name>.kvu; a missing or damaged file gives a record without present stages.
    explicit UserRecord(const char* path);
    // Deep: each replay is copied.
    UserRecord(const UserRecord& other);
    UserRecord& operator=(const UserRecord&) = delete;

    uint32_t countStages() const;
    smart_ptr<ReplayData> getReplayData(uint16_t index) const;
    // Saves the record and its replays; false when the name is taken or unusable or the file cannot be
    // made or written (then no file of this save stays and the record is as it was).
    bool save(const char* name);

    // What the constructor from a path reads from a file's bytes.
    void readFileBytes(std::string_view bytes);
    // The file image of the record as it stands.
    std::string fileBytes() const;
    // A name the record can be saved under: 1 to 16 characters that stay inside ./record/.
    static bool isUsableName(const char* name);

    StageEntry stages[6];
    char name[kNameSize];
    char date[kDateSize];
};

class UserRecordList {
public:
    // Every ./record/*.kvu (regular files whose names end exactly in ".kvu"), in name order.
    UserRecordList();
    void add(UserRecord record);
    smart_ptr<UserRecord> get(uint16_t index) const;
    size_t size() const { return records.size(); }

    std::vector<smart_ptr<UserRecord>> records;
};
