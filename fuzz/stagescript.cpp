// Stage, enemy and boss scripts as anything, played on the headless host: a damaged script may end
// the stage with its error, but never crash, hang or leak. Inputs whose first byte is odd patch words
// of a small working set of scripts (so mutations reach deep into play); even ones are the raw files.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "HeadlessRecord.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "platform/DG.h"
#include "platform/Window.h"
#include "stage/Stage.h"

namespace {

// Compiled from the script language: a stage of six enemies and a boss, an enemy that uses every
// statement, a small child enemy, a boss of two phases.
const std::vector<uint32_t> kStage = {
    0x2000, 0x201, 0x4008, 0x0, 0x258, 0x203, 0x2001, 0x201, 0x800, 0x100, 0x0, 0x0, 0x221, 0x824, 0x100, 0x0, 0x600,
    0x223, 0x2e, 0x201, 0x1001, 0x4000, 0x0, 0x0, 0x4001, 0x1f0, 0x1f2, 0x0, 0x3200, 0x100, 0x0, 0x3c00, 0x0, 0x0,
    0x4002, 0x0, 0x100, 0x0, 0x0, 0x201, 0x3804, 0x4000, 0x0, 0x500, 0x4001, 0x0, 0x6400, 0x0, 0x6400, 0x4002, 0x0,
    0x100, 0x0, 0x0, 0x201, 0x801, 0x100, 0x0, 0x100, 0x3807, 0x0, 0xa00, 0x223, 0xa, 0x8003, 0x0, 0x1, 0x8002,
    0x1002, 0x4000, 0x0, 0x0, 0x4001, 0x0, 0xc300, 0x0, 0x5000, 0x201, 0x3809, 0x0, 0x0};
const std::vector<uint32_t> kEnemy = {
    0x2000, 0x201, 0x3000, 0x0, 0x14, 0x3002, 0x0, 0xa, 0x3003, 0x0, 0x3, 0x3004, 0x0, 0x3, 0x4002, 0x0, 0x100, 0x0,
    0x0, 0x4003, 0x0, 0x0, 0x0, 0x80, 0x203, 0x2001, 0x201, 0x3806, 0x400d, 0x800, 0x101, 0x0, 0x0, 0x3800, 0x4000,
    0x0, 0xb, 0x4001, 0x0, 0x0, 0x0, 0x400, 0x4002, 0x0, 0x200, 0x101, 0x4003, 0x0, 0x3, 0x0, 0x0, 0x4006, 0x4008,
    0x0, 0x14, 0x4004, 0x0, 0x100, 0x0, 0x800, 0x201, 0x4007, 0x201, 0x3801, 0x4000, 0x0, 0x1, 0x4008, 0x0, 0x1e00,
    0x4009, 0x186, 0x1f1, 0x183, 0x181, 0x1f1, 0x182, 0x180, 0x400a, 0x0, 0x80, 0x400b, 0x0, 0x400, 0x201, 0x3802,
    0x4000, 0x0, 0x10, 0x4001, 0x182, 0x183, 0x201, 0x3804, 0x4000, 0x0, 0x2, 0x4001, 0x0, 0x0, 0x0, 0x0, 0x4007,
    0x201, 0x3803, 0x3800, 0x4004, 0x0, 0x1a, 0x0, 0x0, 0x201, 0x3803, 0x1001, 0x4002, 0x0, 0x100, 0x0, 0x0, 0x3806,
    0x400e, 0x201, 0x3805, 0x4004, 0x0, 0x3, 0x0, 0x100, 0x201, 0x1001, 0x4000, 0x0, 0x1, 0x4001, 0x0, 0x400, 0x0,
    0x0, 0x4007, 0x201, 0x3004, 0x1f4, 0x0, 0x300, 0x101, 0x8003, 0x0, 0x2, 0x801, 0x101, 0x0, 0x2100, 0x220, 0x822,
    0x101, 0x0, 0x12c00, 0x223, 0x79, 0x201, 0x3808, 0x3807, 0x0, 0x500, 0x223, 0x18, 0x2002, 0x201, 0x3802, 0x4000,
    0x0, 0x0, 0x4001, 0x182, 0x183, 0x201, 0x3800, 0x4000, 0x0, 0x15, 0x4002, 0x0, 0x100, 0x0, 0x20000, 0x201};
const std::vector<uint32_t> kChild = {0x2000, 0x201, 0x3000, 0x0, 0x5, 0x3003, 0x0, 0xa, 0x3004, 0x0, 0x1, 0x203, 0x2001,
                                      0x201, 0x3805, 0x4002, 0x0, 0x200, 0x0, 0x10000, 0x201, 0x3807, 0x0, 0x1e00, 0x3808};
const std::vector<uint32_t> kBoss = {0x2000, 0x201, 0x203, 0x2001, 0x201, 0x1001, 0x4000, 0x0,
                                     0x0,    0x201, 0x203, 0x1001, 0x4000, 0x0,   0x1,   0x201};

const char* const kFiles[4] = {"./dat/00001.kvs", "./dat/00000.kve", "./dat/00001.kve", "./dat/00000.kvb"};

class FuzzStage : public Stage {
public:
    FuzzStage(PlayerStatus* s, uint32_t seed) : Stage(smart_ptr<ReplayData>(), s, -2), state(seed | 1) {}
    void getInput(uint32_t* input) override {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        *input = state & 0xff;
    }
    void onClear() override {}

private:
    uint32_t state;
};

void writeWords(const char* name, const std::vector<uint32_t>& words) {
    std::string bytes;
    for (uint32_t w : words)
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>(w >> (8 * k)));
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void writeBytes(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// The folder the scripts are written in, removed as the process ends. libFuzzer ends a run, on a corpus
// or on single inputs, with exit(), which runs this destructor; a crash skips it and leaves the folder.
struct WorkingFolder {
    std::string path;
    ~WorkingFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logfile::setPath("/dev/null");
    static WorkingFolder folder;
    std::string pattern = (std::filesystem::temp_directory_path() / "quillstar-fuzz-stage-XXXXXX").string();
    const char* dir = mkdtemp(pattern.data());
    if (!dir || chdir(dir) != 0) std::abort();
    folder.path = dir;
    if (system("mkdir -p dat") != 0) std::abort();
    host::install(host::Mode::Headless);
    singleton<CWindow>::replace(new CWindow(nullptr, 0));
    singleton<CustomOption>::replace(new CustomOption);
    singleton<CDG>::replace(new CDG);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startWithEmptyRecord();
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    if (mode & 1) {
        // Patches of 7 bytes: file, word index (16 bits), value (32 bits).
        std::vector<uint32_t> files[4] = {kStage, kEnemy, kChild, kBoss};
        for (size_t i = 1; i + 7 <= size; i += 7) {
            std::vector<uint32_t>& f = files[data[i] & 3];
            const size_t index = (data[i + 1] | data[i + 2] << 8) % (f.size() + 1);
            const uint32_t value = uint32_t(data[i + 3]) | uint32_t(data[i + 4]) << 8 | uint32_t(data[i + 5]) << 16 | uint32_t(data[i + 6]) << 24;
            if (index == f.size()) f.push_back(value);
            else f[index] = value;
        }
        for (int k = 0; k < 4; ++k) writeWords(kFiles[k], files[k]);
    } else {
        // Raw files: three 16-bit lengths, then the stage, enemy, child and boss bytes.
        if (size < 7) return 0;
        size_t at = 7;
        for (int k = 0; k < 4; ++k) {
            size_t length = k < 3 ? size_t(data[1 + 2 * k] | data[2 + 2 * k] << 8) : size - at;
            if (length > size - at) length = size - at;
            writeBytes(kFiles[k], data + at, length);
            at += length;
        }
    }
    const uint32_t frames = 30 + (mode >> 1);
    try {
        PlayerStatus status;
        FuzzStage stage(&status, static_cast<uint32_t>(size) * 2654435761u);
        for (uint32_t f = 0; f < frames; ++f) {
            const uint32_t r = stage.update();
            if (r == Stage::kFinished) break;
            if (r == Stage::kLost) stage.continueGame();
        }
    } catch (const VKT::CException&) {
        // A script error ends the stage; that is the expected outcome of most inputs.
    }
    return 0;
}
