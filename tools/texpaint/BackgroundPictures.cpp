// The textures of the stage backgrounds of the street, the hill and the mountains: bg10 the road,
// bg11 the houses (walls left, roofs right), bg12 the fir, bg20 the sky, bg21 the grass of the hill,
// bg22 the sun and its flare ghosts, bg50 the valley floor, bg51 two puffs, bg52 the canyon rock
// (ledge left, cliff right). Soft, light colours under the play: bullets must read over all of them.
#include <cmath>
#include <cstdint>

#include "Kit.h"
#include "Picture.h"

namespace {
using namespace texpaint::kit;

// A fixed sequence, so every build paints the same pictures.
struct Dice {
    uint32_t s;
    double next() {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        return (s & 0xFFFFFF) / double(0xFFFFFF);
    }
};

void rect(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb, double a = 1.0) {
    colour(cr, rgb, a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void speckle(cairo_t* cr, Dice& d, double x, double y, double w, double h, int n, uint32_t rgb, double a, double r) {
    for (int i = 0; i < n; ++i) {
        colour(cr, rgb, a * (0.4 + 0.6 * d.next()));
        cairo_arc(cr, x + d.next() * w, y + d.next() * h, r * (0.5 + d.next()), 0, 2 * pi);
        cairo_fill(cr);
    }
}

// The road across u (x -10..10): grass, a pavement, the cobbled street; repeats along v.
void paintRoad(cairo_t* cr) {
    Dice d{10};
    rect(cr, 0, 0, 256, 256, 0x9CC870);
    speckle(cr, d, 0, 0, 256, 256, 500, 0x6FA050, 0.6, 1.6);
    speckle(cr, d, 0, 0, 256, 256, 120, 0xF8F0A0, 0.8, 1.0);
    rect(cr, 70, 0, 116, 256, 0xD8D0C4);  // pavement
    rect(cr, 84, 0, 88, 256, 0xB8B0B8);   // street
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 7; ++col) {
            const double x = 86 + col * 12.3 + (row % 2) * 6, y = row * 16 + 1;
            if (x + 11 > 172) continue;
            colour(cr, 0xA8A0AC, 0.5 + 0.4 * d.next());
            cairo_rectangle(cr, x, y, 11, 14);
            cairo_fill(cr);
        }
    for (int y = 0; y < 256; y += 32) rect(cr, 126, y + 4, 4, 16, 0xF8F8F0, 0.9); // centre marks
    rect(cr, 70, 0, 3, 256, 0x8C8480);
    rect(cr, 183, 0, 3, 256, 0x8C8480);
}

// Walls on the left half (windows, a door band below), roof tiles on the right half.
void paintHouse(cairo_t* cr) {
    Dice d{11};
    rect(cr, 0, 0, 128, 256, 0xFFF8EC);
    speckle(cr, d, 0, 0, 128, 256, 200, 0xE8DCC8, 0.5, 2.0);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const double x = 12 + col * 40, y = 20 + row * 70;
            rect(cr, x - 2, y - 2, 28, 40, 0x705848);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 36);
            stop(p, 0, 0xC8E4FF);
            stop(p, 1, 0x6890C0);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, x, y, 24, 36);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            rect(cr, x + 11, y, 2, 36, 0x705848);
            rect(cr, x, y + 17, 24, 2, 0x705848);
        }
    rect(cr, 0, 236, 128, 20, 0xB09078);
    rect(cr, 128, 0, 128, 256, 0xC86048);
    for (int row = 0; row < 16; ++row) {
        rect(cr, 128, row * 16 + 13, 128, 3, 0x8C3828, 0.8);
        for (int col = 0; col < 9; ++col)
            rect(cr, 128 + col * 16 + (row % 2) * 8, row * 16, 2, 13, 0x8C3828, 0.5 + 0.3 * d.next());
    }
    glow(cr, 170, 60, 60, 0xFFFFFF, 0.18);
}

// The fir: leafy layers above, the bark strip at the bottom (v 0.8..1). The edge of the leaves is
// transparent so the crowns read as ragged against the road.
void paintTree(cairo_t* cr) {
    Dice d{12};
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 200);
    stop(p, 0, 0x58A858);
    stop(p, 1, 0x24602C);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, 256, 200);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 160; ++i) {
        const double x = d.next() * 256, y = d.next() * 196;
        colour(cr, d.next() < 0.5 ? 0x80C870 : 0x1C4C24, 0.6);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 6, y + 10);
        cairo_line_to(cr, x - 6, y + 10);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    rect(cr, 0, 200, 256, 56, 0x7A5030);
    for (int x = 0; x < 256; x += 9) rect(cr, x, 200, 3, 56, 0x5A3820, 0.7);
}

void paintSky(cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 256);
    stop(p, 0, 0x78A8F0);
    stop(p, 0.6, 0xB8D4FF);
    stop(p, 1, 0xE8F0FF);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    Dice d{20};
    for (int i = 0; i < 9; ++i) {
        const double x = d.next() * 256, y = 40 + d.next() * 180, w = 30 + d.next() * 50;
        for (int k = 0; k < 5; ++k) glow(cr, x + (k - 2) * w * 0.3, y + std::sin(k) * 4, w * 0.35, 0xFFFFFF, 0.55, 0.4);
    }
}

void paintGrass(cairo_t* cr) {
    Dice d{21};
    rect(cr, 0, 0, 256, 256, 0x78C060);
    for (int band = 0; band < 8; ++band) rect(cr, 0, band * 32, 256, 16, 0x88D070, 0.5); // mown stripes
    speckle(cr, d, 0, 0, 256, 256, 700, 0x4C9040, 0.5, 1.4);
    speckle(cr, d, 0, 0, 256, 256, 90, 0xFFF0F8, 0.9, 1.3);
    speckle(cr, d, 0, 0, 256, 256, 60, 0xFFE060, 0.9, 1.2);
}

// Quarters: upper right the sun, lower right a ring ghost, lower left a hexagon ghost. White with
// the shape in alpha: the glare is tinted by its vertex colour alone.
void paintGlare(cairo_t* cr) {
    glow(cr, 192, 64, 62, 0xFFFFFF, 1.0, 0.18);
    glow(cr, 192, 64, 30, 0xFFFFF0, 1.0, 0.5);
    cairo_pattern_t* ring = cairo_pattern_create_radial(192, 192, 20, 192, 192, 60);
    stop(ring, 0, 0xFFFFFF, 0);
    stop(ring, 0.7, 0xFFFFFF, 0.7);
    stop(ring, 0.85, 0xFFFFFF, 0.25);
    stop(ring, 1, 0xFFFFFF, 0);
    cairo_set_source(cr, ring);
    cairo_arc(cr, 192, 192, 60, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    colour(cr, 0xFFFFFF, 0.55);
    for (int i = 0; i < 6; ++i) {
        const double a = i * pi / 3;
        if (i == 0) cairo_move_to(cr, 64 + 52 * std::cos(a), 192 + 52 * std::sin(a));
        else cairo_line_to(cr, 64 + 52 * std::cos(a), 192 + 52 * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

void paintValley(cairo_t* cr) {
    Dice d{50};
    rect(cr, 0, 0, 256, 256, 0x98A088);
    speckle(cr, d, 0, 0, 256, 256, 400, 0x788068, 0.6, 3.0);
    speckle(cr, d, 0, 0, 256, 256, 300, 0xC0C4B0, 0.5, 1.5);
    colour(cr, 0xA8C4D8, 0.9); // a stream winding down the valley
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, 128, 0);
    cairo_curve_to(cr, 80, 80, 180, 170, 128, 256);
    cairo_stroke(cr);
}

void paintPuffs(cairo_t* cr) {
    Dice d{51};
    for (int half = 0; half < 2; ++half) {
        const double cy = 64 + half * 128;
        for (int i = 0; i < 7; ++i)
            glow(cr, 40 + d.next() * 176, cy + (d.next() - 0.5) * 40, 34 + d.next() * 24, 0xFFFFFF, 0.4, 0.3);
    }
}

void paintRock(cairo_t* cr) {
    Dice d{52};
    rect(cr, 0, 0, 128, 256, 0x9C9480); // the ledge, seen from above
    speckle(cr, d, 0, 0, 128, 256, 250, 0x7C7460, 0.6, 2.5);
    speckle(cr, d, 0, 0, 128, 256, 80, 0x88A070, 0.6, 3.0);
    cairo_pattern_t* p = cairo_pattern_create_linear(128, 0, 256, 0);
    stop(p, 0, 0x6C6458);
    stop(p, 1, 0x8C8474);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 128, 0, 128, 256);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int y = 0; y < 256; y += 10) rect(cr, 128, y + d.next() * 4, 128, 2 + d.next() * 2, 0x4C4438, 0.6); // strata
}

QS_PICTURE("bg10", 256, 256, paintRoad);
QS_PICTURE("bg11", 256, 256, paintHouse);
QS_PICTURE("bg12", 256, 256, paintTree);
QS_PICTURE("bg20", 256, 256, paintSky);
QS_PICTURE("bg21", 256, 256, paintGrass);
QS_PICTURE("bg22", 256, 256, paintGlare);
QS_PICTURE("bg50", 256, 256, paintValley);
QS_PICTURE("bg51", 256, 256, paintPuffs);
QS_PICTURE("bg52", 256, 256, paintRock);

} // namespace
