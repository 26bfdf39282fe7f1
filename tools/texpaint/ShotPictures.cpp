// What flies at the witch and what she picks up: the bullet sheet b00, the laser sheet lsr00 and
// the item sheet i00.
#include "Kit.h"
#include "Picture.h"

using namespace texpaint;
using namespace texpaint::kit;

namespace {

// A round bullet: a coloured rim around a white core, readable on any background.
void orb(cairo_t* cr, double r, uint32_t rgb) {
    glow(cr, 0, 0, r, rgb, 0.55);
    cairo_arc(cr, 0, 0, r * 0.72, 0, 2 * pi);
    colour(cr, rgb);
    cairo_fill(cr);
    glow(cr, 0, 0, r * 0.6, 0xFFFFFF, 1.0, 0.55);
}

// A pointed bullet, nose up (the game turns the top of the cell to the bullet's heading).
void dart(cairo_t* cr, double w, double h, uint32_t rgb) {
    cairo_save(cr);
    cairo_scale(cr, w / h, 1.0);
    glow(cr, 0, 0, h, rgb, 0.5);
    cairo_restore(cr);
    cairo_move_to(cr, 0, -h);
    cairo_curve_to(cr, w * 0.9, -h * 0.3, w * 0.9, h * 0.5, 0, h * 0.85);
    cairo_curve_to(cr, -w * 0.9, h * 0.5, -w * 0.9, -h * 0.3, 0, -h);
    cairo_close_path(cr);
    colour(cr, rgb);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_scale(cr, 0.45, 1.0);
    glow(cr, 0, -h * 0.1, h * 0.6, 0xFFFFFF, 1.0, 0.5);
    cairo_restore(cr);
}

void paintBullets(cairo_t* cr) {
    // Types 20-27: large orbs, 0.25 cells in rows 0 and 1.
    for (int c = 0; c < 8; ++c)
        inCell(cr, (c & 3) * 64, (c >> 2) * 64, 64, 64, [&] { orb(cr, 30, familyColour(c)); });
    for (int col = 0; col < 8; ++col) {
        const uint32_t rgb = familyColour(col);
        // Row 5 (types 50-57): small needles.
        inCell(cr, col * 32, 160, 32, 32, [&] { dart(cr, 5, 14, rgb); });
        // Row 6 (types 10-17 and the default): round bullets.
        inCell(cr, col * 32, 192, 32, 32, [&] { orb(cr, 15, rgb); });
        // Row 7 (types 30-47): rice-shaped bullets.
        inCell(cr, col * 32, 224, 32, 32, [&] { dart(cr, 9, 15, rgb); });
    }
}
QS_PICTURE("b00", 256, 256, paintBullets);

// lsr00: kind 0 in the left half, the others in the right half, both in the top half; u runs
// across the beam, v along it.
void paintLasers(cairo_t* cr) {
    const uint32_t hues[2] = {0x6040FF, 0xFF3080};
    for (int k = 0; k < 2; ++k) {
        cairo_pattern_t* p = cairo_pattern_create_linear(k * 64, 0, k * 64 + 64, 0);
        stop(p, 0.02, hues[k], 0);
        stop(p, 0.22, hues[k], 0.55);
        stop(p, 0.38, mix(hues[k], 0xFFFFFF, 0.5), 0.95);
        stop(p, 0.5, 0xFFFFFF, 1);
        stop(p, 0.62, mix(hues[k], 0xFFFFFF, 0.5), 0.95);
        stop(p, 0.78, hues[k], 0.55);
        stop(p, 0.98, hues[k], 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, k * 64, 0, 64, 64);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}
QS_PICTURE("lsr00", 128, 128, paintLasers);

// i00: rows of the item kinds (rate, score, bomb, life), three animation columns each.
void paintItems(cairo_t* cr) {
    for (int col = 0; col < 3; ++col) {
        // Rate: a pink crystal heart that pulses.
        inCell(cr, col * 64, 0, 64, 64, [&] {
            const double s = 1.0 + 0.06 * col;
            glow(cr, 0, 0, 30, 0xFF70B0, 0.45);
            cairo_move_to(cr, 0, 20 * s);
            cairo_curve_to(cr, -26 * s, 2 * s, -18 * s, -22 * s, 0, -10 * s);
            cairo_curve_to(cr, 18 * s, -22 * s, 26 * s, 2 * s, 0, 20 * s);
            cairo_close_path(cr);
            inked(cr, -20, 20, 0xFFD0E8, 0xF03080, 2, 0x501030);
            label(cr, "R", 0, 0, 16, 0xFFFFFF, 0x501030, 3);
        });
        // Score: a gold coin turning.
        inCell(cr, col * 64, 64, 64, 64, [&] {
            const double w = col == 1 ? 0.55 : 1.0;
            glow(cr, 0, 0, 30, 0xFFE070, 0.4);
            cairo_save(cr);
            cairo_scale(cr, w, 1.0);
            cairo_arc(cr, 0, 0, 20, 0, 2 * pi);
            cairo_restore(cr);
            inked(cr, -20, 20, 0xFFF4A0, 0xD09010, 2, 0x503000);
            cairo_save(cr);
            cairo_scale(cr, w, 1.0);
            star(cr, 0, 1, 11, 0xFFFFFF, 0.95, 0, 1.2);
            cairo_restore(cr);
            if (col == 2) twinkle(cr, 12, -12, 9, 0xFFFFFF);
        });
        // Bomb: a blue star orb; columns 1 and 2 are its glint.
        inCell(cr, col * 64, 128, 64, 64, [&] {
            glow(cr, 0, 0, 31, 0x60A0FF, 0.5);
            ball(cr, 0, 0, 21, 0xA0D0FF, 0x2048C0, 2);
            star(cr, 0, 1, 12, 0xFFFFFF, 1.0, 0, 1.2);
            label(cr, "B", 0, 2, 11, 0x2048C0, 0xFFFFFF, 0);
            if (col > 0) twinkle(cr, col == 1 ? 10 : -8, col == 1 ? -12 : -8, 12, 0xFFFFFF);
        });
        // Life: a green witch hat with a heart.
        inCell(cr, col * 64, 192, 64, 64, [&] {
            const double bob = col == 1 ? -2 : (col == 2 ? 2 : 0);
            glow(cr, 0, 0, 30, 0x70FF90, 0.4);
            cairo_save(cr);
            cairo_translate(cr, 0, 12 + bob);
            cairo_scale(cr, 1.0, 0.35);
            cairo_arc(cr, 0, 0, 22, 0, 2 * pi);
            cairo_restore(cr);
            inked(cr, 4, 20, 0x80F090, 0x208040, 2);
            cairo_move_to(cr, -13, 10 + bob);
            cairo_curve_to(cr, -10, -6 + bob, -2, -20 + bob, 14, -22 + bob);
            cairo_curve_to(cr, 6, -12 + bob, 10, 0 + bob, 13, 10 + bob);
            cairo_close_path(cr);
            inked(cr, -22, 10, 0x80F090, 0x208040, 2);
            cairo_move_to(cr, 0, 10 + bob);
            cairo_curve_to(cr, -8, 4 + bob, -6, -4 + bob, 0, 0 + bob);
            cairo_curve_to(cr, 6, -4 + bob, 8, 4 + bob, 0, 10 + bob);
            colour(cr, 0xFF5070);
            cairo_fill(cr);
        });
    }
}
QS_PICTURE("i00", 256, 256, paintItems);

} // namespace
