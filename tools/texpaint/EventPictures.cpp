// Pictures of the dialogue events: the message window t06 (a rounded corner piece, a fill texel band
// and a speech tail, stretched by the window's quads) and the portraits tc00 to tc06.
// The window is drawn with the texture added to a black vertex colour, the portraits modulated by
// their tint, so both carry their own colours.
#include <cmath>
#include <cstdio>
#include <string>

#include "Kit.h"
#include "Picture.h"

namespace {
using namespace texpaint::kit;

constexpr uint32_t kFill = 0x1c2448;
constexpr uint32_t kRim = 0xe8e0ff;

void clear(cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// 128 x 128: the top-left quadrant (0 to 60 texels, u and v up to 0.47) is the corner, its inner
// edge at 60 to 62 the fill band the edges and centre stretch; the right half holds the tail.
void paintWindow(cairo_t* cr) {
    clear(cr);
    const double inner = 128 * 0.47, r = 44.0, rim = 3.0;
    // The fill reaches past the corner piece so the sampled band at 0.47 to 0.48 is solid.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 64);
    cairo_line_to(cr, 8, 8 + r);
    cairo_arc(cr, 8 + r, 8 + r, r, pi, 1.5 * pi);
    cairo_line_to(cr, 64, 8);
    cairo_line_to(cr, 64, 64);
    cairo_close_path(cr);
    colour(cr, kFill, 0.9);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 8 + rim / 2, inner + 6);
    cairo_line_to(cr, 8 + rim / 2, 8 + r);
    cairo_arc(cr, 8 + r, 8 + r, r - rim / 2, pi, 1.5 * pi);
    cairo_line_to(cr, inner + 6, 8 + rim / 2);
    colour(cr, kRim, 1.0);
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
    // A faint star in the corner, the race's emblem.
    colour(cr, kRim, 0.5);
    for (int i = 0; i < 10; ++i) {
        const double rr = i % 2 == 0 ? 7.0 : 3.0, a = -pi / 2 + i * pi / 5;
        if (i == 0) cairo_move_to(cr, 30 + rr * std::cos(a), 30 + rr * std::sin(a));
        else cairo_line_to(cr, 30 + rr * std::cos(a), 30 + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_fill(cr);

    // The tail (u 0.51 to 0.98, v 0.02 to 0.98): wide where it meets the window at the bottom,
    // pointing up and to the left, towards the speaker.
    const double x0 = 128 * 0.51, x1 = 128 * 0.98, y0 = 128 * 0.02, y1 = 128 * 0.98;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + 4, y1);
    cairo_curve_to(cr, x0 + 14, y1 - 40, x0 + 6, y0 + 30, x0 + 2, y0 + 2);
    cairo_curve_to(cr, x0 + 24, y0 + 36, x1 - 10, y1 - 36, x1 - 2, y1);
    cairo_close_path(cr);
    colour(cr, kFill, 0.9);
    cairo_fill_preserve(cr);
    colour(cr, kRim, 1.0);
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
    // The base joins the window's top edge, whose rim it covers.
    cairo_rectangle(cr, x0 + 6, y1 - 4, x1 - x0 - 10, 6);
    colour(cr, kFill, 0.9);
    cairo_fill(cr);
}

struct Character {
    const char* name;
    uint32_t hair, hairDark, eyes, dress, accent;
    bool hat;
    bool longHair;
};

// The witch and the five rivals of the race, and the unknown last one.
const Character kCharacters[] = {
    {"Rize", 0xf0c060, 0xb07830, 0x3060c0, 0x402870, 0xff6090, true, false},
    {"Calete", 0xe05040, 0x902820, 0x40a040, 0xc03030, 0xffd040, false, false},
    {"Catherine", 0xf8f0d0, 0xc0b080, 0x6050c0, 0x3050a0, 0xffffff, false, true},
    {"Synlie", 0x60c0a0, 0x307860, 0x208060, 0x307040, 0xa0f0c0, true, true},
    {"Ckirt", 0x303040, 0x101018, 0xc02020, 0x202028, 0xc0c0d0, false, false},
    {"Dyana", 0xb080e0, 0x704898, 0xd04080, 0x602080, 0xf0c0ff, true, true},
    {"?", 0x404050, 0x202028, 0xe0e0ff, 0x181820, 0x8080a0, false, true},
};

void ink(cairo_t* cr, double width = 3.0) {
    colour(cr, 0x201830);
    cairo_set_line_width(cr, width);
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

// 256 x 256, shown 360 pixels square at the bottom of the screen: a bust facing the centre.
void paintPortrait(cairo_t* cr, const Character& c) {
    clear(cr);
    const double cx = 128, headY = 100, headR = 46;
    // Long hair behind the shoulders.
    if (c.longHair) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 58, headY - 10);
        cairo_curve_to(cr, cx - 80, headY + 60, cx - 70, headY + 120, cx - 50, 230);
        cairo_line_to(cr, cx + 50, 230);
        cairo_curve_to(cr, cx + 70, headY + 120, cx + 80, headY + 60, cx + 58, headY - 10);
        cairo_close_path(cr);
        gradientFill(cr, headY, 230, c.hair, c.hairDark);
        ink(cr);
    }
    // Shoulders and dress.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 96, 256);
    cairo_curve_to(cr, cx - 92, 190, cx - 50, 168, cx - 20, 160);
    cairo_line_to(cr, cx + 20, 160);
    cairo_curve_to(cr, cx + 50, 168, cx + 92, 190, cx + 96, 256);
    cairo_close_path(cr);
    gradientFill(cr, 160, 256, c.dress, 0x100818);
    ink(cr);
    // Collar with the accent colour.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 26, 162);
    cairo_line_to(cr, cx, 196);
    cairo_line_to(cr, cx + 26, 162);
    colour(cr, c.accent);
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
    // Eyes: large, looking slightly to the side.
    for (int side : {-1, 1}) {
        const double ex = cx + side * 18 + 3, ey = headY + 6;
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        cairo_scale(cr, 1.0, 1.35);
        cairo_arc(cr, 0, 0, 8, 0, 2 * pi);
        cairo_restore(cr);
        colour(cr, c.eyes);
        cairo_fill_preserve(cr);
        ink(cr, 2.0);
        colour(cr, 0xffffff);
        cairo_arc(cr, ex - 2, ey - 5, 3, 0, 2 * pi);
        cairo_fill(cr);
    }
    // Mouth.
    cairo_new_path(cr);
    cairo_arc(cr, cx + 3, headY + 24, 6, 0.2 * pi, 0.8 * pi);
    ink(cr, 2.0);
    // Fringe.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - headR - 4, headY + 8);
    cairo_curve_to(cr, cx - headR - 6, headY - headR - 14, cx + headR + 6, headY - headR - 14, cx + headR + 4, headY + 8);
    // The fringe's lower edge: locks that scallop from the right temple back to the left one.
    const double step = (2 * headR + 8) / 5.0;
    for (int i = 0; i < 5; ++i) {
        const double x0 = cx + headR + 4 - i * step, x1 = x0 - step;
        const double tip = i == 0 || i == 4 ? headY - 4 : headY - 14;
        cairo_curve_to(cr, x0 - step * 0.2, headY - 26, x1 + step * 0.3, headY - 24, x1, i == 4 ? headY + 8 : tip);
    }
    cairo_close_path(cr);
    gradientFill(cr, headY - headR - 14, headY + 8, c.hair, c.hairDark);
    ink(cr);
    if (c.hat) {
        // The pointed hat of a witch, leaning back.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 74, headY - 30);
        cairo_curve_to(cr, cx - 30, headY - 44, cx + 30, headY - 44, cx + 74, headY - 30);
        cairo_curve_to(cr, cx + 40, headY - 56, cx + 20, headY - 60, cx + 16, headY - 64);
        cairo_curve_to(cr, cx + 30, headY - 110, cx + 60, headY - 120, cx + 84, headY - 128);
        cairo_curve_to(cr, cx + 40, headY - 110, cx - 6, headY - 90, cx - 16, headY - 62);
        cairo_curve_to(cr, cx - 30, headY - 58, cx - 50, headY - 50, cx - 74, headY - 30);
        cairo_close_path(cr);
        gradientFill(cr, headY - 128, headY - 30, c.dress, 0x100818);
        ink(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 20, headY - 60);
        cairo_curve_to(cr, cx, headY - 66, cx + 14, headY - 66, cx + 22, headY - 62);
        colour(cr, c.accent);
        cairo_set_line_width(cr, 6.0);
        cairo_stroke(cr);
    }
    if (c.name[0] == '?') {
        // The unknown rival stays in shadow.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        colour(cr, 0x101018, 0.75);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
}

struct Registrations {
    Registrations() {
        static char names[7][8];
        for (int i = 0; i < 7; ++i) {
            std::snprintf(names[i], sizeof names[i], "tc%02d", i);
            const Character* c = &kCharacters[i];
            texpaint::registerPicture({names[i], 256, 256, [c](cairo_t* cr) { paintPortrait(cr, *c); }});
        }
    }
};
const Registrations registrations;
} // namespace

QS_PICTURE("t06", 128, 128, paintWindow);
