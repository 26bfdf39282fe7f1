// ./Custom.ini, read with the private-profile rules: a missing file, section or key gives the default,
// a value that does not start with digits gives 0. Files that read a CUSTOM or DEBUG key keep their own
// copy of it, read once during static initialisation.
#pragma once
#include <cstdint>
#include <string>

namespace settings {
constexpr const char* kFileName = "./Custom.ini";

// GetPrivateProfileInt: an unsigned reading, a leading minus negates.
uint32_t readInt(const char* section, const char* key, uint32_t defaultValue, const char* file = kFileName);
// WritePrivateProfileString: replaces or adds one key, keeping every other line; false when it could not write.
bool writeString(const char* section, const char* key, const std::string& value, const char* file = kFileName);

// A CUSTOM key as a flag: any non-zero value is true.
inline bool customFlag(const char* key, uint32_t defaultValue) { return readInt("CUSTOM", key, defaultValue) != 0; }
inline uint32_t customInt(const char* key, uint32_t defaultValue) { return readInt("CUSTOM", key, defaultValue); }
// PADXRANGE and PADYRANGE: 1 to 1000, clamped on the unsigned value.
uint32_t padRange(const char* key);
inline bool debugMode() { return readInt("DEBUG", "DEBUGMODE", 0) != 0; }

uint32_t clampInitLife(uint32_t value);
} // namespace settings

// The options of section OPTION, the singleton created second at start-up.
class CustomOption {
public:
    CustomOption();
    // Stores the option screen's values and writes them to section OPTION (INITLIFE first, then BEEP).
    void store(uint32_t lives, uint32_t beepOn);

    uint32_t initLife;
    uint32_t beep;
};
