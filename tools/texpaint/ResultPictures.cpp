// t04: the pale night-sky paper behind the result, option and records screens. Their texts are dark,
// so the middle stays light; the sky darkens only at the edges. Painted in screen units (640 x 480).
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

void paintBackground(cairo_t* cr) {
    cairo_scale(cr, 1024.0 / 640.0, 512.0 / 480.0);

    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
    stop(sky, 0.0, 0xC9B6E8);
    stop(sky, 0.35, 0xF4E6F4);
    stop(sky, 0.7, 0xFCEFF2);
    stop(sky, 1.0, 0xF1CFE0);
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
        seed = seed * 1103515245u + 12345u;
        const double x = (seed >> 8) % 640;
        seed = seed * 1103515245u + 12345u;
        const double y = (seed >> 8) % 480;
        seed = seed * 1103515245u + 12345u;
        const double r = 1.5 + (seed >> 8) % 5;
        sparkle(cr, x, y, r, 0.85 - 0.6 * y / 480.0);
    }

    // Clouds along the foot and a soft veil across the middle, where the keyboard and lines sit.
    cloud(cr, -40, 470, 260, 0.75);
    cloud(cr, 240, 485, 240, 0.7);
    cloud(cr, 470, 465, 230, 0.75);
    cairo_pattern_t* veil = cairo_pattern_create_linear(0, 80, 0, 400);
    stop(veil, 0, 0xFFFFFF, 0);
    stop(veil, 0.5, 0xFFFFFF, 0.35);
    stop(veil, 1, 0xFFFFFF, 0);
    cairo_set_source(cr, veil);
    cairo_rectangle(cr, 0, 80, 640, 320);
    cairo_fill(cr);
    cairo_pattern_destroy(veil);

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
