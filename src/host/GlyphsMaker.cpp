#include <memory>

#include "host/Glyphs.h"
#include "host/Host.h"

namespace host {
std::unique_ptr<Glyphs> makeFreeTypeGlyphs();

// Headless runs the same renderer: glyph shapes are data the tests can check.
std::unique_ptr<Glyphs> makeGlyphs(Mode) { return makeFreeTypeGlyphs(); }
} // namespace host
