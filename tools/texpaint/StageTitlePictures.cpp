// The stage title cards sttl1 to sttl6: the upper half holds the short strip (the stage number),
// drawn 140 x 40; the lower half the long strip (the stage's name), drawn 240 x 60. The card is
// drawn with black vertex colours added, so the colours are the picture's own.
#include <cstdio>

#include "Kit.h"
#include "Picture.h"

namespace {
using namespace texpaint::kit;

constexpr int kWidth = 512, kHeight = 256;

struct Card {
    const char* name;
    uint32_t light, dark;
};
constexpr Card kCards[6] = {
    {"Starlit Street", 0xFFE8A0, 0xC06020}, {"Rolling Hill", 0xC8F0A0, 0x408030},
    {"Layered Sky", 0xA0E0FF, 0x3060A0},    {"Streaming Panels", 0xF0C0FF, 0x7040A0},
    {"Canyon Run", 0xFFC8A0, 0xA04030},     {"Tunnel of Stars", 0xE0E0FF, 0x4040A0},
};

void paintCard(cairo_t* cr, int stage) {
    const Card& card = kCards[stage - 1];
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    // Upper half: "STAGE n" between two thin rules, with a star at each end.
    char number[16];
    std::snprintf(number, sizeof number, "STAGE %d", stage);
    colour(cr, card.dark, 0.8);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 60, 18);
    cairo_line_to(cr, 452, 18);
    cairo_move_to(cr, 60, 110);
    cairo_line_to(cr, 452, 110);
    cairo_stroke(cr);
    star(cr, 34, 64, 24, card.light, 1.0);
    star(cr, 478, 64, 24, card.light, 1.0);
    label(cr, number, kWidth / 2.0, 64, 72, card.light, card.dark, 6, "DejaVu Serif");

    // Lower half: the stage's name on a soft ribbon.
    cairo_pattern_t* ribbon = cairo_pattern_create_linear(0, 0, kWidth, 0);
    stop(ribbon, 0.0, card.dark, 0.0);
    stop(ribbon, 0.2, card.dark, 0.55);
    stop(ribbon, 0.8, card.dark, 0.55);
    stop(ribbon, 1.0, card.dark, 0.0);
    cairo_set_source(cr, ribbon);
    cairo_rectangle(cr, 0, 150, kWidth, 84);
    cairo_fill(cr);
    cairo_pattern_destroy(ribbon);
    label(cr, card.name, kWidth / 2.0, 192, 54, 0xFFFFFF, card.dark, 5, "DejaVu Serif");
}

void paint1(cairo_t* cr) { paintCard(cr, 1); }
void paint2(cairo_t* cr) { paintCard(cr, 2); }
void paint3(cairo_t* cr) { paintCard(cr, 3); }
void paint4(cairo_t* cr) { paintCard(cr, 4); }
void paint5(cairo_t* cr) { paintCard(cr, 5); }
void paint6(cairo_t* cr) { paintCard(cr, 6); }
} // namespace

QS_PICTURE("sttl1", kWidth, kHeight, paint1);
QS_PICTURE("sttl2", kWidth, kHeight, paint2);
QS_PICTURE("sttl3", kWidth, kHeight, paint3);
QS_PICTURE("sttl4", kWidth, kHeight, paint4);
QS_PICTURE("sttl5", kWidth, kHeight, paint5);
QS_PICTURE("sttl6", kWidth, kHeight, paint6);
