// ./record/title.dat as anything: reading never crashes, merges only ever add flags and raise the
// hit-rate number, and the words written back read the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "records/TitleData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TitleData titles; // ./record/title.dat is absent here: all words 0
    titles.readFileBytes(bytes);
    TitleData again;
    again.readFileBytes(titles.fileBytes());
    for (uint16_t i = 0; i < 6; ++i)
        if (again.getStageBits(i) != titles.getStageBits(i)) __builtin_trap();
    if (again.getCommonBits() != titles.getCommonBits()) __builtin_trap();
    if (size >= 8) {
        uint32_t bits = static_cast<uint32_t>(data[size - 1]) << 24 | static_cast<uint32_t>(data[size - 2]) << 16 |
                        static_cast<uint32_t>(data[size - 3]) << 8 | data[size - 4];
        uint16_t index = data[size - 5] % 8;
        uint32_t before = titles.getStageBits(index);
        titles.merge(index, bits);
        uint32_t after = titles.getStageBits(index);
        if (index < 6) {
            if ((after & before & TitleData::kFlagMask) != (before & TitleData::kFlagMask)) __builtin_trap();
            if ((after & TitleData::kNumberMask) < (before & TitleData::kNumberMask)) __builtin_trap();
        } else if (after != 0) {
            __builtin_trap();
        }
    }
    return 0;
}
