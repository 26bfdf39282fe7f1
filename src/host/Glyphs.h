// Grey glyph bitmaps of a Japanese gothic font.
#pragma once

namespace host {

class Glyphs {
public:
    virtual ~Glyphs() = default;
};

} // namespace host
