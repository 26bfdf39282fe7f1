// The bitmap font ./img/font.tex: 16 x 8 cells of 32 x 64 texels. The print colour is added to the
// texel colour, so every cell is black with its shape in alpha: the ASCII letters, the keys of the
// name-entry keyboard (0x80 to 0x86) and the title marks of the records viewer (0x87 to 0x8F, 0x96 to 0x9F).
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Picture.h"

namespace {

// Paints the sheet in three passes over one cairo context: the ASCII letters go straight to their
// cells, the key caps and marks are drawn through inCellOf, and rimCells then rebuilds each pixel
// from the finished alpha. A special painter works in cell coordinates, with (0, 0) at the cell's
// upper left and y growing downwards, and cuts holes by switching the operator to CLEAR and back
// to OVER. The rim pass has to come last, because it takes whatever alpha it finds as the shape to
// be rimmed.
constexpr double pi = 3.14159265358979323846;
constexpr int cellWidth = 32;
constexpr int cellHeight = 64;
// The marks stand where a capital letter stands: centred on this point, about 26 texels wide.
constexpr double markCentreY = 31.0;

// Sets the source and leaves path and operator alone. CLEAR ignores the source colour, so a
// painter can ink once, cut a hole and go on drawing without calling this again.
void ink(cairo_t* cr, double alpha = 1.0) { cairo_set_source_rgba(cr, 0, 0, 0, alpha); }

// Builds the path and leaves the filling to the caller. Corners alternate between the outer and
// inner radius, pi / points apart: 5 points give 10 corners at 36 degree steps. The default turn
// puts the first tip straight up, since y grows downwards.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = -pi / 2) {
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2) ? inner : outer;
        const double a = turn + i * pi / points;
        // The first corner has to be a move, or a line would run to it from any current point left
        // in the path.
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Builds the path from the lower tip at cy + s up the left side to the notch at cy - 0.45 s, then
// mirrors it down the right. With cy = 32 and s = 12 the tip is at y 44 and the notch at y 26.6.
// The caller fills it.
void heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + s);
    cairo_curve_to(cr, cx - 1.6 * s, cy - 0.1 * s, cx - 0.9 * s, cy - 1.3 * s, cx, cy - 0.45 * s);
    cairo_curve_to(cr, cx + 0.9 * s, cy - 1.3 * s, cx + 1.6 * s, cy - 0.1 * s, cx, cy + s);
    cairo_close_path(cr);
}

void roundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
    // cairo_arc draws a line from the current point to its start, so this drops any current point
    // first. The same joining line is what makes the straight sides between the four corner arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 1.5 * pi);
    cairo_close_path(cr);
}

// A keyboard key: a solid cap with its label cut out of it.
void keyCap(cairo_t* cr, const char* label, double size) {
    ink(cr);
    // The cap spans x 1 to 31 and y 15 to 49, so its middle is (16, 32), the point the label is
    // centred on below.
    roundedBox(cr, 1, 15, 30, 34, 5);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, label, &e);
    // Centres the inked box of the label rather than its advance. Ink starts at the pen position
    // plus the bearing, so the bearing is taken off: a width of 20 and a bearing of 1 put the pen
    // at x 5 and the ink from 6 to 26.
    cairo_move_to(cr, 16 - e.width / 2 - e.x_bearing, 32 - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, label);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void keyEnd(cairo_t* cr) { keyCap(cr, "END", 10); }
void keySpace(cairo_t* cr) { keyCap(cr, "SP", 13); }

void keyDelete(cairo_t* cr) {
    ink(cr);
    roundedBox(cr, 1, 15, 30, 34, 5);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // A left arrow cut out of the cap, mirrored about y 32: tip at x 6, head up to x 14, shaft 6
    // texels thick from y 29 to 35.
    cairo_move_to(cr, 6, 32);
    cairo_line_to(cr, 14, 24);
    cairo_line_to(cr, 14, 29);
    cairo_line_to(cr, 26, 29);
    cairo_line_to(cr, 26, 35);
    cairo_line_to(cr, 14, 35);
    cairo_line_to(cr, 14, 40);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The four picture letters of the name entry: heart, star, note and crescent moon.
void letterHeart(cairo_t* cr) {
    ink(cr);
    heart(cr, 16, 32, 12);
    cairo_fill(cr);
}

void letterStar(cairo_t* cr) {
    ink(cr);
    star(cr, 16, 33, 15, 6.2, 5);
    cairo_fill(cr);
}

void letterNote(cairo_t* cr) {
    ink(cr);
    cairo_save(cr);
    cairo_translate(cr, 11, 42);
    // The scale acts while the arc is added, and the path keeps its shape after the restore. The
    // note head is therefore 13 wide and 10 high, from x 4.5 to 17.5, and overlaps the stem that
    // starts at x 15.
    cairo_scale(cr, 1.3, 1.0);
    cairo_arc(cr, 0, 0, 5, 0, 2 * pi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, 15, 16, 3, 26);
    cairo_fill(cr);
    cairo_move_to(cr, 18, 16);
    cairo_curve_to(cr, 26, 20, 28, 26, 24, 32);
    cairo_curve_to(cr, 25, 27, 22, 24, 18, 23);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void letterMoon(cairo_t* cr) {
    ink(cr);
    cairo_arc(cr, 16, 32, 14, 0, 2 * pi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The cutting disc sits 7 right and 5 up of the full one, which leaves a crescent at the lower
    // left. It reaches x 35, past the cell's edge at 32, so the clip set by inCellOf is what keeps
    // it from erasing part of the next cell.
    cairo_arc(cr, 23, 27, 12, 0, 2 * pi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Title marks.
void markSalamander(cairo_t* cr) { // a flame
    ink(cr);
    cairo_move_to(cr, 16, 14);
    cairo_curve_to(cr, 30, 28, 30, 46, 16, 48);
    cairo_curve_to(cr, 2, 46, 3, 30, 11, 24);
    cairo_curve_to(cr, 11, 30, 13, 33, 15, 33);
    cairo_curve_to(cr, 13, 26, 14, 20, 16, 14);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The inner flame is cut as a hole. It ends where it began, so the fill needs no explicit
    // close.
    cairo_move_to(cr, 16, 32);
    cairo_curve_to(cr, 23, 38, 22, 45, 16, 45);
    cairo_curve_to(cr, 11, 45, 10, 39, 16, 32);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void markFireworks(cairo_t* cr) { // a burst of rays
    ink(cr);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Twelve separate rays 30 degrees apart, from radius 5 to 14, gathered in one path for one
    // stroke. The round caps add half the line width, so the rays reach 15.3 from the centre and
    // still fit the 32 texel cell.
    for (int i = 0; i < 12; ++i) {
        const double a = i * pi / 6;
        cairo_move_to(cr, 16 + 5 * std::cos(a), markCentreY + 5 * std::sin(a));
        cairo_line_to(cr, 16 + 14 * std::cos(a), markCentreY + 14 * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_arc(cr, 16, markCentreY, 2.5, 0, 2 * pi);
    cairo_fill(cr);
}

void markSylph(cairo_t* cr) { // three wind strokes
    ink(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double ys[] = {21, 31, 41};
    const double lengths[] = {22, 27, 18};
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 3, ys[i]);
        cairo_line_to(cr, 3 + lengths[i] - 5, ys[i]);
        // The curl starts at pi / 2, the lowest point of its circle, which is exactly where the
        // straight part ends. For the middle stroke the line stops at (25, 31) and the circle is
        // centred on (25, 27), so the two join without a kink.
        cairo_arc(cr, 3 + lengths[i] - 5, ys[i] - 4, 4, pi / 2, 1.9 * pi);
    }
    cairo_stroke(cr);
}

void markTyphoon(cairo_t* cr) { // a spiral
    ink(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A polyline of 61 points: the angle runs to 18 radians, nearly three turns, while the radius
    // grows from 1 to 14.8. Raising the count widens the spiral as well as lengthening it, so the
    // cell's half width of 16 limits it.
    for (int i = 0; i <= 60; ++i) {
        const double a = i * 0.3;
        const double r = 1 + i * 0.23;
        const double x = 16 + r * std::cos(a), y = markCentreY + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
}

void markGaruda(cairo_t* cr) { // a lightning bolt
    ink(cr);
    cairo_move_to(cr, 20, 13);
    cairo_line_to(cr, 6, 34);
    cairo_line_to(cr, 15, 34);
    cairo_line_to(cr, 11, 50);
    cairo_line_to(cr, 27, 27);
    cairo_line_to(cr, 18, 27);
    cairo_line_to(cr, 23, 13);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void markThunder(cairo_t* cr) { // a cloud with a bolt below
    ink(cr);
    cairo_arc(cr, 10, 27, 6, 0, 2 * pi);
    // Both discs share one path. The line cairo_arc adds from (16, 27) to (25, 22) lies inside
    // this second disc, so it does not show in the fill.
    cairo_arc(cr, 17, 22, 8, 0, 2 * pi);
    cairo_fill(cr);
    cairo_arc(cr, 24, 28, 6, 0, 2 * pi);
    cairo_fill(cr);
    cairo_rectangle(cr, 8, 26, 18, 8);
    cairo_fill(cr);
    cairo_move_to(cr, 17, 34);
    cairo_line_to(cr, 11, 43);
    cairo_line_to(cr, 16, 43);
    cairo_line_to(cr, 13, 51);
    cairo_line_to(cr, 22, 40);
    cairo_line_to(cr, 17, 40);
    cairo_line_to(cr, 21, 34);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void markPure(cairo_t* cr) { // a five-petal flower
    ink(cr);
    for (int i = 0; i < 5; ++i) {
        const double a = -pi / 2 + i * 2 * pi / 5;
        // Each petal is filled on its own, so no joining lines run between the arcs. The centres
        // lie 7.5 out with radius 6.5, so neighbours overlap and the petals stop 1 texel short of
        // the centre, where the hole is cut afterwards.
        cairo_arc(cr, 16 + 7.5 * std::cos(a), markCentreY + 7.5 * std::sin(a), 6.5, 0, 2 * pi);
        cairo_fill(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, 16, markCentreY, 3.5, 0, 2 * pi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void markSpeedStar(cairo_t* cr) { // a star with speed lines
    ink(cr);
    // Shifted right of the cell's middle to make room for the lines. Its left tip is near x 9.5,
    // and the lines end at x 9 with their round caps.
    star(cr, 20, markCentreY, 11, 4.6, 5);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double ys[] = {26, 32, 38};
    for (double y : ys) {
        cairo_move_to(cr, 1.5, y);
        cairo_line_to(cr, 8, y);
    }
    cairo_stroke(cr);
}

void markTooSlow(cairo_t* cr) { // an hourglass
    ink(cr);
    cairo_rectangle(cr, 5, 14, 22, 3);
    cairo_rectangle(cr, 5, 46, 22, 3);
    cairo_fill(cr);
    // One outline runs round both bulbs, pinched to 3 texels at y 31.5.
    cairo_move_to(cr, 7, 17);
    cairo_line_to(cr, 25, 17);
    cairo_line_to(cr, 17.5, 31.5);
    cairo_line_to(cr, 25, 46);
    cairo_line_to(cr, 7, 46);
    cairo_line_to(cr, 14.5, 31.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // Only the upper bulb is hollowed, so the glass looks run out, with the lower half full.
    cairo_move_to(cr, 10, 20);
    cairo_line_to(cr, 22, 20);
    cairo_line_to(cr, 16, 29);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void markSafety(cairo_t* cr) { // a shield
    ink(cr);
    cairo_move_to(cr, 16, 13);
    cairo_curve_to(cr, 21, 16, 25, 17, 29, 17);
    cairo_curve_to(cr, 29, 34, 25, 44, 16, 50);
    cairo_curve_to(cr, 7, 44, 3, 34, 3, 17);
    cairo_curve_to(cr, 7, 17, 11, 16, 16, 13);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The two bars cross in one path. Both rectangles wind the same way, so under cairo's default
    // winding rule the crossing is cut too and does not stay solid.
    cairo_rectangle(cr, 14.5, 19, 3, 24);
    cairo_rectangle(cr, 7, 26, 18, 3);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void markMeister(cairo_t* cr) { // a crown
    ink(cr);
    cairo_move_to(cr, 3, 20);
    cairo_line_to(cr, 10, 30);
    cairo_line_to(cr, 16, 16);
    cairo_line_to(cr, 22, 30);
    cairo_line_to(cr, 29, 20);
    cairo_line_to(cr, 27, 42);
    cairo_line_to(cr, 5, 42);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The band starts 2 texels below the crown. rimCells later turns that gap into a pale line.
    cairo_rectangle(cr, 5, 44, 22, 4);
    cairo_fill(cr);
}

void markDeathBringer(cairo_t* cr) { // a skull
    ink(cr);
    cairo_arc(cr, 16, 28, 12, 0, 2 * pi);
    cairo_fill(cr);
    cairo_rectangle(cr, 9, 34, 14, 13);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, 11, 30, 3.6, 0, 2 * pi);
    cairo_fill(cr);
    cairo_arc(cr, 21, 30, 3.6, 0, 2 * pi);
    cairo_fill(cr);
    cairo_move_to(cr, 16, 34);
    cairo_line_to(cr, 14, 38);
    cairo_line_to(cr, 18, 38);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Two slots 1.5 wide, placed evenly about x 16 and running to the jaw's lower edge at y 47,
    // leave three teeth.
    cairo_rectangle(cr, 12.5, 42, 1.5, 5);
    cairo_rectangle(cr, 18, 42, 1.5, 5);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void markDiamond(cairo_t* cr) { // spare cell
    ink(cr);
    cairo_move_to(cr, 16, 17);
    cairo_line_to(cr, 27, markCentreY);
    cairo_line_to(cr, 16, 46);
    cairo_line_to(cr, 5, markCentreY);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void markRing(cairo_t* cr) { // spare cell
    ink(cr);
    cairo_set_line_width(cr, 4);
    // The stroke lies half on either side of the radius, so the ring covers 8 to 12 from the
    // centre.
    cairo_arc(cr, 16, markCentreY, 10, 0, 2 * pi);
    cairo_stroke(cr);
}

void markGreedy(cairo_t* cr) { // a gem
    ink(cr);
    cairo_move_to(cr, 9, 18);
    cairo_line_to(cr, 23, 18);
    cairo_line_to(cr, 29, 26);
    cairo_line_to(cr, 16, 47);
    cairo_line_to(cr, 3, 26);
    cairo_close_path(cr);
    cairo_fill(cr);
    // CLEAR applies to strokes as well as fills, so the facet lines below are erased out of the
    // solid gem.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 4, 26);
    cairo_line_to(cr, 28, 26);
    cairo_move_to(cr, 12, 19);
    cairo_line_to(cr, 16, 45);
    cairo_line_to(cr, 20, 19);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void markGrazer(cairo_t* cr) { // a bullet brushing a spark
    ink(cr);
    cairo_arc(cr, 19, 35, 8, 0, 2 * pi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, 19, 35, 3.5, 0, 2 * pi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Drawn after the operator is back to OVER, or the spark would erase instead of ink. Four
    // points with turn 0 put its tips right, down, left and up, from x 1 to 15.
    star(cr, 8, 21, 7, 2, 4, 0);
    cairo_fill(cr);
}

void markBraveHeart(cairo_t* cr) { // a heart with a sword through it
    ink(cr);
    heart(cr, 16, 34, 11);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // A slot 4 wide is cut first and the blade, 2 wide, is inked into it, which leaves a 1 texel
    // gap on each side to part the sword from the heart. Cutting after inking would remove the
    // blade.
    cairo_rectangle(cr, 14, 12, 4, 33);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_rectangle(cr, 15, 12, 2, 30);
    cairo_rectangle(cr, 10, 19, 12, 2.5);
    cairo_fill(cr);
}

void markCoward(cairo_t* cr) { // a teardrop
    ink(cr);
    cairo_move_to(cr, 16, 13);
    cairo_curve_to(cr, 20, 24, 27, 30, 27, 38);
    // Begins at (27, 38), where the first curve ends, and passes through the bottom to (5, 38),
    // where the next one starts, so the outline stays continuous.
    cairo_arc(cr, 16, 38, 11, 0, pi);
    cairo_curve_to(cr, 5, 30, 12, 24, 16, 13);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, 12, 39, 3, 0, 2 * pi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void markSniper(cairo_t* cr) { // a crosshair
    ink(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, 16, markCentreY, 10, 0, 2 * pi);
    // The line width is read when stroking, so the ring is stroked before the width changes for
    // the hairs. The stroke also empties the path, which keeps the ring from being drawn again
    // with them.
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 16, markCentreY - 15);
    cairo_line_to(cr, 16, markCentreY - 4);
    cairo_move_to(cr, 16, markCentreY + 4);
    cairo_line_to(cr, 16, markCentreY + 15);
    cairo_move_to(cr, 1, markCentreY);
    cairo_line_to(cr, 12, markCentreY);
    cairo_move_to(cr, 20, markCentreY);
    cairo_line_to(cr, 31, markCentreY);
    cairo_stroke(cr);
    cairo_arc(cr, 16, markCentreY, 1.8, 0, 2 * pi);
    cairo_fill(cr);
}

using CellPainter = void (*)(cairo_t*);
// Ties a character code to the painter of its cell. The painter gets a context already moved and
// clipped to that cell.
struct Special {
    int code;
    CellPainter paint;
};
// Codes 0x90 to 0x95 have no entry, so their cells stay transparent. The order of entries does not
// matter, as each code has a cell of its own.
const Special specials[] = {
    {0x80, keyEnd},        {0x81, keyDelete},     {0x82, keySpace},        {0x83, letterHeart},
    {0x84, letterStar},    {0x85, letterNote},    {0x86, letterMoon},      {0x87, markSalamander},
    {0x88, markFireworks}, {0x89, markSylph},     {0x8A, markTyphoon},     {0x8B, markGaruda},
    {0x8C, markThunder},   {0x8D, markPure},      {0x8E, markSpeedStar},   {0x8F, markTooSlow},
    {0x96, markSafety},    {0x97, markMeister},   {0x98, markDeathBringer}, {0x99, markDiamond},
    {0x9A, markRing},      {0x9B, markGreedy},    {0x9C, markGrazer},      {0x9D, markBraveHeart},
    {0x9E, markCoward},    {0x9F, markSniper},
};

// The cell of character code c (glyph c - 32).
void inCellOf(cairo_t* cr, int code, CellPainter paint) {
    // Code 0x87 is 135, so the glyph is 103: column 7, row 6, with its corner at (224, 384). The
    // sheet has 128 cells, so codes 32 to 159 land on it; a lower code wraps to 224 or more, below
    // the last row.
    const int glyph = (code - 32) & 0xFF;
    // Save and restore undo the move, the clip and any operator, font or line width a painter
    // sets. The path is not part of that state, so a painter has to use up its own path by filling
    // or stroking it.
    cairo_save(cr);
    cairo_translate(cr, (glyph % 16) * cellWidth, (glyph / 16) * cellHeight);
    cairo_rectangle(cr, 0, 0, cellWidth, cellHeight);
    // Limits inking and erasing to this cell. It also consumes the rectangle, so the painter
    // starts with an empty path.
    cairo_clip(cr);
    paint(cr);
    cairo_restore(cr);
}

// A pale rim around every shape of every cell, under its black ink: the print colour added to black
// gives the letters their colour, added to white it stays white, so dark letters keep a light edge on
// any background. The cells are drawn squeezed (64 texels to 20 to 40 pixels high, 32 to 12 to 30
// wide), so the rim is taller in texels than wide.
void rimCells(cairo_t* cr) {
    // The radii are in texels, and soft is the part of the radius over which the rim fades. One
    // texel sideways is d = 0.625 and gets the full rim; three texels up is d = 0.75 and gets
    // about 0.71; at d = 1 nothing is left.
    constexpr double rimX = 1.6, rimY = 4.0, soft = 0.35, rimAlpha = 0.9;
    cairo_surface_t* surface = cairo_get_target(cr);
    // Pending drawing has to reach the memory before it is read directly. The mark_dirty call at
    // the end is the counterpart, telling cairo that the pixels changed behind its back.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // The stride is in bytes and may include padding, so it is turned into 4-byte pixels. The
    // surface data is indexed by stride, while the packed shape copy is indexed by w.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    // A copy of the original alpha. The loop below overwrites the surface in place, and reading
    // neighbours from there would take fresh rim for shape and let it spread.
    std::vector<uint8_t> shape(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) shape[static_cast<size_t>(y) * w + x] = data[y * stride + x] >> 24;
    const int rx = static_cast<int>(std::ceil(rimX)), ry = static_cast<int>(std::ceil(rimY));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The rim stays inside the cell, so a letter never reaches into its neighbour's.
            const int cx = x - x % cellWidth, cy = y - y % cellHeight;
            double rim = 0;
            for (int dy = -ry; dy <= ry; ++dy)
                for (int dx = -rx; dx <= rx; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    // Skips neighbours in other cells. As the sheet is a whole number of cells
                    // each way, this also keeps the indexes inside the shape array.
                    if (sx < cx || sx >= cx + cellWidth || sy < cy || sy >= cy + cellHeight) continue;
                    const double d = std::hypot(dx / rimX, dy / rimY);
                    const double reach = std::clamp((1 - d) / soft, 0.0, 1.0);
                    // Takes the strongest neighbour instead of a sum, so the rim stays within 0 to
                    // 1 however much ink is near. The pixel itself counts with full reach, so rim
                    // is at least its own coverage.
                    rim = std::max(rim, reach * shape[static_cast<size_t>(sy) * w + sx] / 255.0);
                }
            const double a = shape[static_cast<size_t>(y) * w + x] / 255.0;
            // Black ink over the white rim, premultiplied.
            const double under = rim * rimAlpha * (1 - a);
            // A shape value of 51 gives a = 0.2; with a full rim, under is 0.9 * 0.8 = 0.72, so
            // alpha becomes 235 and white 184. Solid ink has under = 0 and stays black. White
            // cannot exceed alpha, as premultiplied pixels require.
            const uint32_t alpha = static_cast<uint32_t>(std::lround((a + under) * 255));
            const uint32_t white = static_cast<uint32_t>(std::lround(under * 255));
            data[y * stride + x] = alpha << 24 | white << 16 | white << 8 | white;
        }
    cairo_surface_mark_dirty(surface);
}

void paintFont(cairo_t* cr) {
    // Makes the whole sheet transparent, so cells that get no drawing, such as the space at glyph
    // 0, stay empty.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    // Letters: a bold monospaced face whose advance fills the cell, baseline a little below the middle.
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 48);
    cairo_font_options_t* options = cairo_font_options_create();
    // Grey antialiasing gives one coverage value per pixel, which suits rimCells, as it reads
    // nothing but alpha. The options have to be set before the extents are measured, so that
    // measuring and drawing agree.
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    // cairo_set_font_options took its own copy, so this one can go at once.
    cairo_font_options_destroy(options);
    for (int code = 33; code <= 126; ++code) {
        const int glyph = code - 32;
        const char text[2] = {static_cast<char>(code), 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, text, &e);
        ink(cr);
        // Centres the advance, not the ink, so each letter keeps its natural place in the
        // monospaced cell. For 'A', code 65, the glyph is 33, the cell corner (32, 128) and the
        // baseline y 174. No clip is set here, so a larger size or another face must still fit the
        // cell.
        cairo_move_to(cr, (glyph % 16) * cellWidth + (cellWidth - e.x_advance) / 2, (glyph / 16) * cellHeight + 46);
        cairo_show_text(cr, text);
    }
    for (const Special& s : specials) inCellOf(cr, s.code, s.paint);
    // Needs all shapes in place and should run once: a second run would treat the pale rim as ink
    // and turn it black.
    rimCells(cr);
}

} // namespace

// The size has to match the grid: 16 columns of 32 and 8 rows of 64 texels. inCellOf and the
// letter loop compute positions from the cell size without checking the surface.
QS_PICTURE("font", 512, 512, paintFont);
