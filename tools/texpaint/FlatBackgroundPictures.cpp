// Pictures of the backgrounds of stages 3, 4 and 6. Layers that repeat across the surface (surface,
// mist, tunnel wall, floor) are painted tileable: every shape is also painted one picture width and
// height away, so the wrapped edges meet. Layers drawn with an added black vertex colour show their
// texels as they are; stage 3 multiplies its surface and band by the scene's fading colours, so
// those are kept light.
#include <cstdint>

#include "Kit.h"
#include "Picture.h"

using namespace texpaint;
using namespace texpaint::kit;

namespace {

// A small fixed sequence, so the pictures come out the same in every build.
struct Dice {
    uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    }
};

// Runs paint(dx, dy) for the nine copies of a tileable shape.
template <typename F> void tiled(int w, int h, F paint) {
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) paint(i * w, j * h);
}

void fill(cairo_t* cr, int w, int h, uint32_t rgb, double alpha = 1.0) {
    colour(cr, rgb, alpha);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
}

// bg30: the layered surface, a pale sea of cloud banks with bright rims; tileable.
void paintSurface(cairo_t* cr) {
    fill(cr, 256, 256, 0xC8D4E8);
    Dice dice{30};
    for (int n = 0; n < 70; ++n) {
        const double x = dice.next() * 256, y = dice.next() * 256, r = 14 + dice.next() * 30;
        const uint32_t tone = mix(0xE8F0FF, 0x98A8D0, dice.next());
        tiled(256, 256, [&](int dx, int dy) {
            glow(cr, x + dx, y + dy, r, tone, 0.55, 0.35);
            glow(cr, x + dx - r * 0.25, y + dy - r * 0.3, r * 0.5, 0xFFFFFF, 0.35);
        });
    }
    // Faint lines of current across the surface.
    cairo_set_line_width(cr, 1.5);
    for (int k = 0; k < 8; ++k) {
        colour(cr, 0xFFFFFF, 0.25);
        const double y0 = k * 32 + 6;
        cairo_move_to(cr, 0, y0);
        for (int x = 0; x <= 256; x += 8) cairo_line_to(cr, x, y0 + 5 * std::sin(x * 2 * pi / 128 + k));
        cairo_stroke(cr);
    }
}
QS_PICTURE("bg30", 256, 256, paintSurface);

// bg31: the horizon band. Its upper half is the first horizon (a far ridge of towers against a pale
// sky), its lower half the one that returns later (a dusky ridge under a rising moon).
void paintBackdrop(cairo_t* cr) {
    auto half = [&](double top, uint32_t skyTop, uint32_t skyBottom, uint32_t ridge, bool moon) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + 128);
        stop(p, 0, skyTop);
        stop(p, 1, skyBottom);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 0, top, 256, 128);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        if (moon) glow(cr, 190, top + 44, 26, 0xFFF4E0, 1.0, 0.55);
        Dice dice{moon ? 311u : 31u};
        colour(cr, ridge);
        cairo_move_to(cr, 0, top + 128);
        double x = 0;
        while (x < 256) {
            const double w = 6 + dice.next() * 14, hgt = 20 + dice.next() * 50;
            cairo_line_to(cr, x, top + 128 - hgt * 0.6);
            cairo_line_to(cr, x + w * 0.5, top + 128 - hgt);
            cairo_line_to(cr, x + w, top + 128 - hgt * 0.6);
            x += w;
        }
        cairo_line_to(cr, 256, top + 128);
        cairo_close_path(cr);
        cairo_fill(cr);
        // Lit windows in the towers.
        for (int n = 0; n < 40; ++n) {
            colour(cr, moon ? 0xFFD890 : 0xFFFFFF, 0.8);
            cairo_rectangle(cr, dice.next() * 256, top + 100 + dice.next() * 24, 2, 2);
            cairo_fill(cr);
        }
    };
    half(0, 0xF8FCFF, 0xD0DCF0, 0x8090B8, false);
    half(128, 0x403048, 0xC08090, 0x302030, true);
}
QS_PICTURE("bg31", 256, 256, paintBackdrop);

// bg32: one drifting mote, a soft bright petal of light.
void paintMote(cairo_t* cr) {
    glow(cr, 32, 32, 31, 0xFFE8F0, 0.9, 0.15);
    twinkle(cr, 32, 32, 20, 0xFFFFFF, 0.9);
}
QS_PICTURE("bg32", 64, 64, paintMote);

// bg01: drifting mist; the left half serves the lower plane, the right half the upper. Each half
// repeats top to bottom.
void paintMist(cairo_t* cr) {
    Dice dice{1};
    for (int halfX = 0; halfX < 256; halfX += 128) {
        cairo_save(cr);
        cairo_rectangle(cr, halfX, 0, 128, 256);
        cairo_clip(cr);
        for (int n = 0; n < 26; ++n) {
            const double x = halfX + 10 + dice.next() * 108, y = dice.next() * 256, r = 10 + dice.next() * 24;
            for (int dy = -256; dy <= 256; dy += 256) {
                glow(cr, x, y + dy, r, 0xFFFFFF, 0.5);
                glow(cr, x + r * 0.6, y + dy + r * 0.2, r * 0.7, 0xF0F4FF, 0.4);
            }
        }
        cairo_restore(cr);
    }
}
QS_PICTURE("bg01", 256, 256, paintMist);

// bg00: the atlas of eight panels, two columns of four cells (128 x 64): a library of the sky's
// charts, each framed in brass.
void paintPanels(cairo_t* cr) {
    const uint32_t grounds[8] = {0x203058, 0x302050, 0x183848, 0x402838, 0x283050, 0x203828, 0x382848, 0x302830};
    for (int i = 0; i < 8; ++i) {
        const int column = i / 4, row = i % 4;
        inCell(cr, column * 128, row * 64, 128, 64, [&] {
            cairo_rectangle(cr, -62, -30, 124, 60);
            inked(cr, -30, 30, mix(grounds[i], 0xFFFFFF, 0.15), grounds[i], 3, 0xC0A060);
            colour(cr, 0xE8D8A0, 0.9);
            cairo_set_line_width(cr, 1.2);
            switch (i) {
            case 0: // a star chart
                for (int k = 0; k < 5; ++k) star(cr, -40 + k * 20, (k % 2) ? -8 : 8, 5, 0xFFF0C0);
                break;
            case 1: // phases of the moon
                for (int k = 0; k < 5; ++k) {
                    ball(cr, -44 + k * 22, 0, 8, 0xFFF8E0, 0xC0B080, 0.8);
                    glow(cr, -44 + k * 22 + (k - 2) * 4, 0, 8, grounds[i], 0.9, 0.7);
                }
                break;
            case 2: // a magic circle
                cairo_arc(cr, 0, 0, 24, 0, 2 * pi);
                cairo_stroke(cr);
                cairo_arc(cr, 0, 0, 16, 0, 2 * pi);
                cairo_stroke(cr);
                starPath(cr, 0, 0, 16, 6, 6);
                cairo_stroke(cr);
                break;
            case 3: // a broom and its trail
                cairo_move_to(cr, -40, 12);
                cairo_line_to(cr, 30, -12);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                for (int k = 0; k < 6; ++k) twinkle(cr, 36 + k * 4, -14 + k * 2, 5 - k * 0.6, 0xFFF0C0);
                break;
            case 4: // an hourglass
                cairo_move_to(cr, -14, -22);
                cairo_line_to(cr, 14, -22);
                cairo_line_to(cr, -14, 22);
                cairo_line_to(cr, 14, 22);
                cairo_close_path(cr);
                cairo_stroke(cr);
                break;
            case 5: // leaves of a herbal
                for (int k = 0; k < 4; ++k) {
                    cairo_save(cr);
                    cairo_translate(cr, -36 + k * 24, 0);
                    cairo_rotate(cr, 0.5 - k * 0.3);
                    cairo_scale(cr, 1, 0.45);
                    cairo_arc(cr, 0, 0, 12, 0, 2 * pi);
                    cairo_restore(cr);
                    colour(cr, 0x80C070);
                    cairo_fill(cr);
                }
                break;
            case 6: // a comet
                glow(cr, 24, -8, 12, 0xFFFFFF, 1.0, 0.3);
                cairo_move_to(cr, 20, -6);
                cairo_line_to(cr, -44, 16);
                cairo_line_to(cr, 22, -12);
                colour(cr, 0xC0D0FF, 0.7);
                cairo_fill(cr);
                break;
            default: // a key
                cairo_arc(cr, -26, 0, 10, 0, 2 * pi);
                cairo_stroke(cr);
                cairo_move_to(cr, -16, 0);
                cairo_line_to(cr, 36, 0);
                cairo_line_to(cr, 36, 10);
                cairo_move_to(cr, 26, 0);
                cairo_line_to(cr, 26, 8);
                cairo_stroke(cr);
                break;
            }
        });
    }
}
QS_PICTURE("bg00", 256, 256, paintPanels);

// bg60: the tunnel wall, dark violet rock with glowing veins; tileable.
void paintWall(cairo_t* cr) {
    fill(cr, 128, 128, 0x180C28);
    Dice dice{60};
    for (int n = 0; n < 30; ++n) {
        const double x = dice.next() * 128, y = dice.next() * 128, r = 8 + dice.next() * 18;
        const uint32_t tone = mix(0x402060, 0x100818, dice.next());
        tiled(128, 128, [&](int dx, int dy) { glow(cr, x + dx, y + dy, r, tone, 0.8, 0.4); });
    }
    cairo_set_line_width(cr, 1.6);
    for (int n = 0; n < 6; ++n) {
        const double x0 = dice.next() * 128, y0 = dice.next() * 128;
        double dxs[6], dys[6];
        for (int k = 0; k < 6; ++k) dxs[k] = (dice.next() - 0.5) * 30, dys[k] = (dice.next() - 0.5) * 30;
        tiled(128, 128, [&](int dx, int dy) {
            colour(cr, 0xA060FF, 0.7);
            double x = x0 + dx, y = y0 + dy;
            cairo_move_to(cr, x, y);
            for (int k = 0; k < 6; ++k) cairo_line_to(cr, x += dxs[k], y += dys[k]);
            cairo_stroke(cr);
        });
    }
}
QS_PICTURE("bg60", 128, 128, paintWall);

// bg61: the glow at the end of the tunnel.
void paintGlow(cairo_t* cr) {
    glow(cr, 64, 64, 63, 0xC0A0FF, 1.0, 0.1);
    glow(cr, 64, 64, 30, 0xFFFFFF, 1.0, 0.3);
}
QS_PICTURE("bg61", 128, 128, paintGlow);

// bg62: the tumbling square, a seal of rings and runes.
void paintSeal(cairo_t* cr) {
    cairo_translate(cr, 128, 128);
    cairo_set_line_width(cr, 4);
    colour(cr, 0xFFE0FF);
    cairo_rectangle(cr, -120, -120, 240, 240);
    cairo_stroke(cr);
    for (double r : {104.0, 88.0, 40.0}) {
        cairo_arc(cr, 0, 0, r, 0, 2 * pi);
        cairo_stroke(cr);
    }
    starPath(cr, 0, 0, 88, 36, 8);
    cairo_stroke(cr);
    for (int k = 0; k < 16; ++k) {
        const double a = k * pi / 8;
        twinkle(cr, 96 * std::cos(a), 96 * std::sin(a), 6, 0xFFFFFF);
    }
    glow(cr, 0, 0, 36, 0xFFC0F0, 0.8, 0.2);
}
QS_PICTURE("bg62", 256, 256, paintSeal);

// bg63: the floor, streaks of light along the flight; tileable.
void paintFloor(cairo_t* cr) {
    fill(cr, 128, 128, 0x100820, 0.4);
    Dice dice{63};
    for (int n = 0; n < 16; ++n) {
        const double x = dice.next() * 128, y = dice.next() * 128, len = 20 + dice.next() * 50;
        const uint32_t tone = mix(0x80A0FF, 0xE0C0FF, dice.next());
        tiled(128, 128, [&](int dx, int dy) {
            cairo_pattern_t* p = cairo_pattern_create_linear(0, y + dy, 0, y + dy + len);
            stop(p, 0, tone, 0);
            stop(p, 0.5, tone, 0.9);
            stop(p, 1, tone, 0);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, x + dx - 1.5, y + dy, 3, len);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        });
    }
    // A faint grid.
    colour(cr, 0x6040A0, 0.5);
    cairo_set_line_width(cr, 1);
    for (int k = 0; k < 128; k += 32) {
        cairo_move_to(cr, k + 0.5, 0);
        cairo_line_to(cr, k + 0.5, 128);
        cairo_move_to(cr, 0, k + 0.5);
        cairo_line_to(cr, 128, k + 0.5);
    }
    cairo_stroke(cr);
}
QS_PICTURE("bg63", 128, 128, paintFloor);

} // namespace
