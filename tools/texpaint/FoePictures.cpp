// The witch's opponents: the enemy sheet zk00 and the six boss sheets bs01 to bs06.
#include "Kit.h"
#include "Picture.h"

using namespace texpaint;
using namespace texpaint::kit;

namespace {

// A small winged sprite facing the player; wing is the flap phase 0 (up) to 2 (down).
void fairy(cairo_t* cr, double s, uint32_t body, uint32_t hair, int wing) {
    // A wing phase of 0, 1 or 2 gives a lift of 0.35, 0 or -0.35 radians, so the wings go from
    // about 20 degrees up, through level, to 20 degrees down.
    const double lift = (1 - wing) * 0.35;
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        // The mirror has to come before the rotation. One outline then serves both wings and they
        // rise together; with the two calls swapped, both would turn the same way, one up and one
        // down.
        cairo_scale(cr, side, 1);
        cairo_rotate(cr, -lift);
        cairo_move_to(cr, 3 * s, -2 * s);
        cairo_curve_to(cr, 14 * s, -20 * s, 28 * s, -14 * s, 24 * s, -2 * s);
        cairo_curve_to(cr, 22 * s, 4 * s, 12 * s, 6 * s, 3 * s, 2 * s);
        cairo_close_path(cr);
        // The gradient is set while the wing's transform is active, so its light top and tinted
        // base tilt along with the wing.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -18 * s, 0, 6 * s);
        stop(p, 0, 0xFFFFFF, 0.85);
        stop(p, 1, mix(body, 0xFFFFFF, 0.5), 0.7);
        cairo_set_source(cr, p);
        // The path is kept after the fill because the outline stroke below uses it again.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        colour(cr, mix(body, 0x201830, 0.6));
        cairo_set_line_width(cr, 1.2 * s);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // The dress is painted after the wings so that it covers their roots. It starts as a point at
    // the neck and widens to 14 * s at the hem.
    cairo_move_to(cr, -7 * s, 16 * s);
    cairo_curve_to(cr, -6 * s, 4 * s, -4 * s, 0, 0, 0);
    cairo_curve_to(cr, 4 * s, 0, 6 * s, 4 * s, 7 * s, 16 * s);
    cairo_close_path(cr);
    inked(cr, 0, 16 * s, mix(body, 0xFFFFFF, 0.35), body, 1.2 * s);
    // The hair disc reaches from -14.5 to 0.5 (times s) and the face, painted over it, from -10 to
    // 0, which leaves most of the visible hair above the face.
    ball(cr, 0, -7 * s, 7.5 * s, mix(hair, 0xFFFFFF, 0.3), hair, 1.2 * s);
    ball(cr, 0, -5 * s, 5 * s, 0xFFF0E4, 0xF0C8B8, 0);
    colour(cr, 0x201830);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 2.2 * s, -5 * s, 1.1 * s, 0, 2 * pi);
        cairo_fill(cr);
    }
}

void bat(cairo_t* cr, double s, int wing) {
    // y grows downward, so phase 0 moves the wing tips up by 6 * s, phase 1 leaves them level and
    // phase 2 moves them down by the same amount.
    const double flap = (wing - 1) * 6 * s;
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_scale(cr, side, 1);
        cairo_move_to(cr, 4 * s, -4 * s);
        cairo_curve_to(cr, 14 * s, -12 * s + flap, 24 * s, -10 * s + flap, 28 * s, -4 * s + flap);
        // The flap is added in full at the tip, by half at this last control point and not at all
        // from (18, 6) inward. The wing bends and its root stays attached to the body.
        cairo_curve_to(cr, 22 * s, -2 * s + flap, 22 * s, 4 * s + flap * 0.5, 18 * s, 6 * s);
        cairo_curve_to(cr, 14 * s, 2 * s, 10 * s, 4 * s, 4 * s, 6 * s);
        cairo_close_path(cr);
        inked(cr, -12 * s, 8 * s, 0x6A4A90, 0x30204A, 1.3 * s);
        cairo_restore(cr);
    }
    ball(cr, 0, 0, 8 * s, 0x7A5AA0, 0x30204A, 1.3 * s);
    colour(cr, 0xFF3040);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 3 * s, -1 * s, 1.6 * s, 0, 2 * pi);
        cairo_fill(cr);
    }
}

void wisp(cairo_t* cr, double s, int phase) {
    glow(cr, 0, 0, 28 * s, 0xC080FF, 0.6);
    // The outline is a dome drawn from left to right, then a hem of three waves drawn back from
    // right to left.
    cairo_move_to(cr, -12 * s, 0);
    cairo_curve_to(cr, -12 * s, -16 * s, 12 * s, -16 * s, 12 * s, 0);
    for (int k = 0; k < 3; ++k) {
        // For s = 1 the waves end at x = 4, -4 and -12, so the last one lands under the dome's
        // starting point and closing the path gives a straight left side.
        const double x = 12 * s - (k + 1) * 8 * s;
        // The three waves hang to control heights 14, 17 and 20 in phase 0, then 17, 20, 14 and
        // 20, 14, 17. The ripple travels along the hem, and phase 2 leads back into phase 0.
        cairo_curve_to(cr, x + 6 * s, (14 + (phase + k) % 3 * 3) * s, x + 2 * s, 12 * s, x, 8 * s);
    }
    cairo_close_path(cr);
    inked(cr, -16 * s, 16 * s, 0xF0E0FF, 0x9060D0, 1.3 * s, 0x402060);
    colour(cr, 0x402060);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, side * 4 * s, -3 * s);
        cairo_scale(cr, 1, 1.6);
        cairo_arc(cr, 0, 0, 1.8 * s, 0, 2 * pi);
        // cairo stores path points already transformed, so the eye stays a tall ellipse after the
        // restore.
        cairo_restore(cr);
        cairo_fill(cr);
    }
}

void pumpkin(cairo_t* cr, double s) {
    glow(cr, 0, 0, 30 * s, 0xFFA030, 0.35);
    // Three overlapping ellipses, each 12.6 * s by 18 * s in radius, are inked one after another,
    // so the edges of the later ones stay visible as ribs.
    for (int k = -1; k <= 1; ++k) {
        cairo_save(cr);
        cairo_translate(cr, k * 7 * s, 2 * s);
        cairo_scale(cr, 0.7, 1.0);
        cairo_arc(cr, 0, 0, 18 * s, 0, 2 * pi);
        // The squeeze is undone before inking, so it shapes the ellipse but does not distort the
        // outline or the shading range of -16 to 20, which is the ellipse's own height around y =
        // 2.
        cairo_restore(cr);
        inked(cr, -16 * s, 20 * s, 0xFFB040, 0xC05010, 1.5 * s);
    }
    cairo_rectangle(cr, -2.5 * s, -22 * s, 5 * s, 8 * s);
    inked(cr, -22 * s, -14 * s, 0x60A040, 0x306020, 1.2 * s);
    colour(cr, 0xFFF080);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 10 * s, -4 * s);
        cairo_line_to(cr, side * 4 * s, -4 * s);
        cairo_line_to(cr, side * 7 * s, -10 * s);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // The mouth lies between a sagging curve, about 10.5 * s deep at the middle, and two straight
    // lines meeting at 8 * s. The grin is 2.5 * s thick there and narrows to points at the
    // corners.
    cairo_move_to(cr, -10 * s, 6 * s);
    cairo_curve_to(cr, -4 * s, 12 * s, 4 * s, 12 * s, 10 * s, 6 * s);
    cairo_line_to(cr, 0, 8 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void spellbook(cairo_t* cr, double s) {
    glow(cr, 0, 0, 30 * s, 0x80C0FF, 0.35);
    // Both pages begin and end on x = 0, at -14 * s and 16 * s, so they share one spine. Changing
    // either height for one side only would split the book.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 0, -14 * s);
        cairo_curve_to(cr, side * 10 * s, -18 * s, side * 20 * s, -16 * s, side * 24 * s, -12 * s);
        cairo_line_to(cr, side * 24 * s, 14 * s);
        cairo_curve_to(cr, side * 20 * s, 10 * s, side * 10 * s, 10 * s, 0, 16 * s);
        cairo_close_path(cr);
        inked(cr, -18 * s, 16 * s, 0xFFF8E8, 0xE0D0B0, 1.5 * s);
    }
    for (int k = 0; k < 4; ++k)
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 5 * s, (-8 + k * 5) * s);
            // The outer end of each line of writing is one unit higher than the inner end,
            // following the slant of the page.
            cairo_line_to(cr, side * 19 * s, (-9 + k * 5) * s);
            colour(cr, 0x6060A0, 0.8);
            cairo_set_line_width(cr, 1.2 * s);
            cairo_stroke(cr);
        }
    star(cr, 0, 20 * s, 6 * s, 0x80C0FF, 1.0, 0, 1.0);
}

void crow(cairo_t* cr, double s, int phase) {
    // As with the bat, phase 0 raises the wings and phase 2 lowers them, here by 5 * s. The points
    // from (14, 6) inward carry no flap and stay on the body.
    const double flap = (phase - 1) * 5 * s;
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_scale(cr, side, 1);
        cairo_move_to(cr, 5 * s, -6 * s);
        cairo_curve_to(cr, 16 * s, -16 * s + flap, 28 * s, -10 * s + flap, 30 * s, 0 + flap);
        cairo_line_to(cr, 22 * s, 2 * s + flap);
        cairo_line_to(cr, 24 * s, 6 * s + flap);
        cairo_line_to(cr, 14 * s, 6 * s);
        cairo_curve_to(cr, 10 * s, 4 * s, 6 * s, 6 * s, 5 * s, 6 * s);
        cairo_close_path(cr);
        inked(cr, -16 * s, 8 * s, 0x484060, 0x181424, 1.3 * s);
        cairo_restore(cr);
    }
    ball(cr, 0, 0, 10 * s, 0x484060, 0x181424, 1.3 * s);
    // The single eye sits in the middle of the body, with the red pupil on the same centre. Its
    // white ends at 4 * s, above the beak, which starts at 6 * s.
    ball(cr, 0, -1 * s, 5 * s, 0xFFFFFF, 0xE0E0F0, 0.8 * s);
    colour(cr, 0xE02040);
    cairo_arc(cr, 0, -1 * s, 2.4 * s, 0, 2 * pi);
    cairo_fill(cr);
    cairo_move_to(cr, -2.5 * s, 6 * s);
    cairo_line_to(cr, 2.5 * s, 6 * s);
    cairo_line_to(cr, 0, 11 * s);
    cairo_close_path(cr);
    colour(cr, 0xF0B030);
    cairo_fill(cr);
}

void orbMine(cairo_t* cr, double s) {
    // With s = 0.95 the spikes end at 13 * 0.95 = 12.35, just inside half of the 25.6-unit cell
    // that paintEnemies gives the mine. A larger scale would run over that edge.
    ball(cr, 0, 0, 9 * s, 0xFF90A0, 0xA01030, 1.2 * s);
    for (int k = 0; k < 8; ++k) {
        const double a = k * pi / 4;
        cairo_move_to(cr, 9 * s * std::cos(a), 9 * s * std::sin(a));
        cairo_line_to(cr, 13 * s * std::cos(a), 13 * s * std::sin(a));
    }
    colour(cr, 0x201830);
    cairo_set_line_width(cr, 1.6 * s);
    cairo_stroke(cr);
}

void shard(cairo_t* cr, double s, int phase) {
    glow(cr, 0, 0, 26 * s, 0xFFE080, 0.4);
    // Both stars take the same angle, so their points stay lined up. Three steps of 0.42 make 1.26
    // radians, about a fifth of a turn.
    star(cr, 0, 0, 18 * s, 0xFFE060, 1.0, phase * 0.42, 1.4 * s);
    star(cr, 0, 0, 8 * s, 0xFFFFFF, 0.9, phase * 0.42, 0);
}

void cloud(cairo_t* cr, double s, int phase) {
    // The puffs swell by 5 percent a phase. At s = 1.2 and phase 2 a puff has radius 14.52 plus
    // 1.68 of ink and sits up to 13.2 from the centre, reaching 29.4 of the 32 units in half a
    // cell.
    const double r = 1.0 + phase * 0.05;
    auto puffs = [&](double grow) {
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * pi / 5 + phase * 0.3;
            // Without a new sub-path, cairo would join the end of one circle to the start of the
            // next with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 11 * s * std::cos(a), 8 * s * std::sin(a), 11 * s * r + grow, 0, 2 * pi);
        }
    };
    puffs(1.4 * s); // ink first, slightly larger, so the outline has no seams inside
    colour(cr, 0x404870);
    cairo_fill(cr);
    puffs(0);
    // One gradient spans the whole cloud and all five puffs are filled together, so the shading
    // runs across them without breaks.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -20 * s, 0, 20 * s);
    stop(p, 0, 0xFFFFFF);
    stop(p, 1, 0xA8B0D0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    colour(cr, 0x404870);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 5 * s, 0, 2 * s, 0, 2 * pi);
        cairo_fill(cr);
    }
}

void crystalEye(cairo_t* cr, double s, bool open, uint32_t tint) {
    glow(cr, 0, 0, 30 * s, tint, 0.35);
    cairo_move_to(cr, 0, -26 * s);
    cairo_line_to(cr, 18 * s, 0);
    cairo_line_to(cr, 0, 26 * s);
    cairo_line_to(cr, -18 * s, 0);
    cairo_close_path(cr);
    // Both shades are mixed from tint, which lets one argument recolour the crystal together with
    // its glow.
    inked(cr, -26 * s, 26 * s, mix(tint, 0xFFFFFF, 0.6), mix(tint, 0x000000, 0.4), 1.6 * s);
    if (open) {
        ball(cr, 0, 0, 8 * s, 0xFFFFFF, 0xE0E0F0, 1.2 * s);
        colour(cr, 0x201830);
        cairo_arc(cr, 0, 0, 3.5 * s, 0, 2 * pi);
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, -8 * s, 0);
        cairo_line_to(cr, 8 * s, 0);
        colour(cr, 0x201830);
        cairo_set_line_width(cr, 2 * s);
        cairo_stroke(cr);
    }
}

void golem(cairo_t* cr, double s) {
    glow(cr, 0, 0, 60 * s, 0x80A0FF, 0.25);
    cairo_rectangle(cr, -30 * s, -26 * s, 60 * s, 46 * s);
    inked(cr, -26 * s, 20 * s, 0xB0A8C0, 0x585068, 2 * s);
    // The arms cover 34 to 54 on either side while the body ends at 30, leaving a gap of 4. The
    // half width is subtracted after mirroring so that the rectangle's width stays positive on
    // both sides.
    for (int side = -1; side <= 1; side += 2) {
        cairo_rectangle(cr, side * 44 * s - 10 * s, -20 * s, 20 * s, 40 * s);
        inked(cr, -20 * s, 20 * s, 0xA098B0, 0x484058, 2 * s);
        ball(cr, side * 44 * s, 26 * s, 10 * s, 0xA098B0, 0x484058, 2 * s);
    }
    // The head reaches down to -22 and the body begins at -26, so painting the head later hides
    // the seam between them.
    cairo_rectangle(cr, -16 * s, -44 * s, 32 * s, 22 * s);
    inked(cr, -44 * s, -22 * s, 0xC0B8D0, 0x686078, 2 * s);
    for (int side = -1; side <= 1; side += 2) glow(cr, side * 7 * s, -34 * s, 6 * s, 0xFF4060, 1.0, 0.4);
    star(cr, 0, -2 * s, 12 * s, 0x60C0FF, 1.0, 0, 1.5 * s);
}

// The sheet is a grid of eight 64-unit columns and rows. The mine's cell starts at 460.8 in both
// directions, inside the last column and row, and the big one takes the four cells at the bottom
// left, directly below the last cloud row.
void paintEnemies(cairo_t* cr) {
    const double c = 64;
    const uint32_t fairyBody[4] = {0x4070FF, 0xFF4050, 0x30C050, 0xF0C020};
    const uint32_t fairyHair[4] = {0x203890, 0x902030, 0x1A6830, 0x906010};
    // Graphics 1 to 6: columns 0-5, three animation rows.
    for (int row = 0; row < 3; ++row)
        for (int g = 0; g < 6; ++g)
            inCell(cr, g * c, row * c, c, c, [&] {
                // At this scale the bat's wing tips reach 28 * 1.05 = 29.4, within the 32 units
                // from the centre to the cell's edge.
                const double s = 1.05;
                // The row is passed on as the animation phase. Only columns 0 to 3 may index the
                // colour arrays, which have four entries each.
                if (g < 4)
                    fairy(cr, s, fairyBody[g], fairyHair[g], row);
                else if (g == 4)
                    wisp(cr, s, row);
                else
                    bat(cr, s, row);
            });
    inCell(cr, 6 * c, 0, c, c, [&] { pumpkin(cr, 1.2); });   // 7
    inCell(cr, 7 * c, 0, c, c, [&] { spellbook(cr, 1.2); }); // 8
    for (int row = 0; row < 3; ++row) {
        inCell(cr, 2 * c, (3 + row) * c, c, c, [&] { crow(cr, 1.0, row); });  // 9
        inCell(cr, 1 * c, (3 + row) * c, c, c, [&] { shard(cr, 1.3, row); }); // 11
        inCell(cr, 0, (3 + row) * c, c, c, [&] { cloud(cr, 1.2, row); });     // 12
    }
    // 13 and 14: two pictures each (rows 2 and 3 of columns 6 and 7).
    for (int blink = 0; blink < 2; ++blink) {
        // Row 2 gets the closed eye and row 3 the open one, since open is true only when blink is
        // 1.
        inCell(cr, 6 * c, (2 + blink) * c, c, c, [&] { crystalEye(cr, 1.15, blink == 1, 0x60A0FF); });
        inCell(cr, 7 * c, (2 + blink) * c, c, c, [&] { crystalEye(cr, 1.15, blink == 1, 0xFF6090); });
    }
    // 10: a small mine in the cell (0.9-0.95, 0.9-0.95).
    inCell(cr, 512 * 0.9, 512 * 0.9, 512 * 0.05, 512 * 0.05, [&] { orbMine(cr, 0.95); });
    // 15 and above: the big one, (0-0.25, 0.75-1).
    inCell(cr, 0, 384, 128, 128, [&] { golem(cr, 1.0); });
}
// The size must agree with paintEnemies, which works out the mine's cell from 512 and places
// everything else in units of 64.
QS_PICTURE("zk00", 512, 512, paintEnemies);

// A rival witch facing the player, in a 64 x 64 cell; pose 0 still, 1 left, 2 right, 3 casting;
// frame is the animation step 0 to 2.
struct Rival {
    // hair also colours the fringe, ears and tufts; accent is used for the wings, the casting
    // glow, the sparkles and the flower.
    uint32_t hair, dress, accent;
    int kind; // 0 wings, 1 cat ears, 2 ice crown, 3 owl tufts, 4 dragon horns and wings
};

// Paints from back to front: glow, wings, dress, arms, head, then whatever kind adds on top. The
// order does the hiding, so moving a step changes what covers what.
void rival(cairo_t* cr, const Rival& r, int pose, int frame) {
    // Frame 1 lifts the whole figure by one unit and frame 2 lowers it by one; other frames leave
    // it in place.
    const double bob = frame == 1 ? -1.0 : (frame == 2 ? 1.0 : 0.0);
    cairo_save(cr);
    cairo_translate(cr, 0, bob);
    // The lean is applied after the bob, so the bob stays vertical. A turn of -0.2 radians tips
    // the head to the left: the top of the hair, at y = -24, moves about 4.8 units.
    if (pose == 1) cairo_rotate(cr, -0.2);
    if (pose == 2) cairo_rotate(cr, 0.2);
    if (pose == 3) glow(cr, 0, 0, 32, r.accent, 0.5);
    if (r.kind == 0 || r.kind == 4) { // wings behind
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            cairo_scale(cr, side, 1);
            // The wings beat in step with the frames: raised by 0.15 radians in frame 0, level in
            // 1 and lowered in 2. They are mirrored first so that both sides move alike.
            cairo_rotate(cr, (frame - 1) * 0.15);
            cairo_move_to(cr, 5, -2);
            if (r.kind == 0) {
                cairo_curve_to(cr, 16, -24, 32, -18, 28, -2);
                cairo_curve_to(cr, 26, 6, 14, 8, 5, 4);
            } else {
                cairo_line_to(cr, 28, -20);
                cairo_line_to(cr, 24, -6);
                cairo_line_to(cr, 30, 2);
                cairo_line_to(cr, 20, 2);
                cairo_line_to(cr, 5, 6);
            }
            cairo_close_path(cr);
            inked(cr, -24, 8, mix(r.accent, 0xFFFFFF, 0.5), r.accent, 1.2);
            cairo_restore(cr);
        }
    }
    // Dress.
    cairo_move_to(cr, -6, -6);
    cairo_line_to(cr, 6, -6);
    cairo_curve_to(cr, 10, 6, 14, 14, 15, 22);
    cairo_curve_to(cr, 5, 25, -5, 25, -15, 22);
    cairo_curve_to(cr, -14, 14, -10, 6, -6, -6);
    cairo_close_path(cr);
    inked(cr, -6, 24, mix(r.dress, 0xFFFFFF, 0.35), r.dress, 1.3);
    // Arms.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 6, -4);
        // Casting raises the hands to (16, -16) on either side; in the other poses they hang at
        // (12, 8).
        if (pose == 3)
            cairo_line_to(cr, side * 16, -16);
        else
            cairo_line_to(cr, side * 12, 8);
        colour(cr, 0x201830);
        cairo_set_line_width(cr, 4);
        // The arm is stroked twice along one path, dark at width 4 and then in the dress colour at
        // 2.4, which leaves an outline of 0.8 on each side.
        cairo_stroke_preserve(cr);
        colour(cr, mix(r.dress, 0xFFFFFF, 0.2));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    }
    if (pose == 3)
        for (int side = -1; side <= 1; side += 2) twinkle(cr, side * 17, -18, 6, mix(r.accent, 0xFFFFFF, 0.5));
    // Head.
    ball(cr, 0, -14, 10, mix(r.hair, 0xFFFFFF, 0.3), r.hair, 1.3);
    // Hair and face both end at y = -4, so the hair shows above and beside the face but not under
    // the chin.
    ball(cr, 0, -11, 7, 0xFFF0E4, 0xF0C8B8, 0);
    colour(cr, 0x201830);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 3, -11, 1.4, 0, 2 * pi);
        cairo_fill(cr);
    }
    // The fringe is the strip between two arcs, from about -20 to -17 at its middle. It covers the
    // top of the face, which starts at -18, and stays clear of the eyes at -11.
    cairo_move_to(cr, -9, -14);
    cairo_curve_to(cr, -6, -22, 6, -22, 9, -14);
    cairo_curve_to(cr, 4, -18, -4, -18, -9, -14);
    colour(cr, r.hair);
    cairo_fill(cr);
    switch (r.kind) {
    case 1: // cat ears
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 3, -22);
            cairo_line_to(cr, side * 10, -30);
            cairo_line_to(cr, side * 10, -18);
            cairo_close_path(cr);
            inked(cr, -30, -18, mix(r.hair, 0xFFFFFF, 0.3), r.hair, 1.2);
        }
        break;
    case 2: // ice crown
        // The crown is a star of outer radius 9 centred at -24, so its top is at -33, where the
        // shading starts.
        starPath(cr, 0, -24, 9, 4, 5);
        inked(cr, -33, -18, 0xFFFFFF, 0x80E0FF, 1.2, 0x204060);
        break;
    case 3: // owl tufts
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 4, -23);
            cairo_curve_to(cr, side * 8, -30, side * 12, -30, side * 14, -28);
            cairo_curve_to(cr, side * 12, -22, side * 9, -20, side * 6, -19);
            cairo_close_path(cr);
            inked(cr, -30, -19, mix(r.hair, 0xFFFFFF, 0.3), r.hair, 1.2);
        }
        break;
    case 4: // horns
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 4, -22);
            cairo_curve_to(cr, side * 8, -28, side * 12, -30, side * 14, -32);
            cairo_curve_to(cr, side * 12, -26, side * 10, -22, side * 8, -19);
            cairo_close_path(cr);
            inked(cr, -32, -19, 0xFFF0D0, 0xC0A070, 1.2);
        }
        break;
    // Kind 0 ends up here, so the fairy gets both wings and a flower. A new kind without its own
    // case would get the flower too.
    default: // a flower in the hair
        star(cr, 7, -21, 4.5, r.accent, 1.0, 0.3, 1.0);
        break;
    }
    cairo_restore(cr);
}

void paintBossSheet(cairo_t* cr, const Rival& r) {
    // Rows: still, left, right, casting; column 3 is a second still animation.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            inCell(cr, col * 64, row * 64, 64, 64, [&] {
                // Row 1, column 2 gives pose 1 (left) at frame 2, while row 1, column 3 gives pose
                // 0 at frame 1: in the last column the row counts the frames. The bottom row casts
                // in all its columns.
                const int pose = row == 3 ? 3 : (col == 3 ? 0 : row);
                rival(cr, r, pose, col == 3 ? row : col);
                // The sparkle tells the second still animation from the first and moves 6 units to
                // the right with each row, from -20 to -2.
                if (col == 3) twinkle(cr, -20 + row * 6, -24, 5, mix(r.accent, 0xFFFFFF, 0.5));
            });
}

// The sheets at the end of the file pick their rival by position, entry 0 for bs01 up to entry 4
// for bs05, so reordering this list would swap the bosses.
const Rival rivals[5] = {
    {0x30A050, 0x60D070, 0xFF80C0, 0}, // the meadow fairy
    {0xE07020, 0xFF9040, 0xFFE060, 1}, // the cat
    {0x70C0F0, 0xA0E8FF, 0x80D0FF, 2}, // the ice maiden
    {0x805030, 0xB07848, 0xFFD080, 3}, // the owl
    {0xC02030, 0xE04050, 0xFF8030, 4}, // the dragon
};

// bs06: the moon spirit, a four-step cycle over the four 128 x 128 quarters.
void paintMoon(cairo_t* cr) {
    // The steps run left to right, then down: q = 1 is the top right quarter and q = 2 the bottom
    // left.
    for (int q = 0; q < 4; ++q)
        inCell(cr, (q % 2) * 128, (q / 2) * 128, 128, 128, [&] {
            glow(cr, 0, 0, 62, 0xC090FF, 0.5);
            cairo_save(cr);
            // Each step turns the ring by 22.5 degrees. Four steps make 90 degrees, and the
            // sparkles stand 45 apart, so the cycle closes without a jump in their places.
            cairo_rotate(cr, q * pi / 8);
            for (int k = 0; k < 8; ++k) {
                const double a = k * pi / 4;
                twinkle(cr, 52 * std::cos(a), 52 * std::sin(a), 8, 0xFFF0C0, 0.9);
            }
            cairo_restore(cr);
            // The crescent: the disc less a smaller one, inked along both edges.
            cairo_push_group(cr);
            // The crescent is built on a separate transparent layer. Erasing directly on the
            // picture would also cut holes in the glow and the ring of sparkles.
            cairo_arc(cr, 0, 0, 40, 0, 2 * pi);
            cairo_pattern_t* body = cairo_pattern_create_linear(0, -40, 0, 40);
            stop(body, 0, 0xFFF4B0);
            stop(body, 1, 0xE0A020);
            cairo_set_source(cr, body);
            cairo_fill(cr);
            cairo_pattern_destroy(body);
            cairo_set_line_width(cr, 5);
            colour(cr, 0x201830);
            cairo_arc(cr, 0, 0, 40, 0, 2 * pi);
            cairo_stroke(cr);
            // This stroke inks the inner edge. It is 5 wide around radius 34, and the cut below
            // removes everything inside 31.5, so the band from 31.5 to 36.5 survives as the
            // outline.
            cairo_arc(cr, 16, -10, 34, 0, 2 * pi);
            cairo_stroke(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            cairo_arc(cr, 16, -10, 31.5, 0, 2 * pi);
            // Only the opacity of the source counts for this operator, so the black leaves no
            // colour behind.
            colour(cr, 0x000000);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            cairo_arc(cr, 0, 0, 42.5, 0, 2 * pi);
            // The inner edge's circle runs out past the disc, and that part has to go. Under the
            // even-odd rule the area between the circle of radius 42.5 and this square is filled,
            // and so erased, while the inside of the circle is kept.
            cairo_rectangle(cr, -64, -64, 128, 128);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_pop_group_to_source(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            // The layer is transparent outside the crescent, so the glow and the ring still show
            // around it and through the bite.
            cairo_paint(cr);
            // The face is added after the layer is painted, which would otherwise cover it. It
            // sits on the left, where the bite, shifted to (16, -10), leaves the crescent thick.
            colour(cr, 0x402060);
            cairo_arc(cr, -24, -4, 3.5, 0, 2 * pi);
            cairo_fill(cr);
            // With y pointing down, the arc from 0.1 to 0.9 pi is the lower part of the circle,
            // which makes a smile.
            cairo_arc(cr, -20, 14, 5, 0.1 * pi, 0.9 * pi);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            // The small star climbs 3 units a step, from y = 26 to 17, and turns by 0.4 radians
            // each time.
            star(cr, 26, 26 - q * 3, 10, 0xFFFFFF, 0.9, q * 0.4, 1.5);
        });
}

} // namespace

// A boss sheet is four 64-unit cells each way, which gives the 256. The lambdas need no capture
// because rivals lives at namespace scope.
QS_PICTURE("bs01", 256, 256, [](cairo_t* cr) { paintBossSheet(cr, rivals[0]); });
QS_PICTURE("bs02", 256, 256, [](cairo_t* cr) { paintBossSheet(cr, rivals[1]); });
QS_PICTURE("bs03", 256, 256, [](cairo_t* cr) { paintBossSheet(cr, rivals[2]); });
QS_PICTURE("bs04", 256, 256, [](cairo_t* cr) { paintBossSheet(cr, rivals[3]); });
QS_PICTURE("bs05", 256, 256, [](cairo_t* cr) { paintBossSheet(cr, rivals[4]); });
// The same 256 here holds two quarters of 128 each way, so this sheet is not cut like the other
// five.
QS_PICTURE("bs06", 256, 256, paintMoon);
