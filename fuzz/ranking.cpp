// A ranking table file as anything: both kinds load into 20 whole entries with terminated texts and
// a stage count of at most 6, and a table written back reads as the same entries.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "records/RecordFile.h"
#include "records/RecordTable.h"

namespace {
void put(const char* path, const uint8_t* data, size_t size) {
    if (std::FILE* f = std::fopen(path, "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// Whole tables are beyond the fuzzer's input size: the first byte may ask for the magic and the rest
// of the input repeated to a table's length, less a cut of up to 255 bytes given by the second byte.
std::string fileFrom(const uint8_t* data, size_t size) {
    std::string raw(reinterpret_cast<const char*>(data), size);
    if (size < 3 || !(data[0] & 1)) return raw;
    std::string body = raw.substr(2);
    std::string file("RQ0\0", 4);
    size_t length = ((data[0] & 2) ? ScoreTable::kFileSize : StageTimeTable::kFileSize) - data[1];
    while (file.size() < length) file.push_back(body[(file.size() - 4) % body.size()]);
    return file;
}

bool terminated(const char* text, size_t width) { return std::memchr(text, 0, width) != nullptr; }

template <class Table>
void check(Table& table) {
    for (uint16_t i = 0; i < 20; ++i) {
        auto e = table.select(i);
        if (!terminated(e->name, sizeof e->name) || !terminated(e->date, sizeof e->date)) __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        logfile::setPath("/dev/null");
        std::filesystem::create_directories("record");
        return true;
    }();
    (void)ready;
    const std::string file = fileFrom(data, size);
    put("./record/dbtsc.dat", reinterpret_cast<const uint8_t*>(file.data()), file.size());
    put("./record/dbs0t.dat", reinterpret_cast<const uint8_t*>(file.data()), file.size());
    ScoreTable scores("./record/dbtsc.dat");
    check(scores);
    for (uint16_t i = 0; i < 20; ++i)
        if (scores.select(i)->stageCount > 6) __builtin_trap();
    StageTimeTable times("./record/dbs0t.dat");
    check(times);

    // Written back (dates of valid entries stamped) and read again: the same places.
    std::string image = times.fileBytes();
    if (image.size() != StageTimeTable::kFileSize) __builtin_trap();
    put("./record/dbs1t.dat", reinterpret_cast<const uint8_t*>(image.data()), image.size());
    StageTimeTable again("./record/dbs1t.dat");
    for (uint16_t i = 0; i < 20; ++i) {
        auto a = times.select(i), b = again.select(i);
        if (a->time != b->time || a->valid != b->valid || std::strcmp(a->name, b->name) != 0 ||
            std::strcmp(a->replay->name, b->replay->name) != 0)
            __builtin_trap();
    }
    return 0;
}
