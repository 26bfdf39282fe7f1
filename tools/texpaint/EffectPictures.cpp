// Effect sheets ef00 to ef06: bursts, explosions, bolts, spinning circles, flames, sparkles and
// score figures. Most are tinted by a vertex colour that the combiner adds, so their texels are
// dark and their shapes live in alpha.
#include "Kit.h"
#include "Picture.h"

using namespace texpaint;
using namespace texpaint::kit;

namespace {

// Paints a soft band that peaks at radius r and fades to nothing width texels either side, so the
// band is 2 * width across: ring(52, 10) covers 42 to 62. The whole disc is filled, but inside the
// inner circle the gradient keeps its first stop, alpha 0, and leaves earlier paint showing. Keep
// width no larger than r, or the inner radius turns negative.
void ring(cairo_t* cr, double r, double width, uint32_t rgb, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, r - width, 0, 0, r + width);
    stop(p, 0, rgb, 0);
    stop(p, 0.5, rgb, alpha);
    stop(p, 1, rgb, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, r + width, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// ef00: burst pieces.
void paintBursts(cairo_t* cr) {
    inCell(cr, 128, 0, 128, 128, [&] { ring(cr, 52, 10, 0x404040, 1.0); });
    inCell(cr, 0, 0, 128, 128, [&] {
        glow(cr, 0, 0, 62, 0x303030, 1.0, 0.25);
        glow(cr, 0, 0, 30, 0x707070, 1.0, 0.2);
    });
    inCell(cr, 0, 128, 128, 128, [&] {
        // Six glows overlap on a circle of radius 22 and reach 22 + 34 = 56, inside the cell's
        // half width of 64.
        for (int k = 0; k < 6; ++k) {
            const double a = k * pi / 3;
            glow(cr, 22 * std::cos(a), 22 * std::sin(a), 34, 0x282828, 0.6);
        }
    });
    inCell(cr, 128, 128, 64, 64, [&] { twinkle(cr, 0, 0, 30, 0x505050); });
    inCell(cr, 192, 128, 64, 64, [&] { glow(cr, 0, 0, 28, 0x505050, 1.0, 0.3); });
}
QS_PICTURE("ef00", 256, 256, paintBursts);

// ef01: a 16-step explosion in a 4 x 4 grid, read row by row.
void paintExplosion(cairo_t* cr) {
    for (int i = 0; i < 16; ++i)
        inCell(cr, (i % 4) * 64, (i / 4) * 64, 64, 64, [&] {
            // Dividing by 15 rather than 16 makes the last step land on exactly 1.
            const double t = i / 15.0;
            // The square root makes the blast grow fast, then slow: step 4 has t = 0.27 and r =
            // 20.3, already past half of the way from 10 to 30. The last glow, r + 2 = 32, just
            // fills the half cell.
            const double r = 10 + 20 * std::sqrt(t);
            const uint32_t hot = mix(0xFFF0A0, 0xFF5010, t);
            glow(cr, 0, 0, r + 2, hot, 1.0 - 0.5 * t, 0.3 * (1 - t));
            // The shock ring first appears at step 5 (t = 0.33) with alpha 0.7 and thins to 0.3 by
            // the end.
            if (t > 0.3) ring(cr, r * 0.9, 4 + 4 * t, mix(0xFFB040, 0x602010, t), 0.9 - 0.6 * t);
            for (int k = 0; k < 6; ++k) {
                // The extra 0.2 radians per step turns the sparks as they move outward.
                const double a = k * pi / 3 + i * 0.2;
                glow(cr, r * 0.6 * std::cos(a), r * 0.6 * std::sin(a), 6 + 4 * (1 - t), 0xFFFFD0, 0.8 * (1 - t));
            }
        });
}
QS_PICTURE("ef01", 256, 256, paintExplosion);

// ef02: two vertical bolts, one in each half, that the game mirrors.
void paintBolts(cairo_t* cr) {
    for (int half = 0; half < 2; ++half)
        inCell(cr, half * 64, 0, 64, 256, [&] {
            // Sideways offsets of nine points 32 texels apart, spanning y -128 to 128. Both ends
            // are 0, so the bolt enters and leaves on the cell's centre line.
            const double xs[9] = {0, -14, 10, -6, 16, -12, 6, -16, 0};
            // The wide, half-transparent blue pass must come first so the thin white core lies on
            // top. Stroking consumes the path, so each pass builds it again.
            for (int pass = 0; pass < 2; ++pass) {
                cairo_move_to(cr, xs[0] * (half ? -1 : 1), -128);
                for (int k = 1; k < 9; ++k) cairo_line_to(cr, xs[k] * (half ? -1 : 1) * 0.9, -128 + k * 32);
                colour(cr, pass ? 0xFFFFFF : 0x8090FF, pass ? 1.0 : 0.5);
                cairo_set_line_width(cr, pass ? 3 : 12);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
            }
        });
}
QS_PICTURE("ef02", 128, 256, paintBolts);

void magicCircle(cairo_t* cr, double r, uint32_t rgb, int points) {
    cairo_set_line_width(cr, 3);
    colour(cr, rgb, 0.95);
    cairo_arc(cr, 0, 0, r, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, 0, 0, r * 0.86, 0, 2 * pi);
    cairo_stroke(cr);
    // Inner radii near 0.577 and 0.382 of the outer one make the edges of six- and five-pointed
    // stars run straight through, as in a hexagram and a pentagram. Any count but 6 gets the
    // second ratio.
    starPath(cr, 0, 0, r * 0.86, r * 0.86 * (points == 6 ? 0.58 : 0.38), points);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Sixteen dots sit midway between the two circles: for r = 60 these are at 60 and 51.6, the
    // dots at 55.8.
    for (int k = 0; k < 16; ++k) {
        const double a = k * pi / 8;
        cairo_arc(cr, r * 0.93 * std::cos(a), r * 0.93 * std::sin(a), 1.6, 0, 2 * pi);
        cairo_fill(cr);
    }
}

// ef03: spinning circles drawn over the field with alpha blending.
void paintSpins(cairo_t* cr) {
    inCell(cr, 0, 128, 128, 128, [&] { magicCircle(cr, 60, 0xA070FF, 5); });
    inCell(cr, 128, 128, 128, 128, [&] { magicCircle(cr, 60, 0xFF70A0, 6); });
    inCell(cr, 0, 0, 128, 128, [&] { magicCircle(cr, 60, 0xFFD060, 6); });
    inCell(cr, 128, 0, 64, 64, [&] {
        cairo_set_line_width(cr, 2.5);
        // Arcs of radius 28, 20 and 12 each leave a fifth of the turn open, and the 0.7 radian
        // shift staggers the gaps.
        for (int k = 0; k < 3; ++k) {
            colour(cr, 0x80E0FF, 0.9);
            cairo_arc(cr, 0, 0, 28 - k * 8, k * 0.7, k * 0.7 + 1.6 * pi);
            cairo_stroke(cr);
        }
    });
    inCell(cr, 192, 0, 64, 64, [&] { ball(cr, 0, 0, 22, 0xFFE8FF, 0xC040C0, 2); });
    inCell(cr, 192, 64, 64, 64, [&] { glow(cr, 0, 0, 31, 0xFFC0FF, 0.9, 0.2); });
}
QS_PICTURE("ef03", 256, 256, paintSpins);

// ef04: a 16-step flame, 4 x 4.
void paintFlames(cairo_t* cr) {
    for (int i = 0; i < 16; ++i)
        inCell(cr, (i % 4) * 64, (i / 4) * 64, 64, 64, [&] {
            const double t = i / 15.0;
            for (int k = 0; k < 5; ++k) {
                // Five puffs 1.3 radians apart do not close the circle evenly, which keeps the
                // flame ragged.
                const double a = k * 1.3 + i * 0.5;
                const double d = 6 + 10 * t;
                // Puffs drift out and up while shrinking; at t = 1 the highest possible reach is
                // 16 + 4 + 12 = 32, the half cell.
                glow(cr, d * std::cos(a), d * std::sin(a) - 4 * t, 16 - 4 * t, mix(0xFFC040, 0xC02000, t),
                     0.9 - 0.4 * t);
            }
            // The bright core shrinks from radius 16 to 2 and is fully transparent in the last
            // step.
            glow(cr, 0, 0, 14 * (1 - t) + 2, 0xFFF0B0, 0.9 * (1 - t));
        });
}
QS_PICTURE("ef04", 256, 256, paintFlames);

// ef05: sparkles and trails.
void paintShining(cairo_t* cr) {
    for (int row = 0; row < 4; ++row) // sparkle, fading down the column, tinted by the vertex colour
        inCell(cr, 0, row * 64, 64, 64, [&] { twinkle(cr, 0, 0, 30 - row * 5, 0x202020, 1.0 - row * 0.15); });
    for (int row = 1; row < 3; ++row) // shot trail; its lower cell is the swap ring's too
        inCell(cr, 64, row * 64, 64, 64, [&] { glow(cr, 0, 0, 28, row == 1 ? 0xC0D0FF : 0x303030, 0.9, 0.3); });
    inCell(cr, 64, 192, 64, 64, [&] { star(cr, 0, 0, 26, 0x303030, 1.0); });
    for (int col = 2; col < 4; ++col)
        for (int row = 2; row < 4; ++row)
            inCell(cr, col * 64, row * 64, 64, 64, [&] {
                cairo_save(cr);
                cairo_scale(cr, col == 3 ? -1 : 1, 1);
                cairo_rotate(cr, (row - 2) * 0.6);
                ring(cr, 20, 6, 0xC0FFD0, 0.9);
                cairo_restore(cr);
            });
    inCell(cr, 128, 0, 128, 128, [&] { // warning marker
        ring(cr, 52, 6, 0xFF3030, 1.0);
        label(cr, "!", 0, 0, 70, 0xFF4040, 0xFFFFFF, 4);
    });
}
QS_PICTURE("ef05", 256, 256, paintShining);

// ef06: digits of the score pops and three labels.
void paintFigures(cairo_t* cr) {
    for (int d = 0; d < 10; ++d) {
        const char text[2] = {static_cast<char>('0' + d), 0};
        // Five cells of 51.2 span the 256 texels, so cell edges fall between texels: digit 7
        // starts at x = 102.4, y = 64.
        inCell(cr, (d % 5) * 51.2, (d / 5) * 64, 51.2, 64, [&] { label(cr, text, 0, 0, 52, 0xA8A8A8, 0x000000, 6); });
    }
    const char* labels[3] = {"BOMB", "1UP", "RATE UP"};
    // Indexed together with labels; these cells start at y = 128, below the two digit rows.
    const double cells[3][2] = {{128, 128}, {0, 128}, {0, 192}};
    for (int i = 0; i < 3; ++i)
        inCell(cr, cells[i][0], cells[i][1], 128, 64, [&] {
            cairo_save(cr);
            // Stretches the lettering vertically only, so size 32 becomes about 51 in the 64-texel
            // cell. The longest label takes size 24 to limit its width.
            cairo_scale(cr, 1.0, 1.6);
            label(cr, labels[i], 0, 0, i == 2 ? 24 : 32, 0xB0B0B0, 0x000000, 4);
            cairo_restore(cr);
        });
}
QS_PICTURE("ef06", 256, 256, paintFigures);

} // namespace
