/*
 * Records a play as one input word per frame plus the player's status at its start, keeps it in a
 * file and plays it back. ReplayRecorder fills the words, save() writes the image made by
 * fileBytes(), load() restores it through readFileBytes(), and ReplayPlayer hands the words out
 * again. The file has the classic fields and inputs first, then a checksummed block with the full
 * status. A reader that finds this block unusable still accepts the classic part.
 */
#include "records/ReplayData.h"

#include <cstdio>
#include <cstring>

#include "core/Log.h"
#include "records/RecordFile.h"

namespace replayfile {

// The order and widths here are the file format, and readStatus must mirror them. They add up to
// 53 bytes, which kExtensionStatusSize has to match, as the checksum is looked for right after
// that many bytes.
void writeStatus(std::string& out, const PlayerStatus& s) {
    recordfile::Writer w;
    w.u16(s.stage);
    w.u32(s.subWeapon);
    w.u32(s.magicGauge.value);
    w.u8(s.magicGauge.enough);
    w.u8(s.magicGauge.prev);
    w.u32(s.magicGauge.count);
    w.u32(s.lives.count);
    w.u32(s.bombStock.max);
    w.u32(s.bombStock.count);
    w.u64(s.scoreCounter.score);
    w.u8(s.scoreCounter.extend);
    w.u32(s.rate.rate);
    w.u32(s.rate.maxRate);
    w.u32(s.rate.hold);
    w.u32(s.rate.bonusTimer);
    out += w.bytes;
}

bool readStatus(std::string_view bytes, PlayerStatus* out) {
    recordfile::Reader r(bytes);
    // Reads into a copy, so a short block leaves *out untouched and members that are not in the
    // file keep their values.
    PlayerStatus s = *out;
    bool ok = r.u16(&s.stage) && r.u32(&s.subWeapon) && r.u32(&s.magicGauge.value) && r.u8(&s.magicGauge.enough) &&
              r.u8(&s.magicGauge.prev) && r.u32(&s.magicGauge.count) && r.u32(&s.lives.count) &&
              r.u32(&s.bombStock.max) && r.u32(&s.bombStock.count) && r.u64(&s.scoreCounter.score) &&
              r.u8(&s.scoreCounter.extend) && r.u32(&s.rate.rate) && r.u32(&s.rate.maxRate) && r.u32(&s.rate.hold) &&
              r.u32(&s.rate.bonusTimer);
    if (ok) *out = s;
    return ok;
}

// The common reflected CRC-32, one bit at a time: "123456789" gives 0xCBF43926 and empty input
// gives 0.
uint32_t crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string automaticName(uint16_t stage, const std::tm& t) {
    char text[64];
    // With a one-digit stage and a four-digit year this makes 9 + 1 + 14 + 4 = 28 characters,
    // which fit the 32-byte name fields with their zero byte. Names differ by the second, so a
    // second replay of the same stage within one second gets the same name and save() refuses it.
    std::snprintf(text, sizeof text, "./record/%d%04d%02d%02d%02d%02d%02d.kvr", stage, t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

} // namespace replayfile

ReplayData::ReplayData(const char* path) {
    // An empty name is a valid state: save() then makes one up from the stage and the time.
    std::memset(name, 0, sizeof name);
    if (path) setName(path);
}

ReplayData::ReplayData(const ReplayData& other)
    : status(other.status), notSavable(other.notSavable), stageCleared(other.stageCleared), played(other.played) {
    std::memcpy(name, other.name, sizeof name);
    // The input buffer is copied only if the source has one; otherwise this replay goes without
    // until input() is called.
    if (other.words) {
        words = std::make_unique<uint32_t[]>(kLength);
        std::memcpy(words.get(), other.words.get(), kLength * sizeof(uint32_t));
    }
}

ReplayData& ReplayData::operator=(const ReplayData& other) {
    // Copying onto itself must stop here, because memcpy must not be given overlapping memory.
    if (this == &other) return *this;
    std::memcpy(name, other.name, sizeof name);
    status = other.status;
    notSavable = other.notSavable;
    stageCleared = other.stageCleared;
    played = other.played;
    // input() reuses a buffer this replay already has, so its address stays the same across the
    // assignment.
    if (other.words) std::memcpy(input(), other.words.get(), kLength * sizeof(uint32_t));
    else words.reset();
    return *this;
}

ReplayData::~ReplayData() = default;

uint32_t* ReplayData::input() {
    if (!words) words = std::make_unique<uint32_t[]>(kLength); // value-initialised: all zero
    return words.get();
}

void ReplayData::setName(const char* text) { recordfile::copyText(name, sizeof name, text, sizeof name); }

std::string ReplayData::fileBytes() const {
    recordfile::Writer w;
    w.bytes.reserve(kFileSize + kExtensionSize);
    w.magic();
    w.u16(status.stage);
    w.u32(status.lives.count);
    w.u32(status.bombStock.count);
    w.u32(status.subWeapon);
    w.u32(status.rate.rate);
    w.u64(status.scoreCounter.score);
    // One byte per frame: only the low 8 bits of an input word reach the file, so 0x1FF comes back
    // as 0xFF. All kLength frames are written, however short the play was.
    for (uint32_t i = 0; i < kLength; ++i) w.u8(static_cast<uint8_t>(inputAt(i)));

    std::string block(kExtensionTag, 4);
    recordfile::Writer length;
    length.u32(kExtensionStatusSize);
    block += length.bytes;
    replayfile::writeStatus(block, status);
    recordfile::Writer check;
    // Covers the tag, the length and the status, the same 8 + size bytes that readFileBytes
    // checks.
    check.u32(replayfile::crc32(block));
    w.bytes += block;
    w.bytes += check.bytes;
    return w.bytes;
}

bool ReplayData::save() {
    // Set before anything can fail, so a stage counts as played even if its replay is not saved.
    played = 1;
    // Set when the recording outgrew its limit; such a replay would lack its end.
    if (notSavable) return false;
    if (name[0] == '\0') setName(replayfile::automaticName(status.stage, recordfile::localNow()).c_str());
    if (std::strncmp(name, recordfile::kDirectoryPrefix, std::strlen(recordfile::kDirectoryPrefix)) == 0)
        recordfile::ensureDirectory();
    recordfile::ExclusiveFile file;
    // The file is created exclusively, so an existing replay is never overwritten. Both early
    // returns leave nothing to clean up.
    switch (file.create(name)) {
    case recordfile::CreateResult::Exists:
        writeLog(std::string(name) + " : 同名レコードファイルが存在");
        return false;
    case recordfile::CreateResult::Failed:
        return false;
    case recordfile::CreateResult::Created:
        break;
    }
    return file.commit(fileBytes());
}

bool ReplayData::load() {
    std::string bytes;
    if (!recordfile::readFile(name, &bytes, kFileSize + kExtensionSize)) {
        // Old inputs are cleared so that a failed load cannot play back the previous replay; the
        // status is left as it was.
        if (words) std::memset(words.get(), 0, kLength * sizeof(uint32_t));
        return false;
    }
    return readFileBytes(bytes);
}

bool ReplayData::readFileBytes(std::string_view bytes) {
    uint32_t* in = input();
    // Cleared first, so a file that is refused or cut short has zero for every frame it did not
    // supply.
    std::memset(in, 0, kLength * sizeof(uint32_t));
    recordfile::Reader r(bytes);
    if (!r.magic()) return false;
    // A stage outside 1 to 6 only comes from a damaged file: it is refused before it is stored.
    uint16_t stage;
    if (!r.u16(&stage) || stage < 1 || stage > 6) return false;
    status.stage = stage;
    // These go straight into status, so after a false result it may hold a mix of old and new
    // values.
    if (!r.u32(&status.lives.count) || !r.u32(&status.bombStock.count) || !r.u32(&status.subWeapon) ||
        !r.u32(&status.rate.rate) || !r.u64(&status.scoreCounter.score))
        return false;
    size_t available = r.remaining() < kLength ? r.remaining() : kLength;
    std::string_view frames = r.rest().substr(0, available);
    // The cast keeps a byte such as 0x80 at 128; a signed char would become 0xFFFFFF80.
    for (size_t i = 0; i < available; ++i) in[i] = static_cast<unsigned char>(frames[i]);
    // A file with too few frames fails, though the frames it did hold stay in the buffer.
    if (available < kLength) return false;
    r.skip(kLength);

    // The extension block: used only when whole, unchanged and agreeing with the classic fields.
    std::string_view block = r.rest();
    // From here on every exit returns true: the classic part is complete, and a bad block just
    // leaves the status as read from it.
    if (block.size() < kExtensionSize || std::memcmp(block.data(), kExtensionTag, 4) != 0) return true;
    recordfile::Reader b(block.substr(4));
    uint32_t size = 0, checksum = 0;
    b.u32(&size);
    // Must come before the size is used: it proves that the status and checksum lie within the
    // length tested above.
    if (size != kExtensionStatusSize) return true;
    b.skip(size);
    b.u32(&checksum);
    if (checksum != replayfile::crc32(block.substr(0, 8 + size))) return true;
    // Starts from the classic status and replaces it only after every field stored twice has
    // agreed, so a block from another play is not mixed in.
    PlayerStatus full = status;
    if (!replayfile::readStatus(block.substr(8, size), &full)) return true;
    if (full.stage != status.stage || full.lives.count != status.lives.count ||
        full.bombStock.count != status.bombStock.count || full.subWeapon != status.subWeapon ||
        full.rate.rate != status.rate.rate || full.scoreCounter.score != status.scoreCounter.score)
        return true;
    status = full;
    return true;
}

ReplayRecorder::ReplayRecorder(const smart_ptr<ReplayData>& r, const PlayerStatus* s) : replay(r) {
    ReplayData* data = replay.get();
    data->status = *s;
    // Clears the mark of an earlier recording that ran too long, so the same replay object can be
    // saved again.
    data->notSavable = 0;
    data->input(); // made now so recording never allocates
}

void ReplayRecorder::record(const uint32_t* word) {
    ReplayData* data = replay.get();
    if (frame < ReplayData::kRecordLimit) {
        data->input()[frame] = *word;
        ++frame;
    } else {
        // Words past the limit are dropped and the earlier ones stay; the mark makes save() refuse
        // the incomplete recording.
        data->notSavable = 1;
    }
}

// Makes sure a buffer exists, so a replay without inputs plays as all zeros.
ReplayPlayer::ReplayPlayer(const smart_ptr<ReplayData>& r) : replay(r) { replay->input(); }

const uint32_t* ReplayPlayer::next() {
    uint32_t* in = replay->input();
    // Returns the current word, then steps on. After kLength words the position stays put and each
    // call returns word 0, so the pointer never leaves the buffer.
    if (frame < ReplayData::kLength) return &in[frame++];
    return &in[0];
}
