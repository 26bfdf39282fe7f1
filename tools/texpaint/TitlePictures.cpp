// Pictures of the title menu: the night picture on the right (t01, shown 480 pixels square at x 160),
// the title logo (t02, shown at 10..266 x 10..256, over the white strip and the picture) and the six
// menu bars stacked in one picture (t03, one sixth each). All three are drawn untinted: they carry
// their own colours, and the scene fades them by the vertex alpha.
#include <cmath>
#include <cstdint>

#include "Kit.h"
#include "Picture.h"

namespace {
using namespace texpaint::kit;

constexpr uint32_t ink = 0x201830;
// The witch's own colours, as her portrait has them.
constexpr uint32_t hairLight = 0xf0c060, hairDark = 0xb07830;
constexpr uint32_t dressLight = 0x5a3890, dressDark = 0x1c1038;
constexpr uint32_t accent = 0xff6090;

void clear(cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// A small fixed sequence, so the sky is the same in every build.
struct Scatter {
    uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
};

void sky(cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 512);
    stop(p, 0.0, 0x080a24);
    stop(p, 0.45, 0x241c58);
    stop(p, 0.75, 0x5a3470);
    stop(p, 0.92, 0xd07890);
    stop(p, 1.0, 0xf0b0a0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);

    Scatter s{12345u};
    for (int i = 0; i < 170; ++i) {
        const double x = s.next() * 512, y = s.next() * 400, r = 0.6 + s.next() * 1.4;
        const double a = 0.35 + s.next() * 0.65 * (1 - y / 520);
        colour(cr, s.next() < 0.3 ? 0xfff0c0 : 0xe0e8ff, a);
        cairo_arc(cr, x, y, r, 0, 2 * pi);
        cairo_fill(cr);
    }
    for (int i = 0; i < 12; ++i) {
        const double x = 40 + s.next() * 460, y = 20 + s.next() * 300;
        twinkle(cr, x, y, 4 + s.next() * 5, 0xfff8e0, 0.8);
    }
}

void moon(cairo_t* cr, double cx, double cy, double r) {
    glow(cr, cx, cy, r * 2.6, 0xfff0c0, 0.25);
    cairo_push_group(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * pi);
    colour(cr, 0xfff4d0);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, cx - r * 0.45, cy - r * 0.2, r * 0.9, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// A falling star: a fading streak down to the left and a bright head.
void fallingStar(cairo_t* cr, double x, double y, double length, double size) {
    const double dx = -0.8, dy = 0.6;
    cairo_pattern_t* p = cairo_pattern_create_linear(x - dx * length, y - dy * length, x, y);
    stop(p, 0, 0xfff0c0, 0);
    stop(p, 1, 0xfff0c0, 0.85);
    cairo_set_source(cr, p);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, size * 0.7);
    cairo_move_to(cr, x - dx * length, y - dy * length);
    cairo_line_to(cr, x, y);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    glow(cr, x, y, size * 3, 0xfff0b0, 0.6);
    star(cr, x, y, size * 1.6, 0xfff8d0, 1.0, 0.3);
}

void town(cairo_t* cr) {
    // Rooftops, a clock tower and a steeple, dark against the dusk.
    cairo_move_to(cr, 0, 512);
    cairo_line_to(cr, 0, 452);
    const double roofs[][3] = {{0, 40, 452},    {40, 36, 440},  {76, 28, 462},  {104, 44, 446}, {148, 30, 430},
                               {178, 40, 456},  {218, 26, 444}, {244, 48, 460}, {292, 34, 448}, {326, 30, 466},
                               {356, 42, 438},  {398, 36, 454}, {434, 40, 444}, {474, 38, 458}};
    roofline(cr, roofs, 14);
    cairo_line_to(cr, 512, 458);
    cairo_line_to(cr, 512, 512);
    cairo_close_path(cr);
    colour(cr, 0x140c24);
    cairo_fill(cr);
    // The clock tower.
    cairo_rectangle(cr, 120, 372, 26, 80);
    cairo_move_to(cr, 114, 374);
    cairo_line_to(cr, 133, 342);
    cairo_line_to(cr, 152, 374);
    cairo_close_path(cr);
    colour(cr, 0x140c24);
    cairo_fill(cr);
    cairo_arc(cr, 133, 392, 7, 0, 2 * pi);
    colour(cr, 0xffe0a0, 0.9);
    cairo_fill(cr);
    // The steeple.
    cairo_move_to(cr, 404, 456);
    cairo_line_to(cr, 404, 400);
    cairo_line_to(cr, 413, 352);
    cairo_line_to(cr, 422, 400);
    cairo_line_to(cr, 422, 456);
    cairo_close_path(cr);
    colour(cr, 0x140c24);
    cairo_fill(cr);
    // Lit windows.
    Scatter s{777u};
    for (int i = 0; i < 34; ++i) {
        const double x = 6 + s.next() * 496, y = 470 + s.next() * 34;
        colour(cr, 0xffd878, 0.55 + s.next() * 0.4);
        cairo_rectangle(cr, std::floor(x), std::floor(y), 4, 5);
        cairo_fill(cr);
    }
}

// The witch seen from the side, riding her broom up and to the left, centred on the origin.
void rider(cairo_t* cr) {
    // A trail of sparkles from the bristles.
    for (int i = 0; i < 7; ++i) {
        const double t = i / 6.0;
        twinkle(cr, 70 + 60 * t, 34 + 34 * t + (i % 2 ? 6 : -6), 9 - 5 * t, 0xfff0a0, 0.9 - 0.5 * t);
    }
    cairo_save(cr);
    cairo_rotate(cr, -0.32);
    // Broom: the stick, then the bristles at the back.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -78, 6);
    cairo_line_to(cr, 52, 6);
    colour(cr, ink);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    colour(cr, 0xb07038);
    cairo_set_line_width(cr, 5.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 44, 0);
    cairo_curve_to(cr, 62, -8, 86, -14, 100, -12);
    cairo_curve_to(cr, 92, 0, 94, 12, 102, 24);
    cairo_curve_to(cr, 86, 26, 62, 20, 44, 12);
    cairo_close_path(cr);
    inked(cr, -14, 26, 0xf0d070, 0xb08030, 2.5);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 52, 4 + i * 2);
        cairo_line_to(cr, 96, -8 + i * 9);
        colour(cr, 0x906020, 0.7);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    colour(cr, 0xc04040);
    cairo_rectangle(cr, 40, -1, 7, 14);
    cairo_fill(cr);

    // Cloak streaming back in the wind.
    cairo_move_to(cr, -8, -44);
    cairo_curve_to(cr, 20, -46, 50, -40, 82, -56);
    cairo_curve_to(cr, 70, -40, 74, -30, 88, -20);
    cairo_curve_to(cr, 60, -18, 40, -10, 22, 4);
    cairo_line_to(cr, -14, 4);
    cairo_close_path(cr);
    inked(cr, -56, 4, dressLight, dressDark, 2.5);
    // Body and the leg over the stick.
    cairo_move_to(cr, -20, -46);
    cairo_curve_to(cr, -4, -50, 10, -44, 14, -30);
    cairo_line_to(cr, 18, 2);
    cairo_curve_to(cr, 6, 10, -12, 8, -24, 2);
    cairo_curve_to(cr, -26, -16, -26, -34, -20, -46);
    cairo_close_path(cr);
    inked(cr, -50, 8, dressLight, dressDark, 2.5);
    cairo_move_to(cr, -16, 0);
    cairo_curve_to(cr, -26, 10, -34, 22, -40, 30);
    cairo_line_to(cr, -30, 36);
    cairo_curve_to(cr, -22, 24, -12, 14, 2, 8);
    cairo_close_path(cr);
    inked(cr, 0, 36, dressLight, dressDark, 2.0);
    cairo_arc(cr, -37, 35, 5, 0, 2 * pi);
    colour(cr, 0x603020);
    cairo_fill_preserve(cr);
    colour(cr, ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The arm reaching forward to the stick.
    cairo_move_to(cr, -16, -34);
    cairo_curve_to(cr, -30, -20, -44, -6, -52, 4);
    colour(cr, ink);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    colour(cr, dressLight);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_arc(cr, -53, 5, 5, 0, 2 * pi);
    colour(cr, 0xf8dcc8);
    cairo_fill_preserve(cr);
    colour(cr, ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Collar.
    cairo_move_to(cr, -22, -48);
    cairo_line_to(cr, -8, -38);
    cairo_line_to(cr, 4, -50);
    colour(cr, accent);
    cairo_fill(cr);

    // Hair flowing back, the head, the hat.
    cairo_move_to(cr, -4, -78);
    cairo_curve_to(cr, 20, -80, 40, -70, 56, -74);
    cairo_curve_to(cr, 44, -62, 30, -54, 6, -56);
    cairo_close_path(cr);
    inked(cr, -80, -54, hairLight, hairDark, 2.0);
    cairo_arc(cr, -14, -66, 18, 0, 2 * pi);
    inked(cr, -84, -48, 0xfff0e4, 0xf0c8b0, 2.5);
    cairo_move_to(cr, -32, -70);
    cairo_curve_to(cr, -30, -90, 0, -92, 4, -70);
    cairo_curve_to(cr, -6, -76, -20, -74, -32, -70);
    cairo_close_path(cr);
    inked(cr, -92, -70, hairLight, hairDark, 2.0);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, -27, -64);
    cairo_scale(cr, 1.0, 1.4);
    cairo_arc(cr, 0, 0, 3.5, 0, 2 * pi);
    cairo_restore(cr);
    colour(cr, 0x3060c0);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, -12, -82);
    cairo_scale(cr, 1.0, 0.36);
    cairo_arc(cr, 0, 0, 34, 0, 2 * pi);
    cairo_restore(cr);
    inked(cr, -94, -70, dressLight, dressDark, 2.5);
    cairo_move_to(cr, -30, -84);
    cairo_curve_to(cr, -20, -108, 0, -124, 30, -132);
    cairo_curve_to(cr, 40, -128, 52, -118, 64, -120);
    cairo_curve_to(cr, 40, -108, 24, -96, 12, -82);
    cairo_close_path(cr);
    inked(cr, -132, -82, dressLight, dressDark, 2.5);
    cairo_move_to(cr, -28, -88);
    cairo_curve_to(cr, -14, -92, 0, -92, 12, -88);
    colour(cr, accent);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Moonlit mist over the left of the picture, white where it meets the white strip. The menu bars and
// the time attack's stage list (dark letters, reaching x 294 on the screen, 143 here) lie on it.
void mist(cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 512, 0);
    stop(p, 0.0, 0xffffff);
    stop(p, 165.0 / 512, 0xfdfbff);
    stop(p, 200.0 / 512, 0xf4f0fc, 0.75);
    stop(p, 250.0 / 512, 0xe8e0f8, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Puffs along its edge, so it reads as cloud and not as a panel.
    Scatter s{4242u};
    for (int i = 0; i < 11; ++i) {
        const double y = i * 50 + s.next() * 20, r = 34 + s.next() * 22;
        glow(cr, 178 + s.next() * 26, y, r, 0xf8f4ff, 0.7, 0.35);
    }
}

// t01, 512 x 512: a starry dusk over the town, falling stars and the witch racing across out of the mist.
void paintPicture(cairo_t* cr) {
    sky(cr);
    moon(cr, 420, 92, 38);
    fallingStar(cr, 250, 120, 150, 6);
    fallingStar(cr, 470, 230, 120, 5);
    fallingStar(cr, 300, 395, 90, 4);
    fallingStar(cr, 330, 40, 110, 4);
    town(cr);
    mist(cr);
    // Lamplight in the lower right corner, where the frame rate is printed in dark grey
    // (screen 568 to 640 x 456 to 480, here 435 to 512 x 486 to 512).
    glow(cr, 500, 512, 64, 0xfff4e0, 0.95, 0.5);
    glow(cr, 456, 516, 40, 0xfff4e0, 0.9, 0.5);
    cairo_save(cr);
    cairo_translate(cr, 330, 270);
    cairo_scale(cr, 1.1, 1.1);
    rider(cr);
    cairo_restore(cr);
}

// Text with a round ink outline and a vertical gradient fill; returns the extents it used.
void inkedText(cairo_t* cr, const char* text, double x, double baseline, double size, uint32_t upper, uint32_t lower,
               double inkWidth, const char* face) {
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text);
    // A light halo first, so the letters read on the white strip and on the night picture alike.
    colour(cr, 0xffffff, 0.9);
    cairo_set_line_width(cr, inkWidth * 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    colour(cr, ink);
    cairo_set_line_width(cr, inkWidth);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, baseline - size * 0.85, 0, baseline);
    stop(p, 0, upper);
    stop(p, 1, lower);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

double textWidth(cairo_t* cr, const char* text, double size, const char* face) {
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    return e.x_advance;
}

// t02, 256 x 256: the title in two lines in the upper three quarters (the menu bars start below).
void paintLogo(cairo_t* cr) {
    clear(cr);
    const char* face = "IPAGothic";
    // The star the title is named after, behind the letters.
    glow(cr, 196, 58, 54, 0xfff0b0, 0.55);
    star(cr, 196, 58, 30, 0xffe070, 1.0, 0.2, 2.0);
    for (int i = 0; i < 4; ++i) twinkle(cr, 30 + i * 58, 178 - (i % 2) * 10, 6 - i * 0.5, 0xffd0e0, 0.9);

    const double smallSize = 40, bigSize = 92;
    const char* upper = "星降りの";
    const char* lower = "リゼ";
    inkedText(cr, upper, 128 - textWidth(cr, upper, smallSize, face) / 2, 62, smallSize, 0xfff8e0, 0xffb0c8, 4.0, face);
    inkedText(cr, lower, 128 - textWidth(cr, lower, bigSize, face) / 2, 156, bigSize, 0xfff0a0, 0xff6090, 6.0, face);
    // The subtitle under the name.
    cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 15);
    cairo_text_extents_t e;
    const char* sub = "Quill Star Race";
    cairo_text_extents(cr, sub, &e);
    cairo_move_to(cr, 128 - e.x_advance / 2, 186);
    cairo_text_path(cr, sub);
    colour(cr, 0xffffff, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    colour(cr, 0x402870);
    cairo_fill(cr);
}

// t03, 256 x 256: six bars of 256 x 42.67, each a ribbon with its item's name, kept clear of the
// band edges so a filtered sample never reaches the next bar.
void paintBars(cairo_t* cr) {
    clear(cr);
    static const char* const names[6] = {"Game Start", "Time Attack", "Records", "Music Room", "Option", "Exit"};
    static const uint32_t tints[6][2] = {{0x8a5ad8, 0x2a1868}, {0x5a78e0, 0x1a2868}, {0x48a8c8, 0x143850},
                                         {0xd86aa8, 0x5a1848}, {0x60b070, 0x1a4828}, {0x9a8ab0, 0x2a2038}};
    const double band = 256.0 / 6.0;
    for (int i = 0; i < 6; ++i) {
        const double top = i * band + 5, bottom = (i + 1) * band - 5, left = 4, right = 252;
        const double mid = (top + bottom) / 2, h = bottom - top;
        cairo_new_path(cr);
        cairo_move_to(cr, left + h * 0.35, top);
        cairo_line_to(cr, right, top);
        cairo_line_to(cr, right - h * 0.35, bottom);
        cairo_line_to(cr, left, bottom);
        cairo_close_path(cr);
        inked(cr, top, bottom, tints[i][0], tints[i][1], 2.0);
        // A thin light line along the top edge.
        cairo_move_to(cr, left + h * 0.35 + 3, top + 3);
        cairo_line_to(cr, right - 4, top + 3);
        colour(cr, 0xffffff, 0.45);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        star(cr, left + 24, mid, 9, 0xffe070, 1.0, 0.0, 1.2);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 21);
        cairo_text_extents_t e;
        cairo_text_extents(cr, names[i], &e);
        cairo_move_to(cr, left + 42, mid - e.height / 2 - e.y_bearing);
        cairo_text_path(cr, names[i]);
        colour(cr, ink);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        colour(cr, 0xfff8e8);
        cairo_fill(cr);
    }
}
} // namespace

QS_PICTURE("t01", 512, 512, paintPicture);
QS_PICTURE("t02", 256, 256, paintLogo);
QS_PICTURE("t03", 256, 256, paintBars);
