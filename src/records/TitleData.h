// Every title ever won, kept from run to run in ./record/title.dat: one word of stage title bits per
// stage and one word of whole-game title bits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TitleData {
public:
    static constexpr size_t kFileSize = 32;
    static constexpr const char* kFileName = "./record/title.dat";
    // Low 28 bits of a stage word accumulate; the top four hold the best hit rate minus 90.
    static constexpr uint32_t kFlagMask = 0x0FFFFFFFu;
    static constexpr uint32_t kNumberMask = 0xF0000000u;

    // Loads ./record/title.dat; a missing or refused file leaves every word 0.
    TitleData();

    uint32_t getStageBits(uint16_t index) const { return index < 6 ? stageBits[index] : 0; }
    uint32_t getCommonBits() const { return commonBits; }
    // Adds the titles of one stage clear; an index outside 0 to 5 changes nothing.
    void merge(uint16_t index, uint32_t bits);
    void addCommonBits(uint32_t bits) { commonBits |= bits & 7u; }
    // Rewrites the file through a temporary one; false when it could not be written.
    bool save() const;

    void readFileBytes(std::string_view bytes);
    std::string fileBytes() const;

    uint32_t commonBits = 0;
    uint32_t stageBits[6] = {};
};
