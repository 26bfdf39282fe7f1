// The records viewer's backdrop t04: a pale page of ruled lines under a starry band, light enough for
// the viewer's dark text. Drawn over the whole 640 x 480 screen with the texture added to black, so
// it carries its own colours and is opaque.
#include <cmath>

#include "Kit.h"
#include "Picture.h"

namespace {
using namespace texpaint::kit;

void paintHistory(cairo_t* cr) {
    // 512 x 512 stretched to 640 x 480: screen y = v * 480, so a screen row at y is texel y * 512 / 480.
    const double sy = 512.0 / 480.0, sx = 512.0 / 640.0;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 512);
    stop(sky, 0.0, 0xf4e8ff);
    stop(sky, 0.45, 0xfdf8ee);
    stop(sky, 1.0, 0xf0e4f4);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // The heading band behind "History".
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 20 * sy, 0, 80 * sy);
    stop(band, 0, 0xe0c8f0, 0.0);
    stop(band, 0.5, 0xe0c8f0, 0.8);
    stop(band, 1, 0xe0c8f0, 0.0);
    cairo_set_source(cr, band);
    cairo_rectangle(cr, 0, 20 * sy, 512, 60 * sy);
    cairo_fill(cr);
    cairo_pattern_destroy(band);

    // Ruled lines under the ten list rows (rows at y = 30k + 120, 20 high).
    colour(cr, 0xb8a0c8, 0.55);
    cairo_set_line_width(cr, 1.0);
    for (int k = 0; k <= 10; ++k) {
        const double y = (30 * k + 115) * sy + 0.5;
        cairo_move_to(cr, 16 * sx, y);
        cairo_line_to(cr, 624 * sx, y);
        cairo_stroke(cr);
    }
    // A margin line, as in a notebook.
    colour(cr, 0xe09cb8, 0.6);
    cairo_move_to(cr, 18 * sx + 0.5, 84 * sy);
    cairo_line_to(cr, 18 * sx + 0.5, 420 * sy);
    cairo_stroke(cr);

    // Faint stars in the band and the corners.
    const struct { double x, y, r; } stars[] = {
        {60, 40, 7}, {120, 62, 4}, {430, 36, 6}, {480, 66, 4}, {30, 470, 5}, {490, 480, 7}, {300, 24, 3},
    };
    for (const auto& s : stars) {
        starPath(cr, s.x, s.y * sy, s.r, s.r * 0.45, 5);
        colour(cr, 0xfff0a0, 0.9);
        cairo_fill_preserve(cr);
        colour(cr, 0xc0a040, 0.7);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // A dusky strip behind the help lines at the bottom, so the white glyph text reads.
    cairo_pattern_t* foot = cairo_pattern_create_linear(0, 410 * sy, 0, 480 * sy);
    stop(foot, 0, 0x806090, 0.0);
    stop(foot, 0.4, 0x806090, 0.45);
    stop(foot, 1, 0x604070, 0.6);
    cairo_set_source(cr, foot);
    cairo_rectangle(cr, 0, 410 * sy, 512, 512 - 410 * sy);
    cairo_fill(cr);
    cairo_pattern_destroy(foot);
}
} // namespace

QS_PICTURE("t04", 512, 512, paintHistory);
