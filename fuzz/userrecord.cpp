// A .kvu user record as anything: reading never crashes, at most six stages are present, and the
// record written back reads as the same present stages.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "records/UserRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (logfile::setPath("/dev/null"), true);
    (void)quiet;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    UserRecord record("./record/fuzz.kvu"); // no such file: a record without stages
    record.readFileBytes(bytes);
    if (record.countStages() > 6) __builtin_trap();
    if (!std::memchr(record.date, 0, sizeof record.date)) __builtin_trap();
    for (int i = 0; i < 6; ++i)
        if (record.stages[i].present && record.stages[i].replay.isNull()) __builtin_trap();
    bool whole = true;
    for (const auto& stage : record.stages) whole = whole && !stage.replay.isNull();
    if (!whole) return 0;
    UserRecord again("./record/fuzz.kvu");
    again.readFileBytes(record.fileBytes());
    for (int i = 0; i < 6; ++i) {
        const auto &a = record.stages[i], &b = again.stages[i];
        if (a.present != b.present) __builtin_trap();
        if (a.present && (a.titleBits != b.titleBits || std::strcmp(a.replay->name, b.replay->name) != 0)) __builtin_trap();
    }
    return 0;
}
