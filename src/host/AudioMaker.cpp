#include <memory>

#include "host/Audio.h"
#include "host/Host.h"

namespace host {
std::unique_ptr<Audio> makeAudio(Mode) { return nullptr; }
}
