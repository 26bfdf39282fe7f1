// The demo replay's source: runs of frames with the controls held in each.
#pragma once
#include <string>

namespace recdump {
// Builds the 28,830-byte classic replay of stage 1 from the script text. Lines: "<frames> <keys>"
// where keys are letters U D L R (directions), S (shot), X (sub-shot), B (bomb), W (weapon swap),
// or "." for none; '#' starts a comment. False with a message for a bad line or too many frames.
bool buildDemo(const std::string& script, std::string* replayBytes, std::string* error);
} // namespace recdump
