// A .kvr replay (or demo.dat) as anything: loading never crashes, a loaded replay has a stage of 1 to
// 6, and what it saves reads back to the same record.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "records/ReplayData.h"

namespace {
// Whole files are far beyond the fuzzer's input size: the first byte may ask for a file built from the
// input instead, its 30-byte head, 28800 frames repeating the input, then the rest as the status block
// (bit 1: with the block's length and checksum made right, so the fields behind them are reached).
std::string fileFrom(const uint8_t* data, size_t size) {
    std::string raw(reinterpret_cast<const char*>(data), size);
    if (size < 2 || !(data[0] & 1)) return raw;
    std::string head = raw.substr(1, 30);
    head.resize(30, '\0');
    std::string rest = size > 31 ? raw.substr(31) : std::string();
    std::string file = head;
    for (uint32_t i = 0; i < ReplayData::kLength; ++i) file.push_back(rest.empty() ? '\0' : rest[i % rest.size()]);
    std::string block = rest;
    if ((data[0] & 2) && block.size() >= 4 + ReplayData::kExtensionStatusSize) {
        block = std::string(ReplayData::kExtensionTag, 4) + std::string("\x35\0\0\0", 4) + block.substr(4, ReplayData::kExtensionStatusSize);
        uint32_t sum = replayfile::crc32(block);
        for (int k = 0; k < 4; ++k) block.push_back(static_cast<char>(sum >> (8 * k)));
    }
    return file + block;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (logfile::setPath("/dev/null"), true);
    (void)quiet;
    const std::string file = fileFrom(data, size);
    std::string_view bytes(file);
    ReplayData replay(nullptr);
    bool loaded = replay.readFileBytes(bytes);
    if (!loaded) return 0;
    if (replay.status.stage < 1 || replay.status.stage > 6) __builtin_trap();
    ReplayData again(nullptr);
    if (!again.readFileBytes(replay.fileBytes())) __builtin_trap();
    const MagicGauge &g = again.status.magicGauge, &h = replay.status.magicGauge;
    if (g.value != h.value || g.enough != h.enough || g.prev != h.prev || g.count != h.count || again.status.stage != replay.status.stage || again.status.lives.count != replay.status.lives.count ||
        again.status.bombStock.max != replay.status.bombStock.max ||
        again.status.scoreCounter.score != replay.status.scoreCounter.score ||
        again.status.rate.bonusTimer != replay.status.rate.bonusTimer)
        __builtin_trap();
    for (uint32_t i = 0; i < ReplayData::kLength; ++i)
        if (again.inputAt(i) != replay.inputAt(i)) __builtin_trap();
    return 0;
}
