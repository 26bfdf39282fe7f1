/*
 * Turns the bytes of a record file into a readable listing and a list of problems, both returned
 * in one Report. guessKind and parseKind yield a kind, from the file or from a word, and dump
 * passes the bytes to that kind's reader. Readers examine the raw bytes first and then print what
 * the record classes hold, because loading can hide damage by cutting text or falling back to
 * defaults. The two ranking readers build their tables from the path, so path and bytes must
 * belong to the same file.
 */
#include "Dump.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/TextCodec.h"
#include "records/RecordFile.h"
#include "records/RecordTable.h"
#include "records/ReplayData.h"
#include "records/TitleData.h"
#include "records/UserRecord.h"

namespace recdump {
namespace {

// Declared apart from its body because GCC does not accept the attribute on a definition. It lets
// the compiler check arguments against the format string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // Longer results are cut to 511 characters.
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

// The quotes make empty names and trailing blanks visible.
std::string shown(const char* cp932) {
    std::string s(1, '"');
    s.append(textcodec::cp932ToUtf8(cp932)).push_back('"');
    return s;
}

// The view points into `path`, so the string must outlive it; do not pass a temporary and keep the
// result.
std::string_view baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

bool endsWith(std::string_view s, std::string_view tail) {
    // The length test must come first: with a shorter `s` the subtraction would wrap and substr
    // would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The magic, with what exactly is wrong when it is not.
void checkMagic(const std::string& bytes, Report& r) {
    // Returns early because the messages below read four bytes.
    if (bytes.size() < 4) {
        r.problems.push_back(format("only %zu bytes: no room for the magic \"RQ0\\0\"", bytes.size()));
        return;
    }
    // The first three bytes are compared apart from the fourth, so a file wrong only in its last
    // magic byte gets the more exact message.
    if (std::memcmp(bytes.data(), "RQ0", 3) != 0)
        r.problems.push_back(format("wrong magic %02x %02x %02x %02x (want 52 51 30 00)", static_cast<unsigned char>(bytes[0]),
                                    static_cast<unsigned char>(bytes[1]), static_cast<unsigned char>(bytes[2]),
                                    static_cast<unsigned char>(bytes[3])));
    else if (bytes[3] != '\0')
        r.problems.push_back(format("fourth magic byte is %02x, not 00: the game refuses the file", static_cast<unsigned char>(bytes[3])));
}

// Reports only missing bytes. Surplus is left to the callers, since a replay may rightly go on
// after its classic part.
void checkSize(const std::string& bytes, size_t want, Report& r) {
    if (bytes.size() < want) r.problems.push_back(format("short: %zu bytes, want %zu (%zu missing)", bytes.size(), want, want - bytes.size()));
}

// A zero-terminated text field: its zero byte must lie within the field.
void checkText(const std::string& bytes, size_t at, size_t width, const std::string& what, Report& r) {
    // A field that runs past the end is passed over here, as checkSize already reports the
    // shortage.
    if (at + width > bytes.size()) return;
    if (std::memchr(bytes.data() + at, 0, width) == nullptr)
        r.problems.push_back(what + format(" has no zero byte within its %zu bytes (cut to %zu characters)", width, width - 1));
}

void checkReplayName(const char* name, const std::string& what, Report& r) {
    // An empty name means that no replay is attached, which is no problem.
    if (name[0] != '\0' && !recordtable::isDeletableReplayName(name))
        r.problems.push_back(what + " names " + shown(name) + ", not a replay file inside ./record/: never deleted");
}

// Bit 0x10000 marks the hit-rate title, and the top four bits then hold the percentage above 90:
// 50010000 is shown with "hit rate 95%".
std::string titleWord(uint32_t bits) {
    std::string s = format("%08x", bits);
    if (bits & 0x10000u) s += format(" (hit rate %u%%)", 90 + (bits >> 28));
    return s;
}

void checkTitleWord(uint32_t bits, const std::string& what, Report& r) {
    // The tests are independent, so one word can yield several problems.
    if (bits & 0x8u) r.problems.push_back(what + ": bit 0x8 is never awarded");
    // The mask covers bits 18 to 27. The four above them are the hit-rate number, tested next.
    if (bits & 0x0FFC0000u) r.problems.push_back(what + format(": unknown title bits %08x", bits & 0x0FFC0000u));
    // 10 stands for 100 percent, while four bits could hold up to 15.
    if ((bits >> 28) > 10) r.problems.push_back(what + format(": hit-rate number %u above 10", bits >> 28));
    if ((bits >> 28) != 0 && !(bits & 0x10000u)) r.problems.push_back(what + ": hit-rate number without the hit-rate title");
}

Report dumpReplay(const std::string& bytes) {
    Report r;
    checkMagic(bytes, r);
    checkSize(bytes, ReplayData::kFileSize, r);
    // The stage is the little-endian word after the magic, so six bytes are needed: 03 00 is stage
    // 3. It is taken from the raw bytes so that it can be judged even if the load below fails.
    if (bytes.size() >= 6) {
        uint16_t stage = static_cast<uint16_t>(static_cast<unsigned char>(bytes[4]) | (static_cast<unsigned char>(bytes[5]) << 8));
        if (stage < 1 || stage > 6) r.problems.push_back(format("stage %u outside 1 to 6: the game refuses the replay", stage));
    }
    ReplayData replay(nullptr);
    // The listing goes on after a failed load, and the values then show whatever the object holds
    // at that point.
    bool loads = replay.readFileBytes(bytes);
    const PlayerStatus& s = replay.status;
    r.text += format("replay: %s\n", loads ? "loads" : "refused or incomplete (load fails)");
    r.text += format("  stage %u, lives %u, bombs %u (of %u), sub-weapon %u, rate %u, score %llu\n", s.stage, s.lives.count,
                     s.bombStock.count, s.bombStock.max, s.subWeapon, s.rate.rate,
                     static_cast<unsigned long long>(s.scoreCounter.score));
    r.text += format("  magic gauge %u (enough %u, prev %u, count %u), maxRate %u, hold %u, bonus timer %u, extend %u\n",
                     s.magicGauge.value, s.magicGauge.enough, s.magicGauge.prev, s.magicGauge.count, s.rate.maxRate,
                     s.rate.hold, s.rate.bonusTimer, s.scoreCounter.extend);
    uint32_t last = 0, used = 0;
    for (uint32_t i = 0; i < ReplayData::kLength; ++i)
        if (replay.inputAt(i)) {
            // One past the index, so frames count from 1: input last seen at index 99 prints 100,
            // and no input at all prints 0.
            last = i + 1;
            ++used;
        }
    r.text += format("  input: %u of %u frames non-zero, last non-zero frame %u\n", used, ReplayData::kLength, last);

    // Our status block after the classic layout.
    if (bytes.size() <= ReplayData::kFileSize) {
        r.text += "  status block: none (classic file; the status has the defaults beyond the six fields)\n";
    } else {
        std::string_view block = std::string_view(bytes).substr(ReplayData::kFileSize);
        // Holds the first reason to reject the block and stays empty while it passes. The block is
        // a 4-byte tag, a 4-byte length, the status and a checksum.
        std::string why;
        if (block.size() < ReplayData::kExtensionSize) why = format("cut short (%zu bytes)", block.size());
        else if (std::memcmp(block.data(), ReplayData::kExtensionTag, 4) != 0) why = "unknown tag";
        else {
            recordfile::Reader b(block.substr(4));
            uint32_t size = 0, sum = 0;
            b.u32(&size);
            // The length must be right before it is used, since both the skip and the checksum
            // range depend on it.
            if (size != ReplayData::kExtensionStatusSize) why = format("length %u, want %u", size, ReplayData::kExtensionStatusSize);
            else {
                b.skip(size);
                b.u32(&sum);
                // The checksum covers the tag and length as well as the status, hence 8 + size.
                if (sum != replayfile::crc32(block.substr(0, 8 + size))) why = "checksum mismatch";
            }
        }
        // A block can be whole and still belong to another run. The classic part is therefore
        // loaded alone and its six fields compared with those of the block, which makes sense only
        // if the file loads.
        if (why.empty() && loads) {
            ReplayData classic(nullptr);
            classic.readFileBytes(std::string_view(bytes).substr(0, ReplayData::kFileSize));
            const PlayerStatus& c = classic.status;
            // Starts as a copy of the classic status, so a field that readStatus leaves alone
            // cannot count as a difference.
            PlayerStatus block = c;
            // The 8 bytes skipped are the tag and length.
            replayfile::readStatus(std::string_view(bytes).substr(ReplayData::kFileSize + 8, ReplayData::kExtensionStatusSize), &block);
            if (block.stage != c.stage || block.lives.count != c.lives.count || block.bombStock.count != c.bombStock.count ||
                block.subWeapon != c.subWeapon || block.rate.rate != c.rate.rate || block.scoreCounter.score != c.scoreCounter.score)
                why = "disagrees with the classic fields";
        }
        if (why.empty()) r.text += "  status block: present and whole (the status above is complete)\n";
        else {
            r.text += "  status block: ignored, " + why + "\n";
            r.problems.push_back("status block ignored: " + why);
        }
        // Bytes after the block are a separate finding and do not make the block itself invalid.
        if (block.size() > ReplayData::kExtensionSize) r.problems.push_back(format("%zu bytes after the status block", block.size() - ReplayData::kExtensionSize));
    }
    return r;
}

// Raw checks shared by both rankings: the magic, then 20 entries of Entry::kFileSize bytes. nameAt
// and replayAt are offsets within an entry, and `replays` says how many 32-byte replay names
// follow each other from replayAt.
template <class Entry>
void checkTableBytes(const std::string& bytes, Report& r, size_t nameAt, size_t replayAt, int replays) {
    checkMagic(bytes, r);
    size_t want = 4 + 20 * Entry::kFileSize;
    checkSize(bytes, want, r);
    if (bytes.size() > 4 && bytes.size() < want) {
        // Tells a cut inside an entry from one between entries. Were an entry 100 bytes, a
        // 254-byte file would have two whole ones and a third cut after 50.
        size_t whole = (bytes.size() - 4) / Entry::kFileSize;
        if ((bytes.size() - 4) % Entry::kFileSize)
            r.problems.push_back(format("entry %zu is cut after %zu of %zu bytes; it and the later places load as defaults", whole + 1,
                                        (bytes.size() - 4) % Entry::kFileSize, Entry::kFileSize));
        else r.problems.push_back(format("only %zu whole entries; the later places load as defaults", whole));
    }
    if (bytes.size() > want) r.problems.push_back(format("%zu bytes after the last entry (ignored)", bytes.size() - want));
    for (size_t i = 0; i < 20; ++i) {
        // Entries beyond the end of a short file need no test here, because checkText ignores
        // fields that do not fit.
        size_t at = 4 + i * Entry::kFileSize;
        std::string rank = format("rank %zu", i + 1);
        checkText(bytes, at, 24, rank + " date", r);
        checkText(bytes, at + nameAt, 17, rank + " name", r);
        for (int k = 0; k < replays; ++k) checkText(bytes, at + replayAt + 32 * k, 32, rank + format(" replay %d name", k + 1), r);
    }
}

Report dumpScoreTable(const std::string& path, const std::string& bytes) {
    Report r;
    // In a score entry the 17-byte name at 39 ends where the six replay names begin, at 56.
    checkTableBytes<ScoreRecord>(bytes, r, 39, 56, 6);
    for (size_t i = 0; i < 20; ++i) {
        size_t at = 4 + i * ScoreRecord::kFileSize;
        // Bytes 36 to 38 of an entry are the valid flag and the little-endian stage count. They
        // are read raw because the loaded table would show a count of 9 as 6 and so hide the
        // error.
        if (at + 39 <= bytes.size()) {
            uint16_t count = static_cast<uint16_t>(static_cast<unsigned char>(bytes[at + 37]) | (static_cast<unsigned char>(bytes[at + 38]) << 8));
            if (count > 6) r.problems.push_back(format("rank %zu stage count %u above 6 (loads as 6)", i + 1, count));
            if (static_cast<unsigned char>(bytes[at + 36]) > 1) r.problems.push_back(format("rank %zu valid flag is %u", i + 1, static_cast<unsigned char>(bytes[at + 36])));
        }
    }
    ScoreTable table(path);
    r.text += "total-score ranking:\n";
    for (uint16_t i = 0; i < 20; ++i) {
        auto e = table.select(i);
        r.text += format("  %2u. %s %-20llu maxRate %-6u stages %u valid %u  ", i + 1, e->date,
                         static_cast<unsigned long long>(e->score), e->maxRate, e->stageCount, e->valid) + shown(e->name) + "\n";
        for (int k = 0; k < 6; ++k) {
            // Only named slots are listed, but all six are checked, whatever the stage count says.
            if (e->replays[k]->name[0]) r.text += format("        stage %d: %s\n", k + 1, e->replays[k]->name);
            checkReplayName(e->replays[k]->name, format("rank %u stage %d replay", i + 1, k + 1), r);
        }
    }
    return r;
}

Report dumpStageTable(const std::string& path, const std::string& bytes) {
    Report r;
    // In a clear-time entry the name is at 29 and the single replay name at 46.
    checkTableBytes<StageTimeRecord>(bytes, r, 29, 46, 1);
    StageTimeTable table(path);
    r.text += "clear-time ranking:\n";
    for (uint16_t i = 0; i < 20; ++i) {
        auto e = table.select(i);
        // Times count sixtieths of a second and the hundredths are rounded down: 3725 is 62
        // seconds and 5 sixtieths, shown as 62.08. Values from kNoTime up mean that no time is
        // set.
        std::string time = e->time >= StageTimeRecord::kNoTime ? std::string(" ---.--") : format("%4u.%02u", e->time / 60, (e->time % 60) * 100 / 60);
        r.text += format("  %2u. %s %s valid %u  ", i + 1, e->date, time.c_str(), e->valid) + shown(e->name) +
                  (e->replay->name[0] ? format("  %s", e->replay->name) : std::string()) + "\n";
        checkReplayName(e->replay->name, format("rank %u replay", i + 1), r);
    }
    return r;
}

Report dumpUserRecord(const std::string& path, const std::string& bytes) {
    Report r;
    checkMagic(bytes, r);
    checkSize(bytes, UserRecord::kFileSize, r);
    if (bytes.size() > UserRecord::kFileSize) r.problems.push_back(format("%zu bytes after the record (ignored)", bytes.size() - UserRecord::kFileSize));
    std::string_view file = baseName(path);
    // The player's name comes from the file name, up to its first dot, and not from the bytes.
    std::string_view stem = file.substr(0, file.find('.'));
    if (stem.size() > 16) r.problems.push_back(format("file stem of %zu characters: the name is cut to 16", stem.size()));
    checkText(bytes, 4, 24, "date", r);
    for (int i = 0; i < 6; ++i) {
        // Magic and date take 28 bytes, then each stage takes 37: a 32-byte replay name first and
        // the present flag at 36. Stage 3 starts at 28 + 74 = 102.
        size_t at = 28 + 37 * i;
        checkText(bytes, at, 32, format("stage %d replay name", i + 1), r);
        if (at + 37 <= bytes.size() && static_cast<unsigned char>(bytes[at + 36]) > 1)
            r.problems.push_back(format("stage %d present flag is %u", i + 1, static_cast<unsigned char>(bytes[at + 36])));
    }
    UserRecord record("");
    // Copies at most what the name field holds, so a long stem is shown as cut.
    recordfile::copyText(record.name, sizeof record.name, stem.data(), stem.size());
    record.readFileBytes(bytes);
    r.text += "user record " + shown(record.name) + ", saved " + shown(record.date) + format(", %u stages present\n", record.countStages());
    for (int i = 0; i < 6; ++i) {
        const UserRecord::StageEntry& s = record.stages[i];
        // A null replay marks a stage the file does not reach. This must be tested before the
        // replay's name is used below.
        if (s.replay.isNull()) {
            r.text += format("  stage %d: not in the file\n", i + 1);
            continue;
        }
        r.text += format("  stage %d: %s  titles %s  %s\n", i + 1, s.present ? "present" : "absent ", titleWord(s.titleBits).c_str(),
                         s.replay->name);
        // Titles and replay name are checked only for a present stage; in an absent one they are
        // listed but not judged.
        if (s.present) {
            checkTitleWord(s.titleBits, format("stage %d titles", i + 1), r);
            if (!recordtable::isDeletableReplayName(s.replay->name))
                r.problems.push_back(format("stage %d replay ", i + 1) + shown(s.replay->name) + " is not a replay file inside ./record/");
        }
    }
    return r;
}

Report dumpTitles(const std::string& bytes) {
    Report r;
    checkMagic(bytes, r);
    checkSize(bytes, TitleData::kFileSize, r);
    if (bytes.size() > TitleData::kFileSize) r.problems.push_back(format("%zu bytes after the title words (ignored)", bytes.size() - TitleData::kFileSize));
    TitleData titles;
    // Cleared before loading, so that nothing the constructor sets can be taken for file content
    // when the file is short.
    titles.commonBits = 0;
    for (uint32_t& w : titles.stageBits) w = 0;
    titles.readFileBytes(bytes);
    r.text += format("whole-game titles: %08x\n", titles.commonBits);
    // Only the low three bits are known: a word of 9 is reported as 00000008.
    if (titles.commonBits & ~7u) r.problems.push_back(format("unknown whole-game title bits %08x", titles.commonBits & ~7u));
    for (uint16_t i = 0; i < 6; ++i) {
        r.text += format("  stage %u: %s\n", i + 1, titleWord(titles.getStageBits(i)).c_str());
        checkTitleWord(titles.getStageBits(i), format("stage %u", i + 1), r);
    }
    return r;
}

} // namespace

// The name is tried before the size, so a damaged file with a known name still gets its own checks
// although its length fits no kind.
Kind guessKind(const std::string& path, size_t size) {
    std::string_view name = baseName(path);
    if (endsWith(name, ".kvr") || name == "demo.dat") return Kind::Replay;
    if (endsWith(name, ".kvu")) return Kind::UserRecord;
    if (name == "dbtsc.dat") return Kind::ScoreTable;
    if (name == "title.dat") return Kind::Titles;
    // One character may stand between "dbs" and "t.dat", as in dbs1t.dat; which one is not
    // checked.
    if (name.size() == 9 && name.substr(0, 3) == "dbs" && name.substr(4) == "t.dat") return Kind::StageTable;
    // Exact sizes only. The case labels are constants, so the compiler refuses the switch if two
    // kinds ever come to the same size.
    switch (size) {
    case ReplayData::kFileSize:
    case ReplayData::kFileSize + ReplayData::kExtensionSize: return Kind::Replay;
    case 4 + 20 * ScoreRecord::kFileSize: return Kind::ScoreTable;
    case 4 + 20 * StageTimeRecord::kFileSize: return Kind::StageTable;
    case UserRecord::kFileSize: return Kind::UserRecord;
    case TitleData::kFileSize: return Kind::Titles;
    default: return Kind::Unknown;
    }
}

// parseKind accepts these same words, so changing one changes what a user has to type.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Replay: return "replay";
    case Kind::ScoreTable: return "score";
    case Kind::StageTable: return "stage";
    case Kind::UserRecord: return "user";
    case Kind::Titles: return "title";
    case Kind::Unknown: break;
    }
    return "unknown";
}

// "unknown" is not accepted, as that kind is missing from the list. On false, *kind keeps its
// value.
bool parseKind(const std::string& text, Kind* kind) {
    for (Kind k : {Kind::Replay, Kind::ScoreTable, Kind::StageTable, Kind::UserRecord, Kind::Titles})
        if (text == kindName(k)) {
            *kind = k;
            return true;
        }
    return false;
}

Report dump(Kind kind, const std::string& path, const std::string& bytes) {
    switch (kind) {
    case Kind::Replay: return dumpReplay(bytes);
    case Kind::ScoreTable: return dumpScoreTable(path, bytes);
    case Kind::StageTable: return dumpStageTable(path, bytes);
    case Kind::UserRecord: return dumpUserRecord(path, bytes);
    case Kind::Titles: return dumpTitles(bytes);
    case Kind::Unknown: break;
    }
    Report r;
    // substr shortens itself to the name's length, so names under five characters are no special
    // case.
    if (baseName(path).substr(0, 5) == ".tmp-")
        r.problems.push_back("a temporary file left by an interrupted write; the game never reads it");
    else
        r.problems.push_back("not a record file the game knows (give --kind)");
    return r;
}

} // namespace recdump
