/*
 * Loads, merges and saves the player's title words. The constructor parses the file through
 * readFileBytes, merge folds in one stage's result, and save writes the image built by fileBytes,
 * whose order (magic, common word, six stage words) must match what the reader expects.
 */
#include "records/TitleData.h"

#include "core/AtomicFile.h"
#include "records/RecordFile.h"

TitleData::TitleData() {
    std::string bytes;
    if (recordfile::readFile(kFileName, &bytes, kFileSize)) readFileBytes(bytes);
}

void TitleData::readFileBytes(std::string_view bytes) {
    recordfile::Reader in(bytes);
    if (!in.magic()) return;
    // A short file keeps the words it holds whole; the others stay 0.
    if (!in.u32(&commonBits)) return;
    for (uint32_t& word : stageBits)
        if (!in.u32(&word)) return;
}

void TitleData::merge(uint16_t index, uint32_t bits) {
    if (index >= 6) return;
    uint32_t old = stageBits[index];
    uint32_t low = (old | bits) & kFlagMask;
    // The top four bits are compared as a number: old 0x30000001 and new 0x50000002 give
    // 0x50000003, where a plain OR would give 0x70000003.
    uint32_t oldTop = old & kNumberMask, newTop = bits & kNumberMask;
    stageBits[index] = (oldTop > newTop ? oldTop : newTop) | low;
}

std::string TitleData::fileBytes() const {
    recordfile::Writer out;
    out.magic();
    out.u32(commonBits);
    for (uint32_t word : stageBits) out.u32(word);
    return out.bytes;
}

bool TitleData::save() const {
    recordfile::ensureDirectory();
    std::string bytes = fileBytes();
    return atomicfile::replace(kFileName, bytes.data(), bytes.size());
}
