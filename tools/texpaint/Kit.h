// Shared brushes of the game's picture families, so every sheet has one look: soft gradient bodies,
// a dark ink outline and a small highlight. Colours are 0xRRGGBB; alpha is given apart.
#pragma once
#include <cairo.h>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace texpaint::kit {

constexpr double pi = 3.14159265358979323846;

// One step of the fixed sequence that scatters stars and sparkles, the same in every build.
inline uint32_t nextSeed(uint32_t& seed) { return seed = seed * 1103515245u + 12345u; }

inline void colour(cairo_t* cr, uint32_t rgb, double alpha = 1.0) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}

inline void stop(cairo_pattern_t* p, double at, uint32_t rgb, double alpha = 1.0) {
    cairo_pattern_add_color_stop_rgba(p, at, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0,
                                      alpha);
}

// Runs paint with the origin at the centre of the cell (x, y, w, h) and the cell clipped.
template <typename F> void inCell(cairo_t* cr, double x, double y, double w, double h, F paint) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    paint();
    cairo_restore(cr);
}

// A round glow: full colour at the centre fading to nothing at radius r.
inline void glow(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha = 1.0, double core = 0.0) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    stop(p, 0, rgb, alpha);
    if (core > 0) stop(p, core, rgb, alpha);
    stop(p, 1, rgb, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A shaded ball: light from the upper left, an ink rim.
inline void ball(cairo_t* cr, double cx, double cy, double r, uint32_t light, uint32_t dark, double ink = 1.5,
                 uint32_t inkColour = 0x201830) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.05, cx, cy, r);
    stop(p, 0, 0xFFFFFF);
    stop(p, 0.25, light);
    stop(p, 1, dark);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * pi);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    if (ink > 0) {
        colour(cr, inkColour);
        cairo_set_line_width(cr, ink);
        cairo_stroke(cr);
    } else {
        cairo_new_path(cr);
    }
}

// Fills the current path with a vertical gradient and strokes it in ink.
inline void inked(cairo_t* cr, double top, double bottom, uint32_t upper, uint32_t lower, double ink = 1.5,
                  uint32_t inkColour = 0x201830) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    stop(p, 0, upper);
    stop(p, 1, lower);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    colour(cr, inkColour);
    cairo_set_line_width(cr, ink);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A row of peaked roofs, each {left x, width, eaves y} with its ridge peak above the eaves, drawn on from
// the current point.
template <size_t N>
void roofline(cairo_t* cr, const double (&roofs)[N][3], double peak) {
    for (const auto& r : roofs) {
        cairo_line_to(cr, r[0], r[2]);
        cairo_line_to(cr, r[0] + r[1] / 2, r[2] - peak);
        cairo_line_to(cr, r[0] + r[1], r[2]);
    }
}

inline void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0) {
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2) ? inner : outer;
        const double a = turn + i * pi / points - pi / 2;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

inline void star(cairo_t* cr, double cx, double cy, double outer, uint32_t fill, double alpha = 1.0, double turn = 0,
                 double ink = 0) {
    starPath(cr, cx, cy, outer, outer * 0.45, 5, turn);
    colour(cr, fill, alpha);
    if (ink > 0) {
        cairo_fill_preserve(cr);
        colour(cr, 0x201830);
        cairo_set_line_width(cr, ink);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// A four-pointed twinkle, the game's sparkle.
inline void twinkle(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha = 1.0) {
    glow(cr, cx, cy, r * 0.6, rgb, alpha * 0.6);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.1, cy - r * 0.1, cx + r * 0.1, cy - r * 0.1, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.1, cy + r * 0.1, cx + r * 0.1, cy + r * 0.1, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.1, cy + r * 0.1, cx - r * 0.1, cy + r * 0.1, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.1, cy - r * 0.1, cx - r * 0.1, cy - r * 0.1, cx, cy - r);
    colour(cr, rgb, alpha);
    cairo_fill(cr);
}

// Text in a bold face, centred on (cx, cy).
inline void label(cairo_t* cr, const char* text, double cx, double cy, double size, uint32_t fill, uint32_t ink,
                  double inkWidth, const char* face = "DejaVu Sans") {
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text);
    if (inkWidth > 0) {
        colour(cr, ink);
        cairo_set_line_width(cr, inkWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    colour(cr, fill);
    cairo_fill(cr);
}

// The eight colours of a bullet family, by colour index: red, orange, yellow, green, cyan, blue,
// violet, pink; 8 and 9 are white.
inline uint32_t familyColour(int index) {
    static const uint32_t colours[10] = {0xFF3030, 0xFF9020, 0xFFE020, 0x30E040, 0x20E0E0,
                                         0x4060FF, 0xA040FF, 0xFF40B0, 0xF0F0F0, 0xC8C8C8};
    return colours[index % 10];
}

inline uint32_t mix(uint32_t a, uint32_t b, double t) {
    auto ch = [&](int s) {
        const double x = ((a >> s) & 255) * (1 - t) + ((b >> s) & 255) * t;
        return static_cast<uint32_t>(x + 0.5) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

} // namespace texpaint::kit
