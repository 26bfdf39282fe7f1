// Pictures of the ending: the dawn town ed00 behind everything, the sheets ed01 and ed02 whose pieces
// cross-fade over it (the witch in the left piece, her rival or the bell tower in the right one, the
// medal in the small one), and the two full-screen covers, the dawn light ed04 and the star-fall ed03.
// The pieces are drawn with the texture added to black, their alpha fading them, so they carry their
// own colours and stay transparent round their shapes.
#include <cmath>

#include "Kit.h"
#include "Picture.h"

namespace {
using namespace texpaint::kit;

void clear(cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void ink(cairo_t* cr, double width = 3.0) {
    colour(cr, 0x201830);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void gradientFill(cairo_t* cr, double y0, double y1, uint32_t light, uint32_t dark) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    stop(p, 0, light);
    stop(p, 1, dark);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha) {
    colour(cr, rgb, alpha);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_fill(cr);
}

struct Figure {
    uint32_t hair, hairDark, eyes, dress, accent;
    bool hat;
    bool longHair;
};
// The witch and the rival who meets her at the goal, in the colours of their portraits.
constexpr Figure kWitch = {0xf0c060, 0xb07830, 0x3060c0, 0x402870, 0xff6090, true, false};
constexpr Figure kRival = {0xe05040, 0x902820, 0x40a040, 0xc03030, 0xffd040, false, false};

// A bust facing the centre in a 256-wide box whose hat tip is at 0 and whose dress runs on to 330.
void paintBust(cairo_t* cr, const Figure& f, bool smiling, bool medal) {
    const double cx = 128, headY = 140, headR = 46;
    if (f.longHair) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 58, headY - 10);
        cairo_curve_to(cr, cx - 80, headY + 60, cx - 70, headY + 120, cx - 50, 270);
        cairo_line_to(cr, cx + 50, 270);
        cairo_curve_to(cr, cx + 70, headY + 120, cx + 80, headY + 60, cx + 58, headY - 10);
        cairo_close_path(cr);
        gradientFill(cr, headY, 270, f.hair, f.hairDark);
        ink(cr);
    }
    // Shoulders and dress, down past the bottom of the piece.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 110, 334);
    cairo_curve_to(cr, cx - 100, 230, cx - 50, 208, cx - 20, 200);
    cairo_line_to(cr, cx + 20, 200);
    cairo_curve_to(cr, cx + 50, 208, cx + 100, 230, cx + 110, 334);
    cairo_close_path(cr);
    gradientFill(cr, 200, 334, f.dress, 0x100818);
    ink(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 26, 202);
    cairo_line_to(cr, cx, 236);
    cairo_line_to(cr, cx + 26, 202);
    colour(cr, f.accent);
    cairo_fill_preserve(cr);
    ink(cr, 2.0);
    // Neck and head.
    cairo_rectangle(cr, cx - 13, headY + 30, 26, 34);
    colour(cr, 0xf8dcc8);
    cairo_fill_preserve(cr);
    ink(cr, 2.0);
    cairo_new_path(cr);
    cairo_arc(cr, cx, headY, headR, 0, 2 * pi);
    gradientFill(cr, headY - headR, headY + headR, 0xfff0e4, 0xf0c8b0);
    ink(cr);
    // Cheeks: the race is won, and it was a long one.
    for (int side : {-1, 1}) glow(cr, cx + side * 28, headY + 20, 10, 0xff8090, 0.5);
    for (int side : {-1, 1}) {
        const double ex = cx + side * 18 + 3, ey = headY + 6;
        cairo_new_path(cr);
        if (smiling) {
            // Eyes closed in a laugh.
            cairo_arc(cr, ex, ey + 4, 8, 1.15 * pi, 1.85 * pi);
            ink(cr, 3.0);
            continue;
        }
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        cairo_scale(cr, 1.0, 1.35);
        cairo_arc(cr, 0, 0, 8, 0, 2 * pi);
        cairo_restore(cr);
        colour(cr, f.eyes);
        cairo_fill_preserve(cr);
        ink(cr, 2.0);
        colour(cr, 0xffffff);
        cairo_arc(cr, ex - 2, ey - 5, 3, 0, 2 * pi);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    if (smiling) {
        cairo_arc(cr, cx + 3, headY + 22, 9, 0.1 * pi, 0.9 * pi);
        cairo_close_path(cr);
        colour(cr, 0xc04050);
        cairo_fill_preserve(cr);
        ink(cr, 2.0);
    } else {
        cairo_arc(cr, cx + 3, headY + 24, 6, 0.2 * pi, 0.8 * pi);
        ink(cr, 2.0);
    }
    // Fringe.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - headR - 4, headY + 8);
    cairo_curve_to(cr, cx - headR - 6, headY - headR - 14, cx + headR + 6, headY - headR - 14, cx + headR + 4, headY + 8);
    const double step = (2 * headR + 8) / 5.0;
    for (int i = 0; i < 5; ++i) {
        const double x0 = cx + headR + 4 - i * step, x1 = x0 - step;
        const double tip = i == 0 || i == 4 ? headY - 4 : headY - 14;
        cairo_curve_to(cr, x0 - step * 0.2, headY - 26, x1 + step * 0.3, headY - 24, x1, i == 4 ? headY + 8 : tip);
    }
    cairo_close_path(cr);
    gradientFill(cr, headY - headR - 14, headY + 8, f.hair, f.hairDark);
    ink(cr);
    if (f.hat) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 74, headY - 30);
        cairo_curve_to(cr, cx - 30, headY - 44, cx + 30, headY - 44, cx + 74, headY - 30);
        cairo_curve_to(cr, cx + 40, headY - 56, cx + 20, headY - 60, cx + 16, headY - 64);
        cairo_curve_to(cr, cx + 30, headY - 110, cx + 60, headY - 120, cx + 84, headY - 128);
        cairo_curve_to(cr, cx + 40, headY - 110, cx - 6, headY - 90, cx - 16, headY - 62);
        cairo_curve_to(cr, cx - 30, headY - 58, cx - 50, headY - 50, cx - 74, headY - 30);
        cairo_close_path(cr);
        gradientFill(cr, headY - 128, headY - 30, f.dress, 0x100818);
        ink(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 20, headY - 60);
        cairo_curve_to(cr, cx, headY - 66, cx + 14, headY - 66, cx + 22, headY - 62);
        colour(cr, f.accent);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    if (medal) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 18, 204);
        cairo_line_to(cr, cx, 262);
        cairo_line_to(cr, cx + 18, 204);
        colour(cr, 0x3070e0);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        ball(cr, cx, 272, 15, 0xffe080, 0xc08010, 2.0);
        sparkle(cr, cx, 272, 11, 0xffffff, 0.9);
    }
}

// Runs paint inside the texel rectangle (x0, y0)-(x1, y1), scaled so a box of width boxWidth fills it.
template <typename F> void inPiece(cairo_t* cr, double x0, double y0, double x1, double y1, double boxWidth, F paint) {
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    cairo_translate(cr, x0, y0);
    const double s = (x1 - x0) / boxWidth;
    cairo_scale(cr, s, s);
    paint();
    cairo_restore(cr);
}

// The goal's bell tower with the chequered flag, in the right piece (143 x 275 texels).
void paintTower(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 40, 110, 64, 170);
    gradientFill(cr, 110, 280, 0xf0e0d0, 0xa08878);
    ink(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 112);
    cairo_line_to(cr, 72, 40);
    cairo_line_to(cr, 114, 112);
    cairo_close_path(cr);
    gradientFill(cr, 40, 112, 0x6070c0, 0x303870);
    ink(cr);
    // The bell in its arch.
    cairo_new_path(cr);
    cairo_arc(cr, 72, 150, 22, pi, 2 * pi);
    cairo_line_to(cr, 94, 190);
    cairo_line_to(cr, 50, 190);
    cairo_close_path(cr);
    colour(cr, 0x281828);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 60, 182);
    cairo_curve_to(cr, 60, 154, 84, 154, 84, 182);
    cairo_line_to(cr, 88, 186);
    cairo_line_to(cr, 56, 186);
    cairo_close_path(cr);
    gradientFill(cr, 154, 186, 0xffe080, 0xc08010);
    ink(cr, 2.0);
    // The flag on the spire.
    cairo_move_to(cr, 72, 40);
    cairo_line_to(cr, 72, 6);
    ink(cr, 2.5);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            colour(cr, (row + col) % 2 ? 0x202020 : 0xffffff);
            cairo_rectangle(cr, 73 + col * 8, 6 + row * 7 + std::sin(col * 0.9) * 2, 8, 7);
            cairo_fill(cr);
        }
    for (int i = 0; i < 4; ++i) sparkle(cr, 20 + 30 * i, 80 - 18 * (i % 2), 6, 0xfff0b0, 0.9);
}

// The star medal on its ribbon, close up (118 x 108 texels).
void paintMedal(cairo_t* cr) {
    glow(cr, 59, 60, 54, 0xfff0a0, 0.6);
    cairo_new_path(cr);
    cairo_move_to(cr, 38, 0);
    cairo_line_to(cr, 59, 44);
    cairo_line_to(cr, 80, 0);
    colour(cr, 0x3070e0);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    ball(cr, 59, 64, 32, 0xffe080, 0xc08010, 2.5);
    cairo_new_path(cr);
    starPath(cr, 59, 64, 22, 9, 5);
    cairo_close_path(cr);
    inked(cr, 42, 86, 0xfffff0, 0xffc040, 1.5);
    sparkle(cr, 36, 44, 9, 0xffffff, 0.95);
}

void paintSheetFirst(cairo_t* cr) {
    clear(cr);
    inPiece(cr, 0, 121, 335, 512, 256, [cr] { paintBust(cr, kWitch, false, false); });
    inPiece(cr, 369, 237, 512, 512, 150, [cr] {
        cairo_translate(cr, -53, -10);
        paintBust(cr, kRival, false, false);
    });
}

void paintSheetSecond(cairo_t* cr) {
    clear(cr);
    inPiece(cr, 0, 121, 335, 512, 256, [cr] { paintBust(cr, kWitch, true, true); });
    inPiece(cr, 369, 237, 512, 512, 143, [cr] { paintTower(cr); });
    inPiece(cr, 394, 0, 512, 108, 118, [cr] { paintMedal(cr); });
}

// The dawn over the goal town: painted in screen units (640 x 480).
void paintTown(cairo_t* cr) {
    cairo_scale(cr, 1024.0 / 640.0, 512.0 / 480.0);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
    stop(sky, 0.0, 0x404080);
    stop(sky, 0.45, 0xc090c0);
    stop(sky, 0.75, 0xffd0a0);
    stop(sky, 1.0, 0xfff0d0);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    glow(cr, 420, 380, 200, 0xfff0c0, 0.8, 0.15);
    for (int i = 0; i < 18; ++i) sparkle(cr, 30 + std::fmod(i * 137.0, 600), 20 + std::fmod(i * 71.0, 160), 3 + i % 3, 0xffffff, 0.7);
    // Roofs and the sea of houses, darker toward the bottom.
    for (int layer = 0; layer < 2; ++layer) {
        const double ground = 360 + layer * 50;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 480);
        for (int x = 0; x <= 640; x += 40) {
            const double h = 30 + std::fmod(x * 7.3 + layer * 53, 50);
            cairo_line_to(cr, x, ground - h + 12);
            cairo_line_to(cr, x + 20, ground - h - 10);
            cairo_line_to(cr, x + 40, ground - h + 12);
        }
        cairo_line_to(cr, 680, 480);
        cairo_close_path(cr);
        gradientFill(cr, ground - 90, 480, layer ? 0x604868 : 0x8a6a88, layer ? 0x281830 : 0x403048);
        cairo_new_path(cr);
    }
    // Lit windows.
    for (int i = 0; i < 40; ++i) {
        colour(cr, 0xffe090, 0.85);
        cairo_rectangle(cr, std::fmod(i * 97.0, 630), 400 + std::fmod(i * 31.0, 70), 5, 7);
        cairo_fill(cr);
    }
    // Streamers of the finish across the sky.
    for (int s = 0; s < 2; ++s) {
        cairo_new_path(cr);
        cairo_move_to(cr, -10, 120 + s * 60);
        cairo_curve_to(cr, 200, 190 + s * 60, 440, 190 + s * 60, 650, 110 + s * 60);
        colour(cr, s ? 0xff6090 : 0x60a0ff, 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// The first cover: the dawn light the fade-in opens on.
void paintDawn(cairo_t* cr) {
    cairo_scale(cr, 1024.0 / 640.0, 512.0 / 480.0);
    cairo_pattern_t* p = cairo_pattern_create_radial(320, 300, 10, 320, 300, 520);
    stop(p, 0.0, 0xffffff);
    stop(p, 0.4, 0xfff4dc);
    stop(p, 1.0, 0xf0c8a0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 12; ++i) {
        cairo_new_path(cr);
        const double a = pi * (0.05 + i / 11.0 * 0.9);
        cairo_move_to(cr, 320, 300);
        cairo_line_to(cr, 320 - std::cos(a - 0.03) * 700, 300 - std::sin(a - 0.03) * 700);
        cairo_line_to(cr, 320 - std::cos(a + 0.03) * 700, 300 - std::sin(a + 0.03) * 700);
        cairo_close_path(cr);
        colour(cr, 0xffffff, 0.25);
        cairo_fill(cr);
    }
    // The town's rooftops against the dawn, dusky rose: the story's first line is written over them,
    // white in the text band (screen y 370 to 430).
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 480);
    cairo_line_to(cr, 0, 362);
    const double roofs[][3] = {{0, 46, 362},   {46, 40, 350},  {86, 34, 366},  {120, 52, 354}, {172, 36, 344},
                               {208, 44, 360}, {252, 30, 348}, {282, 56, 364}, {338, 40, 352}, {378, 36, 368},
                               {414, 50, 346}, {464, 42, 358}, {506, 46, 350}, {552, 44, 362}, {596, 44, 352}};
    roofline(cr, roofs, 16);
    cairo_line_to(cr, 640, 356);
    cairo_line_to(cr, 640, 480);
    cairo_close_path(cr);
    cairo_pattern_t* town = cairo_pattern_create_linear(0, 330, 0, 480);
    stop(town, 0, 0x9a6478);
    stop(town, 1, 0x6a4058);
    cairo_set_source(cr, town);
    cairo_fill(cr);
    cairo_pattern_destroy(town);
    // A few windows already lit.
    for (int i = 0; i < 18; ++i) {
        const double x = 18 + i * 35 + (i % 3) * 6, y = 440 + (i % 4) * 8;
        colour(cr, 0xffe0a0, 0.75);
        cairo_rectangle(cr, x, y, 5, 6);
        cairo_fill(cr);
    }
}

// The last cover: the night of falling stars the story ends under.
void paintStarfall(cairo_t* cr) {
    cairo_scale(cr, 1024.0 / 640.0, 512.0 / 480.0);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
    stop(sky, 0.0, 0x080818);
    stop(sky, 0.6, 0x202050);
    stop(sky, 1.0, 0x503868);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    for (int i = 0; i < 90; ++i)
        sparkle(cr, std::fmod(i * 173.0, 640), std::fmod(i * 89.0, 440), 1.5 + (i % 4), 0xffffff, 0.5 + (i % 5) * 0.1);
    // Shooting stars falling to the right.
    for (int i = 0; i < 9; ++i) {
        const double x = 60 + std::fmod(i * 211.0, 560), y = 30 + std::fmod(i * 97.0, 260), len = 60 + (i % 3) * 30;
        cairo_pattern_t* tail = cairo_pattern_create_linear(x - len, y - len * 0.6, x, y);
        stop(tail, 0, 0xa0c0ff, 0);
        stop(tail, 1, 0xffffff, 0.9);
        cairo_set_source(cr, tail);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x - len, y - len * 0.6);
        cairo_line_to(cr, x, y);
        cairo_stroke(cr);
        cairo_pattern_destroy(tail);
        sparkle(cr, x, y, 6, 0xfff8e0, 1.0);
    }
    // A small broom rider against the moonless sky.
    cairo_new_path(cr);
    cairo_move_to(cr, 470, 150);
    cairo_line_to(cr, 530, 138);
    colour(cr, 0x101020);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, 500, 134, 6, 0, 2 * pi);
    cairo_fill(cr);
    cairo_move_to(cr, 492, 130);
    cairo_line_to(cr, 512, 112);
    cairo_line_to(cr, 508, 132);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The hills of the town, dark.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 480);
    cairo_curve_to(cr, 160, 400, 400, 430, 640, 390);
    cairo_line_to(cr, 640, 480);
    cairo_close_path(cr);
    colour(cr, 0x100818);
    cairo_fill(cr);
}

} // namespace

QS_PICTURE("ed00", 1024, 512, paintTown);
QS_PICTURE("ed01", 512, 512, paintSheetFirst);
QS_PICTURE("ed02", 512, 512, paintSheetSecond);
QS_PICTURE("ed03", 1024, 512, paintStarfall);
QS_PICTURE("ed04", 1024, 512, paintDawn);
