/*
 * Expands script lines into runs of identical control words in a ReplayData's input array and
 * returns the classic part of its file bytes. One frame cursor carries on from line to line, so
 * runs follow each other without gaps. The bytes are assigned only once the whole script has
 * parsed, and the message only on failure.
 */
#include "DemoScript.h"

#include <sstream>

#include "records/ReplayData.h"

namespace recdump {

bool buildDemo(const std::string& script, std::string* replayBytes, std::string* error) {
    ReplayData replay(nullptr);
    replay.status = PlayerStatus();
    replay.status.lives.count = 3; // the default INITLIFE, whatever the builder's settings say
    uint32_t* input = replay.input();
    uint32_t frame = 0;
    std::istringstream lines(script);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        long count;
        std::string keys;
        // Blank and comment-only lines hold no number and are skipped, though `number` still
        // counts them.
        if (!(fields >> count)) continue;
        if (!(fields >> keys) || count <= 0) {
            *error = "line " + std::to_string(number) + ": want \"<frames> <keys>\"";
            return false;
        }
        // Keys combine as bits, so "UR" gives 0x09 and a repeated letter changes nothing.
        uint32_t word = 0;
        for (char k : keys) {
            switch (k) {
            case 'U': word |= 0x01; break;
            case 'D': word |= 0x02; break;
            case 'L': word |= 0x04; break;
            case 'R': word |= 0x08; break;
            case 'S': word |= 0x10; break;
            case 'X': word |= 0x20; break;
            case 'B': word |= 0x40; break;
            case 'W': word |= 0x80; break;
            case '.': break;
            default:
                *error = "line " + std::to_string(number) + ": unknown key '" + std::string(1, k) + "'";
                return false;
            }
        }
        // Checked before the run is written, and in 64 bits so that a huge count cannot wrap past
        // the limit.
        if (frame + static_cast<uint64_t>(count) > ReplayData::kRecordLimit) {
            *error = "line " + std::to_string(number) + ": more frames than a replay records";
            return false;
        }
        for (long i = 0; i < count; ++i) input[frame++] = word;
    }
    *replayBytes = replay.fileBytes().substr(0, ReplayData::kFileSize);
    return true;
}

} // namespace recdump
