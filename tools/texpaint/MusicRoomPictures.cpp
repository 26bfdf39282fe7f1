// The music room's backdrop t07, drawn over the right-hand 480 x 480 square of the screen with the
// texture added to black: a pale evening sky with a staff of music drifting across and notes.
#include <cmath>

#include "Kit.h"
#include "Picture.h"

namespace {
using namespace texpaint::kit;

void note(cairo_t* cr, double x, double y, double size, double alpha) {
    colour(cr, 0x6a3a78, alpha);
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
    stop(sky, 0.55, 0xfbeef4);
    stop(sky, 1.0, 0xf6d8c8);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // A five-line staff sweeping from the lower left to the upper right.
    cairo_set_line_width(cr, 1.6);
    for (int line = 0; line < 5; ++line) {
        const double d = line * 9.0;
        colour(cr, 0x9070a8, 0.45);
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

    // Darker at the foot, behind the help lines.
    cairo_pattern_t* foot = cairo_pattern_create_linear(0, 420, 0, 512);
    stop(foot, 0, 0x705080, 0.0);
    stop(foot, 1, 0x705080, 0.55);
    cairo_set_source(cr, foot);
    cairo_rectangle(cr, 0, 420, 512, 92);
    cairo_fill(cr);
    cairo_pattern_destroy(foot);
}
} // namespace

QS_PICTURE("t07", 512, 512, paintMusicRoom);
