#include <memory>

#include "host/Glyphs.h"
#include "host/Host.h"

namespace host {
std::unique_ptr<Glyphs> makeGlyphs(Mode) { return nullptr; }
}
