// Readable dumps of the record files and the problems found in them.
#pragma once
#include <string>
#include <vector>

namespace recdump {

enum class Kind { Unknown, Replay, ScoreTable, StageTable, UserRecord, Titles };

// From the file name first (.kvr, demo.dat, dbtsc.dat, dbsNt.dat, .kvu, title.dat), then the size.
Kind guessKind(const std::string& path, size_t size);
const char* kindName(Kind kind);
bool parseKind(const std::string& text, Kind* kind);

struct Report {
    std::string text;                  // the fields as the game loads them
    std::vector<std::string> problems; // what is wrong with the bytes
};

Report dump(Kind kind, const std::string& path, const std::string& bytes);

} // namespace recdump
