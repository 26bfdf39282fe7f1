// A .kvr replay (or demo.dat) as anything: loading never crashes, a loaded replay has a stage of 1 to
// 6, and what it saves reads back to the same record.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "records/ReplayData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (logfile::setPath("/dev/null"), true);
    (void)quiet;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReplayData replay(nullptr);
    bool loaded = replay.readFileBytes(bytes);
    if (!loaded) return 0;
    if (replay.status.stage < 1 || replay.status.stage > 6) __builtin_trap();
    ReplayData again(nullptr);
    if (!again.readFileBytes(replay.fileBytes())) __builtin_trap();
    if (std::memcmp(&again.status.magicGauge, &replay.status.magicGauge, sizeof replay.status.magicGauge) != 0 ||
        again.status.stage != replay.status.stage || again.status.lives.count != replay.status.lives.count ||
        again.status.bombStock.max != replay.status.bombStock.max ||
        again.status.scoreCounter.score != replay.status.scoreCounter.score ||
        again.status.rate.bonusTimer != replay.status.rate.bonusTimer)
        __builtin_trap();
    for (uint32_t i = 0; i < ReplayData::kLength; ++i)
        if (again.inputAt(i) != replay.inputAt(i)) __builtin_trap();
    return 0;
}
