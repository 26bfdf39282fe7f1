// The witch and what she throws: her sprite sheet, her shots and her bombs.
#include "Kit.h"
#include "Picture.h"

using namespace texpaint;
using namespace texpaint::kit;

namespace {

constexpr uint32_t cloakLight = 0x7A4AD8, cloakDark = 0x3A1E78;
constexpr uint32_t hatLight = 0x4050B8, hatDark = 0x1A2058;
constexpr uint32_t hairLight = 0xFFE890, hairDark = 0xE0A030;
constexpr uint32_t gold = 0xFFD040;

// The witch seen from behind, flying up the screen, centred on the cell; her body sits 12 pixels
// above the centre because the game draws her 12 pixels below her hit point.
void witch(cairo_t* cr, int pose, int frame) {
    const double sway = (frame == 1 || frame == 3) ? 1.0 : (frame == 2 ? 2.0 : 0.0);
    cairo_save(cr);
    if (pose == 1) cairo_rotate(cr, -0.22);
    if (pose == 2) cairo_rotate(cr, 0.22);

    // Trail of the broom: a few stars that move with the frame.
    for (int i = 0; i < 3; ++i) {
        const double y = 26 + ((i * 5 + frame * 2) % 8);
        const double x = (i - 1) * 5.0 + ((frame + i) % 2 ? 1.5 : -1.5);
        twinkle(cr, x, y, 3.0 - i * 0.5, 0xFFF0A0, 0.9);
    }
    // Broom: stick and bristles.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 0, -30);
    cairo_line_to(cr, 0, 14);
    colour(cr, 0x201830);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke_preserve(cr);
    colour(cr, 0xB07038);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, -3, 11);
    cairo_curve_to(cr, -9, 18, -8 - sway, 26, -6 - sway, 29);
    cairo_line_to(cr, 6 + sway, 29);
    cairo_curve_to(cr, 8 + sway, 26, 9, 18, 3, 11);
    cairo_close_path(cr);
    inked(cr, 11, 29, 0xF0D070, 0xB08030, 1.2);
    colour(cr, 0xC04040);
    cairo_rectangle(cr, -3.5, 10, 7, 2.5);
    cairo_fill(cr);

    // Cloak, its hem fluttering.
    cairo_move_to(cr, -7, -13);
    cairo_line_to(cr, 7, -13);
    cairo_curve_to(cr, 11, -6, 13, 0, 13 + sway, 6);
    cairo_line_to(cr, 7, 3 + sway);
    cairo_line_to(cr, 3, 7);
    cairo_line_to(cr, -3, 7 - sway);
    cairo_line_to(cr, -7, 3);
    cairo_line_to(cr, -13 - sway * 0.5, 6);
    cairo_curve_to(cr, -13, 0, -11, -6, -7, -13);
    cairo_close_path(cr);
    inked(cr, -13, 8, cloakLight, cloakDark, 1.4);

    // Pigtails flowing back in the wind.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 5, -18);
        cairo_curve_to(cr, side * (10 + sway), -12, side * 8, -6, side * (10 + sway), 0);
        cairo_curve_to(cr, side * 6, -5, side * 5, -10, side * 2, -15);
        cairo_close_path(cr);
        inked(cr, -18, 0, hairLight, hairDark, 1.1);
    }
    // Back of the head.
    ball(cr, 0, -17, 6.5, hairLight, hairDark, 1.3);

    if (pose == 3) { // both arms up, a star wand raised
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 6, -11);
            cairo_line_to(cr, side * 13, -22);
            colour(cr, 0x201830);
            cairo_set_line_width(cr, 4);
            cairo_stroke_preserve(cr);
            colour(cr, cloakLight);
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
        }
        glow(cr, 14, -25, 9, 0xFFF6C0, 0.9);
        star(cr, 14, -25, 5.5, gold, 1.0, frame * 0.3, 0.9);
    }
    // Hat: brim, band and cone bent back by the wind.
    cairo_save(cr);
    cairo_translate(cr, 0, -21);
    cairo_scale(cr, 1.0, 0.42);
    cairo_arc(cr, 0, 0, 13, 0, 2 * pi);
    cairo_restore(cr);
    inked(cr, -27, -16, hatLight, hatDark, 1.3);
    cairo_move_to(cr, -7, -21);
    cairo_curve_to(cr, -5, -26, -2, -30, 1 + sway, -32);
    cairo_curve_to(cr, 3, -29, 6, -25, 7, -21);
    cairo_close_path(cr);
    inked(cr, -32, -21, hatLight, hatDark, 1.3);
    cairo_move_to(cr, -6.5, -22.5);
    cairo_line_to(cr, 6.5, -22.5);
    colour(cr, gold);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// mychr00: rows still, left, right, bombing; four animation columns of 64 x 64.
void paintWitchSheet(cairo_t* cr) {
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            inCell(cr, col * 64, row * 64, 64, 64, [&] {
                if (row == 3) { // the bombing pose stands in a ring of light
                    glow(cr, 0, -12, 30, 0xFFF0C0, 0.45);
                    cairo_arc(cr, 0, -12, 24 + col, 0, 2 * pi);
                    colour(cr, 0xFFF4D0, 0.8);
                    cairo_set_line_width(cr, 1.5);
                    cairo_stroke(cr);
                }
                witch(cr, row, col);
            });
}
QS_PICTURE("mychr00", 256, 256, paintWitchSheet);

// myblt: 512 x 512, cells of 64.
void paintShots(cairo_t* cr) {
    // Kind 0, the normal shot (two pictures, column 0 rows 0 and 1). The game adds a dark blue to
    // the texels, so the bolt is painted pale.
    for (int i = 0; i < 2; ++i)
        inCell(cr, 0, i * 64, 64, 64, [&] {
            glow(cr, 0, 0, 22, 0x90B0FF, 0.7);
            cairo_save(cr);
            cairo_scale(cr, 0.45, 1.0);
            glow(cr, 0, 0, 30, 0xE0ECFF, 1.0, 0.35);
            cairo_restore(cr);
            star(cr, 0, -6 + i * 4, 9, 0xFFFFFF, 1.0, i * 0.6);
        });
    // Kind 5, the lightning beam (column 1, rows 0-1): a vertical column of light.
    inCell(cr, 64, 0, 64, 128, [&] {
        cairo_pattern_t* p = cairo_pattern_create_linear(-32, 0, 32, 0);
        stop(p, 0, 0x6080FF, 0);
        stop(p, 0.3, 0x8090FF, 0.6);
        stop(p, 0.5, 0xFFFFFF, 1);
        stop(p, 0.7, 0x8090FF, 0.6);
        stop(p, 1, 0x6080FF, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        for (int i = 0; i < 6; ++i) twinkle(cr, (i % 2 ? 7 : -7), -56 + i * 22, 5, 0xFFFFFF, 0.9);
    });
    // Kinds 3 and 4, the wind fans (columns 0 and 1, rows 6 and 7): crescents of green wind.
    for (int kind = 0; kind < 2; ++kind)
        for (int i = 0; i < 2; ++i)
            inCell(cr, kind * 64, 384 + i * 64, 64, 64, [&] {
                glow(cr, 0, 0, 26, 0x60FF90, 0.45);
                const double flip = kind ? -1.0 : 1.0;
                cairo_save(cr);
                cairo_scale(cr, flip, 1.0);
                cairo_rotate(cr, i * 0.5);
                cairo_move_to(cr, -18, 8);
                cairo_curve_to(cr, -12, -22, 16, -22, 20, 2);
                cairo_curve_to(cr, 10, -10, -6, -8, -18, 8);
                cairo_close_path(cr);
                inked(cr, -20, 10, 0xE8FFE8, 0x40D070, 1.5, 0x105030);
                cairo_restore(cr);
            });
    // Kind 1, the fire shot: a 6 x 6 animation from (0.25, 0.25), a fireball that pulses and turns.
    for (int c = 0; c < 36; ++c)
        inCell(cr, 128 + (c % 6) * 64, 128 + (c / 6) * 64, 64, 64, [&] {
            const double t = c / 36.0;
            const double pulse = 1.0 + 0.12 * std::sin(t * 12 * pi);
            glow(cr, 0, 2, 30 * pulse, 0xFF6010, 0.75);
            cairo_save(cr);
            cairo_rotate(cr, t * 2 * pi);
            for (int k = 0; k < 5; ++k) {
                const double a = k * 2 * pi / 5;
                glow(cr, 13 * std::cos(a), 13 * std::sin(a), 10 * pulse, 0xFFB030, 0.8);
            }
            cairo_restore(cr);
            glow(cr, 0, 0, 14 * pulse, 0xFFFFC0, 1.0, 0.3);
        });
}
QS_PICTURE("myblt", 512, 512, paintShots);

// bmb00: the gust (left half of the top half) and the bomb's magic circle (right half). The bomb
// is drawn with a white vertex colour, which the combiner adds, so only its alpha matters.
void paintBombs(cairo_t* cr) {
    inCell(cr, 0, 0, 128, 128, [&] {
        glow(cr, 0, 0, 60, 0x80FFB0, 0.35);
        for (int k = 0; k < 3; ++k) {
            cairo_save(cr);
            cairo_rotate(cr, k * 2 * pi / 3);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 30, -10, 40, 20, 20, 44);
            cairo_curve_to(cr, 26, 18, 18, 4, 0, 0);
            cairo_close_path(cr);
            inked(cr, -10, 44, 0xF0FFF0, 0x50E080, 2.0, 0x106040);
            cairo_restore(cr);
        }
        glow(cr, 0, 0, 16, 0xFFFFFF, 0.9);
    });
    inCell(cr, 128, 0, 128, 128, [&] {
        colour(cr, 0xFFFFFF);
        glow(cr, 0, 0, 62, 0xFFFFFF, 0.5, 0.2);
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, 0, 0, 58, 0, 2 * pi);
        colour(cr, 0xFFFFFF, 1.0);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, 0, 0, 50, 0, 2 * pi);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 2.5);
        starPath(cr, 0, 0, 50, 19, 5);
        cairo_stroke(cr);
        for (int k = 0; k < 12; ++k) {
            const double a = k * pi / 6;
            cairo_arc(cr, 54 * std::cos(a), 54 * std::sin(a), 2.5, 0, 2 * pi);
            cairo_fill(cr);
        }
    });
}
QS_PICTURE("bmb00", 256, 256, paintBombs);

} // namespace
