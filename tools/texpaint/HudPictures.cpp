// The in-play display: the panel sheet t00 (panels, portraits, weapon pictures, icons), the digit
// glyphs t05 and the result sheet sch0.
#include "Kit.h"
#include "Picture.h"

using namespace texpaint;
using namespace texpaint::kit;

namespace {

constexpr uint32_t night = 0x1C1840, nightDeep = 0x0C0A24, frameGold = 0xE8C060, frameDark = 0x6A4A20;

void framedWindow(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_rectangle(cr, x0 - 3, y0 - 3, x1 - x0 + 6, y1 - y0 + 6);
    colour(cr, frameDark);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_rectangle(cr, x0 - 3, y0 - 3, x1 - x0 + 6, y1 - y0 + 6);
    colour(cr, frameGold);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double cx : {x0 - 3, x1 + 3})
        for (double cy : {y0 - 3, y1 + 3}) star(cr, cx, cy, 6, frameGold, 1.0, 0, 1.0);
}

void nightSky(cairo_t* cr, double x0, double y0, double w, double h, unsigned seed) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y0 + h);
    stop(p, 0, night);
    stop(p, 1, nightDeep);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    uint32_t s = seed;
    for (int i = 0; i < static_cast<int>(w * h / 500); ++i) {
        nextSeed(s);
        const double x = x0 + (s >> 8) % static_cast<unsigned>(w);
        nextSeed(s);
        const double y = y0 + (s >> 8) % static_cast<unsigned>(h);
        nextSeed(s);
        const double r = 0.6 + ((s >> 8) % 100) / 80.0;
        colour(cr, 0xFFF8E0, 0.35 + r / 4);
        cairo_arc(cr, x, y, r, 0, 2 * pi);
        cairo_fill(cr);
    }
}

// The witch's face, front view, in a 128 x 128 cell (origin at its centre); state 0 calm,
// 1 grazing (a cheeky wink), 2 hit, 3 casting a bomb.
void portrait(cairo_t* cr, int state) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (state == 3) glow(cr, 0, 8, 62, 0xFFF0B0, 0.7);
    // Hair behind the face.
    cairo_move_to(cr, -34, -8);
    cairo_curve_to(cr, -48, 24, -40, 52, -24, 62);
    cairo_line_to(cr, 24, 62);
    cairo_curve_to(cr, 40, 52, 48, 24, 34, -8);
    cairo_close_path(cr);
    inked(cr, -8, 62, 0xFFE890, 0xE0A030, 2);
    // Collar and cloak.
    cairo_move_to(cr, -40, 64);
    cairo_curve_to(cr, -30, 44, 30, 44, 40, 64);
    cairo_close_path(cr);
    inked(cr, 44, 64, 0x7A4AD8, 0x3A1E78, 2);
    // Face.
    cairo_save(cr);
    cairo_translate(cr, 0, 14);
    cairo_scale(cr, 1.0, 1.08);
    cairo_arc(cr, 0, 0, 28, 0, 2 * pi);
    cairo_restore(cr);
    inked(cr, -16, 44, 0xFFF0E4, 0xF8D0C0, 2);
    // Cheeks.
    for (int side = -1; side <= 1; side += 2) glow(cr, side * 16, 26, 7, 0xFF8090, state == 2 ? 0.2 : 0.5);
    // Eyes.
    for (int side = -1; side <= 1; side += 2) {
        const double ex = side * 11, ey = 14;
        const bool closed = state == 2 || (state == 1 && side == 1);
        if (closed) {
            if (state == 2) { // squeezed shut: > <
                cairo_move_to(cr, ex - 5 * side, ey - 4);
                cairo_line_to(cr, ex + 4 * side, ey);
                cairo_line_to(cr, ex - 5 * side, ey + 4);
            } else {
                cairo_move_to(cr, ex - 6, ey);
                cairo_curve_to(cr, ex - 3, ey + 4, ex + 3, ey + 4, ex + 6, ey);
            }
            colour(cr, 0x302040);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
        } else {
            cairo_save(cr);
            cairo_translate(cr, ex, ey);
            cairo_scale(cr, 0.8, 1.0);
            cairo_arc(cr, 0, 0, 7, 0, 2 * pi);
            cairo_restore(cr);
            colour(cr, state == 3 ? 0xC07010 : 0x6040C0);
            cairo_fill_preserve(cr);
            colour(cr, 0x201830);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            colour(cr, 0xFFFFFF);
            cairo_arc(cr, ex - 2, ey - 3, 2.2, 0, 2 * pi);
            cairo_fill(cr);
        }
    }
    // Mouth.
    colour(cr, 0x802030);
    cairo_set_line_width(cr, 1.8);
    if (state == 2) {
        cairo_arc(cr, 0, 33, 4, pi, 2 * pi);
        cairo_stroke(cr);
        colour(cr, 0x80C0FF);
        cairo_move_to(cr, -18, 20);
        cairo_curve_to(cr, -21, 26, -16, 28, -15, 24);
        cairo_fill(cr);
    } else if (state == 3) {
        cairo_arc(cr, 0, 30, 5, 0, pi);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else {
        cairo_arc(cr, 0, 29, 5, 0.2 * pi, 0.8 * pi);
        cairo_stroke(cr);
    }
    // Fringe.
    cairo_move_to(cr, -30, 4);
    cairo_curve_to(cr, -24, -6, -14, -10, -6, -10);
    cairo_line_to(cr, -2, 2);
    cairo_line_to(cr, 2, -10);
    cairo_curve_to(cr, 14, -10, 26, -6, 30, 4);
    cairo_curve_to(cr, 26, -16, -26, -16, -30, 4);
    cairo_close_path(cr);
    inked(cr, -16, 4, 0xFFE890, 0xE0A030, 2);
    // Hat: brim and cone, bent over in the wind.
    cairo_save(cr);
    cairo_translate(cr, 0, -12);
    cairo_scale(cr, 1.0, 0.3);
    cairo_arc(cr, 0, 0, 52, 0, 2 * pi);
    cairo_restore(cr);
    inked(cr, -28, 4, 0x4050B8, 0x1A2058, 2);
    cairo_move_to(cr, -26, -14);
    cairo_curve_to(cr, -20, -40, -4, -58, 24, -60);
    cairo_curve_to(cr, 12, -50, 20, -30, 26, -14);
    cairo_close_path(cr);
    inked(cr, -60, -14, 0x5060D0, 0x1A2058, 2);
    cairo_move_to(cr, -25, -17);
    cairo_curve_to(cr, -8, -22, 10, -22, 25, -17);
    colour(cr, 0xFFD040);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    star(cr, 6, -34, 7, 0xFFD040, 1.0, 0.2, 1.2);
    if (state == 1) twinkle(cr, 40, -10, 10, 0xFFFFFF);
    if (state == 3)
        for (int k = 0; k < 4; ++k) twinkle(cr, -44 + k * 28, -50 + (k % 2) * 10, 7, 0xFFF8C0);
}

void fireIcon(cairo_t* cr, double s) {
    ball(cr, 0, 0, 28 * s, 0xFFC080, 0xB03010, 2 * s);
    cairo_move_to(cr, 0, -20 * s);
    cairo_curve_to(cr, 14 * s, -6 * s, 16 * s, 8 * s, 0, 18 * s);
    cairo_curve_to(cr, -16 * s, 8 * s, -12 * s, -4 * s, -4 * s, -10 * s);
    cairo_curve_to(cr, -2 * s, -2 * s, 2 * s, -4 * s, 0, -20 * s);
    cairo_close_path(cr);
    inked(cr, -20 * s, 18 * s, 0xFFF080, 0xFF6010, 1.5 * s);
}
void windIcon(cairo_t* cr, double s) {
    ball(cr, 0, 0, 28 * s, 0xB0FFC0, 0x208050, 2 * s);
    for (int k = 0; k < 3; ++k) {
        const double y = (-10 + k * 10) * s;
        cairo_move_to(cr, -18 * s, y);
        cairo_curve_to(cr, -4 * s, y - 6 * s, 10 * s, y + 6 * s, 16 * s, y - 4 * s);
        colour(cr, 0xF0FFF0);
        cairo_set_line_width(cr, 3.5 * s);
        cairo_stroke(cr);
    }
}
void lightningIcon(cairo_t* cr, double s) {
    ball(cr, 0, 0, 28 * s, 0xFFF8A0, 0xB09010, 2 * s);
    cairo_move_to(cr, 4 * s, -22 * s);
    cairo_line_to(cr, -10 * s, 2 * s);
    cairo_line_to(cr, 0, 2 * s);
    cairo_line_to(cr, -6 * s, 22 * s);
    cairo_line_to(cr, 12 * s, -4 * s);
    cairo_line_to(cr, 2 * s, -4 * s);
    cairo_close_path(cr);
    inked(cr, -22 * s, 22 * s, 0xFFFFFF, 0xA0C0FF, 1.5 * s, 0x302060);
}

void paintInfoSheet(cairo_t* cr) {
    // Left strip: a thin night column with a gold rule.
    nightSky(cr, 0, 0, 20, 480, 7);
    colour(cr, frameGold);
    cairo_rectangle(cr, 16, 0, 2, 480);
    cairo_fill(cr);
    for (int y = 40; y < 480; y += 80) star(cr, 8, y, 5, frameGold, 0.9);

    // Right panel (texels 20-250 show at screen 410-640): windows are left clear for the portrait
    // (screen 435-618 x 46-228) and for the gauge picture (429-626 x 230-396) drawn beneath it.
    cairo_save(cr);
    cairo_rectangle(cr, 20, 0, 230, 480);
    cairo_clip(cr);
    nightSky(cr, 20, 0, 230, 480, 11);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 45, 46, 183, 182);
    cairo_rectangle(cr, 39, 230, 197, 166);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    framedWindow(cr, 45, 46, 228, 228);
    framedWindow(cr, 39, 232, 236, 396);
    colour(cr, frameGold);
    cairo_rectangle(cr, 22, 0, 2, 480);
    cairo_fill(cr);
    label(cr, "TIME", 44, 28, 13, 0xFFE8A0, 0x201030, 3);
    label(cr, "LIFE", 44, 412, 12, 0xFFB0C0, 0x201030, 3);
    label(cr, "BOMB", 44, 446, 12, 0xB0E0FF, 0x201030, 3);
    // A pale plate in the lower right corner for the frame rate, printed there in dark grey (screen
    // 568 to 640 x 456 to 480), below the row of bomb icons.
    cairo_rectangle(cr, 178, 460, 70, 19);
    colour(cr, 0xF4ECD8);
    cairo_fill_preserve(cr);
    colour(cr, frameGold);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);

    // Gauge picture (texels 250-446 x 0-166, shown at screen 429-626 x 230-396): the icon groove,
    // the rate trough (screen y 298-325) and the magic trough (y 350-387), bars at x 450-605.
    cairo_save(cr);
    cairo_rectangle(cr, 250, 0, 196, 166);
    cairo_clip(cr);
    cairo_translate(cr, 250 - 429, -230); // paint in screen coordinates
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 230, 0, 396);
    stop(p, 0, 0x2A2458);
    stop(p, 1, 0x14102E);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 429, 230, 197, 166);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    colour(cr, 0x0A0818, 0.8);
    cairo_rectangle(cr, 436, 238, 184, 38); // icon groove
    cairo_fill(cr);
    for (double y : {298.0, 350.0}) {
        const double h = y == 298.0 ? 27 : 37;
        colour(cr, 0x060410);
        cairo_rectangle(cr, 448, y - 2, 159, h + 4);
        cairo_fill(cr);
        colour(cr, frameGold, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_rectangle(cr, 447, y - 3, 161, h + 6);
        cairo_stroke(cr);
    }
    label(cr, "RATE", 470, 289, 10, 0xFFC0D8, 0x201030, 2.5);
    label(cr, "MAGIC", 474, 341, 10, 0xC0C0FF, 0x201030, 2.5);
    cairo_restore(cr);

    // Weapon column (u 0.875-1.0): fire, wind, lightning, 64 x 64 each.
    inCell(cr, 448, 0, 64, 64, [&] { fireIcon(cr, 1.05); });
    inCell(cr, 448, 64, 64, 64, [&] { windIcon(cr, 1.05); });
    inCell(cr, 448, 128, 64, 64, [&] { lightningIcon(cr, 1.05); });

    // Bomb icon (u 0.5-0.625, v 0.375-0.5) and life icon (u 0.625-0.75).
    inCell(cr, 256, 192, 64, 64, [&] {
        ball(cr, 0, 4, 22, 0x90C0FF, 0x2040A0, 2.5);
        star(cr, 0, 4, 12, 0xFFFFFF, 1.0, 0, 1.5);
        cairo_move_to(cr, 12, -14);
        cairo_curve_to(cr, 18, -22, 22, -24, 26, -22);
        colour(cr, 0x201830);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        twinkle(cr, 26, -22, 7, 0xFFF0A0);
    });
    inCell(cr, 320, 192, 64, 64, [&] {
        cairo_save(cr);
        cairo_translate(cr, 0, 14);
        cairo_scale(cr, 1.0, 0.35);
        cairo_arc(cr, 0, 0, 28, 0, 2 * pi);
        cairo_restore(cr);
        inked(cr, 4, 24, 0x5060D0, 0x1A2058, 2.5);
        cairo_move_to(cr, -16, 12);
        cairo_curve_to(cr, -12, -8, -2, -24, 18, -26);
        cairo_curve_to(cr, 8, -16, 12, 0, 16, 12);
        cairo_close_path(cr);
        inked(cr, -26, 12, 0x5060D0, 0x1A2058, 2.5);
        cairo_move_to(cr, -15, 9);
        cairo_curve_to(cr, -4, 6, 6, 6, 15, 9);
        colour(cr, 0xFF7090);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    });

    // Gauge indicator, a wand standing on its pivot: not ready (u 0.76-0.865) and ready
    // (u 0.885-0.99), v 0.385-0.49; the pivot is the middle of the bottom edge.
    for (int ready = 0; ready < 2; ++ready)
        inCell(cr, ready ? 453 : 389, 197, 54, 54, [&] {
            cairo_move_to(cr, 0, 27);
            cairo_line_to(cr, 0, -4);
            colour(cr, 0x201830);
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            colour(cr, 0xC08848);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            if (ready) glow(cr, 0, -10, 26, 0xFFF0A0, 0.9);
            star(cr, 0, -10, 16, ready ? 0xFFE040 : 0x8088A0, 1.0, 0, 2);
        });

    // Portraits: calm (256, 256), graze (384, 256), hit (256, 384), bomb (384, 384).
    const int cells[4][2] = {{256, 256}, {384, 256}, {256, 384}, {384, 384}};
    for (int s = 0; s < 4; ++s) inCell(cr, cells[s][0], cells[s][1], 128, 128, [&] { portrait(cr, s); });

    // The bar texel (0.03125, 0.96875): opaque black, so the bars take the vertices' colours.
    colour(cr, 0x000000);
    cairo_rectangle(cr, 0, 484, 40, 28);
    cairo_fill(cr);
}
QS_PICTURE("t00", 512, 512, paintInfoSheet);

// t05: digits in two rows of five (0.2 x 0.4 each), the point, the times sign and a blank. The
// game adds green to the texels, so the glyph body is black and the rim light.
void glyph(cairo_t* cr, const char* text, double cx, double cy, double size, double stretch) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, stretch, 1.0);
    label(cr, text, 0, 0, size, 0x000000, 0xD8FFE0, 5, "DejaVu Sans");
    cairo_restore(cr);
}
void paintDigits(cairo_t* cr) {
    const double cw = 256 * 0.2, ch = 128 * 0.4;
    for (int d = 0; d < 10; ++d) {
        const char text[2] = {static_cast<char>('0' + d), 0};
        // The glyph cell is square but is drawn 22 x 33: paint it wide so it looks upright.
        glyph(cr, text, cw * (d % 5) + cw / 2, ch * (d / 5) + ch / 2, 44, 1.35);
    }
    // Point, at u 0-0.25, v 0.8-1.0 (drawn 22 x 33): a dot low in the cell.
    cairo_save(cr);
    cairo_translate(cr, 32, 121);
    cairo_scale(cr, 2.6, 0.9);
    cairo_arc(cr, 0, 0, 5, 0, 2 * pi);
    cairo_restore(cr);
    colour(cr, 0x000000);
    cairo_fill_preserve(cr);
    colour(cr, 0xD8FFE0);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Times sign, u 0.65-0.95, v 0.8-1.0 (drawn 30 x 36).
    glyph(cr, "x", 256 * 0.8, 128 * 0.9, 30, 2.6);
}
QS_PICTURE("t05", 256, 128, paintDigits);

// sch0: a sheet of parchment; the result window shows its middle (u 0.195-0.805) over the field,
// and the stage intro folds the whole sheet into a paper dart.
void paintResultSheet(cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_radial(256, 256, 40, 256, 256, 380);
    stop(p, 0, 0xFFF8E4, 0.9);
    stop(p, 1, 0xE8D4A8, 0.92);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    for (double x : {106.0, 406.0}) {
        colour(cr, 0xB08040, 0.9);
        cairo_rectangle(cr, x - 1.5, 8, 3, 496);
        cairo_fill(cr);
        colour(cr, 0xB08040, 0.6);
        cairo_rectangle(cr, x + (x < 256 ? 5 : -6), 8, 1, 496);
        cairo_fill(cr);
    }
    for (double y : {10.0, 502.0}) {
        colour(cr, 0xB08040, 0.9);
        cairo_rectangle(cr, 106, y - 1.5, 300, 3);
        cairo_fill(cr);
        for (double x : {106.0, 406.0}) star(cr, x, y, 8, 0xD8A848, 1.0, 0, 1.0);
    }
    // Faint stars in the margins of the sheet.
    for (int i = 0; i < 10; ++i) {
        star(cr, 50, 30 + i * 50, 10, 0xD8B070, 0.5, i * 0.3);
        star(cr, 462, 55 + i * 50, 10, 0xD8B070, 0.5, i * 0.5);
    }
    // A night-dark inlay where the names of the titles won are written in white outlined glyph text
    // (screen x 120 to 234, rows from y 190 to 408 as the boss times and titles push them down). The
    // glyph letters are thin and soft, so only a ground near black lets them read; the marks left of it
    // and the points right of it stay on the parchment, and the dark bonus labels that cross it read by
    // the pale rims of the bitmap font. Texels are x 100 + 0.8 (screen x - 20), y 1.0667 screen y.
    cairo_new_path(cr);
    const double left = 177, right = 280, top = 197, bottom = 444, r = 8;
    cairo_arc(cr, left + r, top + r, r, pi, 1.5 * pi);
    cairo_arc(cr, right - r, top + r, r, 1.5 * pi, 2 * pi);
    cairo_arc(cr, right - r, bottom - r, r, 0, 0.5 * pi);
    cairo_arc(cr, left + r, bottom - r, r, 0.5 * pi, pi);
    cairo_close_path(cr);
    cairo_pattern_t* inlay = cairo_pattern_create_linear(left, 0, right, 0);
    stop(inlay, 0, 0x1C1640);
    stop(inlay, 0.05, 0x06051A);
    stop(inlay, 0.95, 0x06051A);
    stop(inlay, 1, 0x1C1640);
    cairo_set_source(cr, inlay);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(inlay);
    colour(cr, 0xB08040, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A night sky in the window: a few faint, small twinkles, too small to lie under a letter's strokes.
    uint32_t seed = 0x6D2B79F5u;
    for (int i = 0; i < 14; ++i) {
        nextSeed(seed);
        const double x = left + 8 + (seed >> 8) % static_cast<uint32_t>(right - left - 16);
        nextSeed(seed);
        const double y = top + 10 + (seed >> 8) % static_cast<uint32_t>(bottom - top - 20);
        twinkle(cr, x, y, 2.5 + (seed >> 12) % 2, 0xE8E0FF, 0.45);
    }
    // Two small stars on the frame, at its top and its foot, where no text row reaches.
    for (double y : {top, bottom}) star(cr, (left + right) / 2, y, 6, 0xD8A848, 1.0, 0, 1.0);
}
QS_PICTURE("sch0", 512, 512, paintResultSheet);

} // namespace
