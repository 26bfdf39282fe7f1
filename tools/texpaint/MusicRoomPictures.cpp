// The music room's backdrop t07, drawn over the right-hand 480 x 480 square of the screen with the
// texture added to black: an evening sky with a staff of music drifting across and notes. The list's
// white titles stand on a night-dark panel and the help lines on a dusky foot; the top stays pale for
// the dark heading.
#include <cmath>
#include <utility>

#include "Kit.h"
#include "Picture.h"

namespace {
using namespace texpaint::kit;

void note(cairo_t* cr, double x, double y, double size, double alpha) {
    colour(cr, 0xfff0ff, alpha);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1.0, 0.72);
    cairo_arc(cr, 0, 0, size, 0, 2 * pi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, size * 0.28);
    cairo_move_to(cr, x + size * 0.9, y - size * 0.2);
    cairo_line_to(cr, x + size * 0.9, y - size * 3.6);
    cairo_curve_to(cr, x + size * 1.6, y - size * 3.0, x + size * 2.2, y - size * 2.6, x + size * 1.9, y - size * 1.6);
    cairo_stroke(cr);
}

void paintMusicRoom(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 512);
    stop(sky, 0.0, 0xe8dcff);
    stop(sky, 0.18, 0xc8b0e8);
    stop(sky, 0.6, 0x8a64b0);
    stop(sky, 1.0, 0x4a3070);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // A five-line staff sweeping from the lower left to the upper right.
    cairo_set_line_width(cr, 1.6);
    for (int line = 0; line < 5; ++line) {
        const double d = line * 9.0;
        colour(cr, 0xe8d8ff, 0.5);
        cairo_move_to(cr, -10, 430 + d);
        cairo_curve_to(cr, 150, 300 + d, 300, 420 + d, 530, 180 + d);
        cairo_stroke(cr);
    }
    const struct { double x, y, s; } notes[] = {{90, 372, 7}, {170, 346, 6}, {262, 360, 8}, {352, 318, 6}, {430, 262, 7}};
    for (const auto& n : notes) note(cr, n.x, n.y, n.s, 0.7);

    // A low moon and a few stars.
    glow(cr, 420, 90, 70, 0xfff4d0, 0.8, 0.4);
    const struct { double x, y, r; } stars[] = {{300, 50, 6}, {350, 140, 4}, {470, 200, 5}, {240, 110, 3}, {480, 30, 4}};
    for (const auto& s : stars) star(cr, s.x, s.y, s.r, 0xfff0a0, 0.9);

    // The panel behind the list (screen x 160 to 340, y 82 to 422): night-dark where the titles end
    // (by screen x 250), since their thin white glyph strokes read only on a dark ground, then fading
    // out to the right over the staff; soft above the first title that reaches it and below the last.
    cairo_pattern_t* panel = cairo_pattern_create_linear(0, 0, 192, 0);
    stop(panel, 0, 0x05030A, 1.0);
    stop(panel, 0.56, 0x05030A, 1.0);
    stop(panel, 1, 0x05030A, 0.0);
    cairo_pattern_t* height = cairo_pattern_create_linear(0, 88, 0, 450);
    stop(height, 0, 0x000000, 0.0);
    stop(height, 0.18, 0x000000, 1.0);
    stop(height, 0.95, 0x000000, 1.0);
    stop(height, 1, 0x000000, 0.0);
    cairo_set_source(cr, panel);
    cairo_mask(cr, height);
    cairo_pattern_destroy(height);
    cairo_pattern_destroy(panel);

    // Darker at the foot, behind the help lines.
    cairo_pattern_t* foot = cairo_pattern_create_linear(0, 440, 0, 512);
    stop(foot, 0, 0x2a1840, 0.0);
    stop(foot, 0.3, 0x2a1840, 0.6);
    stop(foot, 1, 0x2a1840, 0.8);
    cairo_set_source(cr, foot);
    cairo_rectangle(cr, 0, 440, 512, 72);
    cairo_fill(cr);
    cairo_pattern_destroy(foot);

    // A pale cloud in the lower right corner, clear of the help lines, for the dark frame-rate text
    // (screen 568 to 640 x 456 to 480).
    for (const auto& c : {std::pair{500.0, 500.0}, std::pair{462.0, 512.0}, std::pair{520.0, 470.0}})
        glow(cr, c.first, c.second, 58, 0xf0e8ff, 0.95, 0.55);
}
} // namespace

QS_PICTURE("t07", 512, 512, paintMusicRoom);
