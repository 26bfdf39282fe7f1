// One stage's replay: the player's state when the stage started and one input word per frame,
// saved as a .kvr file under ./record/ (the demo ./dat/demo.dat has the same layout).
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "core/SmartPtr.h"
#include "stage/actors/PlayerStatus.h"

class ReplayData {
public:
    // Input words a replay holds: 8 minutes at 60 frames a second.
    static constexpr uint32_t kLength = 28800;
    // The recorder stores frames 0 to 28798 only.
    static constexpr uint32_t kRecordLimit = 28799;
    // The classic file: magic, six status fields, one byte per frame.
    static constexpr size_t kFileSize = 28830;
    // Our block after the classic file, holding the whole stage-start status.
    static constexpr char kExtensionTag[4] = {'R', 'Q', 'X', '1'};
    static constexpr uint32_t kExtensionStatusSize = 53;
    static constexpr size_t kExtensionSize = 4 + 4 + kExtensionStatusSize + 4;
    static constexpr size_t kNameSize = 32;

    explicit ReplayData(const char* path = nullptr);
    ReplayData(const ReplayData& other);
    ReplayData& operator=(const ReplayData& other);
    virtual ~ReplayData();

    // Writes the .kvr file under name (an automatic one when empty). Sets played first; false when
    // the replay is not savable, a file of that name exists or the file cannot be written.
    bool save();
    // Reads the file named by name. False for a missing, refused or short file.
    bool load();

    // The file image save writes (classic layout plus the extension block).
    std::string fileBytes() const;
    // What load does with a file's bytes.
    bool readFileBytes(std::string_view bytes);

    // The input words; the array is made on first use so an unloaded replay costs no 115 KB.
    uint32_t* input();
    uint32_t inputAt(uint32_t frame) const { return words && frame < kLength ? words[frame] : 0; }
    bool hasInputArray() const { return words != nullptr; }
    void setName(const char* text);

    char name[kNameSize];
    PlayerStatus status;
    uint8_t notSavable = 1;
    uint8_t stageCleared = 0;
    uint8_t played = 0;

private:
    std::unique_ptr<uint32_t[]> words;
};

namespace replayfile {
// The whole stage-start status, field by field.
void writeStatus(std::string& out, const PlayerStatus& status);
bool readStatus(std::string_view bytes, PlayerStatus* status);
uint32_t crc32(std::string_view bytes);
// The automatic name of a stage's replay saved at local time t.
std::string automaticName(uint16_t stage, const std::tm& t);
} // namespace replayfile

// Writes one word per frame while a stage is played live.
class ReplayRecorder {
public:
    ReplayRecorder(const smart_ptr<ReplayData>& replay, const PlayerStatus* status);
    void record(const uint32_t* word);

    uint32_t frame = 0;
    smart_ptr<ReplayData> replay;
};

// Hands the recorded words back one per frame.
class ReplayPlayer {
public:
    explicit ReplayPlayer(const smart_ptr<ReplayData>& replay);
    const uint32_t* next();

    uint32_t frame = 0;
    smart_ptr<ReplayData> replay;
};
