// t04: the night-sky paper behind the result, option and records screens, painted in screen units
// (640 x 480). Three bands, for what those screens draw on them: a light lavender for the dark headings,
// lines and list rows, never so pale that the additive white highlights of the rows and keys (+24 to
// +48) are lost in it; from y 276 a fall into night where the lower rows and keys share the picture
// with white outlined lines; and a dusky cloud bank at the foot for the white help lines (x 96 to
// 540), which leaves light corners for the frame-rate text.
#include <cmath>

#include "Kit.h"
#include "Picture.h"

namespace {
using namespace texpaint::kit;

void sparkle(cairo_t* cr, double cx, double cy, double r, double alpha) {
    colour(cr, 0xFFFFFF, alpha);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_fill(cr);
}

void cloud(cairo_t* cr, double x, double y, double w, double alpha) {
    for (int i = 0; i < 5; ++i) {
        const double t = i / 4.0;
        glow(cr, x + w * t, y - std::sin(t * pi) * w * 0.12, w * (0.22 + 0.08 * std::sin(t * pi)), 0xFFFFFF, alpha, 0.55);
    }
}

// The dusky cloud bank behind the help lines: a band with soft, billowing edges. Its humps stay below
// y 411, where the last list row and the last row of keys end.
void duskBank(cairo_t* cr) {
    const double left = 76, right = 564, top = 418, bottom = 476;
    auto bankPath = [&](double grow) {
        cairo_new_path(cr);
        cairo_move_to(cr, left - grow, bottom + grow);
        cairo_line_to(cr, left - grow, top + 14);
        const int humps = 8;
        for (int i = 0; i < humps; ++i) {
            const double x0 = left + (right - left) * i / humps, x1 = left + (right - left) * (i + 1) / humps;
            const double lift = (i % 2 ? 3 : 6) + grow;
            cairo_curve_to(cr, x0, top - lift, x1, top - lift, x1, top + 3 - grow);
        }
        cairo_line_to(cr, right + grow, top + 14);
        cairo_line_to(cr, right + grow, bottom + grow);
        cairo_close_path(cr);
    };
    // A soft halo first, then the body.
    for (int i = 2; i >= 1; --i) {
        bankPath(i * 1.5);
        colour(cr, 0x3A2A60, 0.12);
        cairo_fill(cr);
    }
    bankPath(0);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, top - 10, 0, bottom);
    stop(body, 0, 0x34265E);
    stop(body, 0.5, 0x271C4A);
    stop(body, 1, 0x1E1640);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    colour(cr, 0xE8DCFF, 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // A few faint stars in it.
    uint32_t seed = 0x9E3779B9u;
    for (int i = 0; i < 14; ++i) {
        nextSeed(seed);
        const double x = left + 10 + (seed >> 8) % static_cast<uint32_t>(right - left - 20);
        nextSeed(seed);
        const double y = top + 6 + (seed >> 8) % 52;
        sparkle(cr, x, y, 1.2 + (seed >> 12) % 2, 0.35);
    }
}

void paintBackground(cairo_t* cr) {
    cairo_scale(cr, 1024.0 / 640.0, 512.0 / 480.0);

    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
    // By screen row: pale to y 276, then falling into night by y 318, above the keyboard (its rows on
    // one ground, so that the highlighted key stands out from every neighbour alike) and the white
    // outlined lines of the option and titles pages (their thin glyph strokes read only on a dark
    // ground); the last list rows and keys there are dark letters, which the bitmap font's pale rims
    // carry on any ground.
    stop(sky, 0.0, 0xC9B6E8);
    stop(sky, 70 / 480.0, 0xE6DAF2);
    stop(sky, 110 / 480.0, 0xCCBEE2);
    stop(sky, 250 / 480.0, 0xC8BAE0);
    stop(sky, 276 / 480.0, 0xB4A6D4);
    stop(sky, 292 / 480.0, 0x8474B0);
    stop(sky, 306 / 480.0, 0x54468A);
    stop(sky, 318 / 480.0, 0x3A2C64);
    stop(sky, 400 / 480.0, 0x30245A);
    stop(sky, 1.0, 0x261C4C);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // A crescent moon in the upper right, the only strong shape, away from every text column.
    glow(cr, 585, 62, 70, 0xFFF6D8, 0.55);
    cairo_save(cr);
    cairo_arc(cr, 585, 62, 30, 0, 2 * pi);
    cairo_arc_negative(cr, 598, 54, 27, 2 * pi, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    colour(cr, 0xFFF8E4);
    cairo_fill(cr);
    cairo_restore(cr);

    // Sparkles scattered by a fixed sequence, brighter near the top.
    uint32_t seed = 0x2545F491u;
    for (int i = 0; i < 70; ++i) {
        nextSeed(seed);
        const double x = (seed >> 8) % 640;
        nextSeed(seed);
        const double y = (seed >> 8) % 480;
        nextSeed(seed);
        const double r = 1.5 + (seed >> 8) % 5;
        sparkle(cr, x, y, r, 0.85 - 0.6 * y / 480.0);
    }

    // Light clouds in the corners of the foot, under the frame-rate text.
    cloud(cr, -60, 478, 160, 0.7);
    cloud(cr, 540, 478, 160, 0.7);
    duskBank(cr);

    // A broom's trail of light across the top, under the heading.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 4; ++i) {
        colour(cr, 0xFFFFFF, 0.5 - i * 0.1);
        cairo_set_line_width(cr, 4.0 - i);
        cairo_move_to(cr, 40, 96 + i * 3);
        cairo_curve_to(cr, 200, 60 + i * 4, 420, 120 - i * 2, 600, 84 + i * 3);
        cairo_stroke(cr);
    }

    // A double frame in deep violet ink.
    colour(cr, 0x4A3060, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_rectangle(cr, 8, 8, 624, 464);
    cairo_stroke(cr);
    colour(cr, 0x4A3060, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 14, 14, 612, 452);
    cairo_stroke(cr);
    for (double cx : {14.0, 626.0})
        for (double cy : {14.0, 466.0}) {
            colour(cr, 0x4A3060, 0.8);
            cairo_arc(cr, cx, cy, 4, 0, 2 * pi);
            cairo_fill(cr);
        }
}
} // namespace

QS_PICTURE("t04", 1024, 512, paintBackground);
