// The script language: a readable text form of the stage, enemy and boss bytecode.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kvc {

enum class Kind { Stage, Enemy, Boss };

// Kind from an output name's extension (.kvs, .kve, .kvb); false for any other.
bool kindFromName(const std::string& name, Kind& kind);

struct Diagnostic {
    std::string file;
    int line = 0, column = 0;
    std::string message;
    std::string text() const;
};

// Compiles source text to little-endian words; false with the first error in `error`.
bool compile(const std::string& fileName, const std::string& source, Kind kind, std::vector<uint32_t>& words,
             Diagnostic& error);

// Turns words back into source text that compiles to the same words.
std::string disassemble(const std::vector<uint32_t>& words, Kind kind);

} // namespace kvc
