// ./Custom.ini as anything: reading and rewriting must neither crash nor hang.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/Settings.h"

// Puts the input on disk, looks up each key under each section with the results dropped, then
// stores one value and traps unless it reads back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = "fuzz-Custom.ini";
    if (std::FILE* f = std::fopen(path, "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    static const char* keys[] = {"FULLSCREEN", "INITLIFE", "BEEP", "PADXRANGE", "DEBUGMODE"};
    static const char* sections[] = {"CUSTOM", "OPTION", "DEBUG"};
    for (const char* s : sections)
        for (const char* k : keys) settings::readInt(s, k, 7, path);
    settings::writeString("OPTION", "INITLIFE", "5", path);
    // The fallback 0 differs from the 5 just written, so an entry that cannot be found again traps
    // too.
    if (settings::readInt("OPTION", "INITLIFE", 0, path) != 5) __builtin_trap();
    return 0;
}
