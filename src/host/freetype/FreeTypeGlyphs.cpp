// Glyphs on FreeType, with the face found by fontconfig: IPAGothic when it is installed, else any face
// that covers Japanese. The same code serves the game and the tests.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/TextCodec.h"
#include "host/Glyphs.h"

namespace host {
namespace {

// A face may list several family names, so they are tried in turn, without regard to case.
bool familyIs(FcPattern* pattern, const char* family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    return false;
}

// langs still belongs to the pattern, so it isn't freed here.
bool coversJapanese(FcPattern* pattern) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

// The file and face index of the best match for `query`, when `accept` takes it.
bool match(const char* query, bool (*accept)(FcPattern*), std::string& file, int& index) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    if (!pattern) return false;
    // Both substitutions must come before FcFontMatch, which expects a pattern completed by the
    // configuration and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Fontconfig answers with the nearest font it has even when the one asked for isn't installed,
    // which is why the result has to pass accept().
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool ok = false;
    FcChar8* path = nullptr;
    if (found && accept(found) && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
        // path points into found, so it is copied before found is destroyed below. The index picks
        // a face inside a collection file and stays 0 when absent.
        file = reinterpret_cast<const char*>(path);
        index = 0;
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        ok = true;
    }
    if (found) FcPatternDestroy(found);
    return ok;
}

// Picks one face in the constructor and keeps it for life; when a step fails, face stays null and
// available() and glyph() return false. Glyphs are rendered on first request and served from the
// cache afterwards.
class FreeTypeGlyphs : public Glyphs {
public:
    FreeTypeGlyphs() {
        if (!FcInit()) return;
        std::string file;
        int index = 0;
        const bool found = match("IPAGothic", [](FcPattern* p) { return familyIs(p, "IPAGothic"); }, file, index) ||
                           match(":lang=ja:spacing=mono", coversJapanese, file, index) ||
                           match(":lang=ja", coversJapanese, file, index);
        if (!found || FT_Init_FreeType(&library) != 0) return;
        if (FT_New_Face(library, file.c_str(), index, &face) != 0) {
            face = nullptr;
            return;
        }
        // A width of 0 takes the height for both.
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(cellHeight)) != 0) {
            FT_Done_Face(face);
            face = nullptr;
            return;
        }
        name = face->family_name ? face->family_name : "";
        // The em fills the 16-pixel cell; the baseline sits where the face puts it.
        const double ascender = face->units_per_EM ? double(face->ascender) * cellHeight / face->units_per_EM : 14.0;
        // An ascender of 880 in an em of 1000 units gives 14.08 in a 16-pixel cell, so 14. The
        // clamp keeps the baseline inside the cell for faces with tall ascenders.
        fontMetrics.ascent = std::clamp(static_cast<int32_t>(std::lround(ascender)), 1, cellHeight);
        fontMetrics.height = cellHeight;
    }

    ~FreeTypeGlyphs() override {
        // The face belongs to the library and has to go first.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
        FcFini();
    }

    bool available() const override { return face != nullptr; }
    std::string faceName() const override { return name; }
    FontMetrics metrics() const override { return fontMetrics; }

    bool glyph(char32_t codePoint, GlyphMetrics& out, uint8_t* bitmap, size_t size) override {
        out = GlyphMetrics{};
        if (!face) return false;
        auto it = cache.find(codePoint);
        // Characters that can't be rendered are cached too, with found false, so they cost one
        // attempt.
        if (it == cache.end()) it = cache.emplace(codePoint, render(codePoint)).first;
        const Rendered& r = it->second;
        // When the buffer is too small, out keeps its empty metrics and bitmap isn't written.
        if (!r.found || r.levels.size() > size) return false;
        out = r.metrics;
        std::copy(r.levels.begin(), r.levels.end(), bitmap);
        return true;
    }

    void textExtent(const std::string& cp932, int32_t& width, int32_t& height) override {
        width = 0;
        height = face ? cellHeight : 0;
        if (!face) return;
        // The width is the sum of the advances alone, without kerning; empty text gives 0 but
        // still the full line height.
        for (char32_t c : textcodec::cp932ToUtf32(cp932)) width += advanceOf(c);
    }

private:
    // Every line is drawn afresh each frame; the shapes of the characters seen so far are kept.
    struct Rendered {
        bool found = false;
        GlyphMetrics metrics;
        std::vector<uint8_t> levels; // rows padded to a multiple of 4 bytes
    };

    Rendered render(char32_t codePoint) {
        Rendered r;
        r.found = renderInto(codePoint, r.metrics, r.levels);
        return r;
    }

    bool renderInto(char32_t codePoint, GlyphMetrics& out, std::vector<uint8_t>& levels) {
        const FT_UInt index = FT_Get_Char_Index(face, codePoint);
        // Glyph 0 is the face's mark for a missing character.
        if (index == 0) return false;
        // Bitmaps embedded in the font are skipped, so the outline is rendered to the grey levels
        // that the code below expects.
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return false;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& source = slot->bitmap;
        out.advance = advanceOf(codePoint);
        // A space has an advance but no pixels: it counts as found, with empty levels.
        if (source.width == 0 || source.rows == 0) return true;
        if (source.pixel_mode != FT_PIXEL_MODE_GRAY || source.num_grays < 2) return false;
        const uint32_t pitch = rowPitch(source.width);
        out.width = source.width;
        out.height = source.rows;
        out.originX = slot->bitmap_left;
        out.originY = slot->bitmap_top;
        levels.assign(static_cast<size_t>(pitch) * source.rows, 0);
        uint8_t* bitmap = levels.data();
        const uint32_t top = static_cast<uint32_t>(source.num_grays - 1);
        for (uint32_t row = 0; row < source.rows; ++row) {
            const unsigned char* in = source.buffer + static_cast<ptrdiff_t>(row) * source.pitch;
            uint8_t* dst = bitmap + static_cast<size_t>(row) * pitch;
            // Rescales 0..top to 0..maxLevel, where adding top / 2 rounds to the nearest level.
            // With 256 greys top is 255, and an input of 255 gives exactly maxLevel.
            for (uint32_t col = 0; col < source.width; ++col)
                dst[col] = static_cast<uint8_t>((in[col] * maxLevel + top / 2) / top);
        }
        return true;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string name;
    FontMetrics fontMetrics;
    // Grows by one entry for each distinct character asked for and isn't trimmed.
    std::unordered_map<char32_t, Rendered> cache;
};

} // namespace

std::unique_ptr<Glyphs> makeFreeTypeGlyphs() { return std::make_unique<FreeTypeGlyphs>(); }

} // namespace host
