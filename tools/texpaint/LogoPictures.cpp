// The maker logo: three bands of one 256x256 picture, cut by v at 0.3 and 0.6 (rows 0-76, 77-153,
// 154-255). The logo scene adds pink vertex colours, so the shapes are black with their form in alpha.
#include <cmath>

#include "Picture.h"

namespace {
void centredText(cairo_t* cr, const char* text, double centreX, double baseline, double size, cairo_font_slant_t slant,
                 cairo_font_weight_t weight) {
    cairo_select_font_face(cr, "DejaVu Serif", slant, weight);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_move_to(cr, centreX - e.width / 2 - e.x_bearing, baseline);
    cairo_show_text(cr, text);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        double a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void paintLogo(cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);

    // Band A (slides in from the left): the first word.
    centredText(cr, "Quill", 128, 58, 52, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    // Band B (slides in from the right): the second word.
    centredText(cr, "Star Works", 128, 132, 40, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // Band C (the emblem): a falling star with its trail, and a thin frame.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 155, 256, 101);
    cairo_clip(cr);
    cairo_set_line_width(cr, 2.0);
    cairo_rectangle(cr, 6, 160, 244, 91);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.85 - i * 0.15);
        cairo_set_line_width(cr, 7.0 - i);
        cairo_move_to(cr, 30 + i * 14, 238 - i * 5);
        cairo_curve_to(cr, 70 + i * 10, 230 - i * 8, 110, 212, 150, 192);
        cairo_stroke(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    star(cr, 178, 196, 30, 12);
    cairo_fill(cr);
    centredText(cr, "presents", 206, 243, 16, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_restore(cr);
}
} // namespace

QS_PICTURE("logo", 256, 256, paintLogo);
