/*
 * Draws the stage-clear result anew each frame from a Frame snapshot and keeps nothing between
 * calls, so the animation follows from clearFrames. The window goes down first, then the text
 * lines over it, each behind a frame threshold. Lower lines shift with the number of boss times n
 * and titles won m, by 8 frames and 20 pixels apiece. The text object is shared, so colour, font
 * and cell height carry over from line to line.
 */
#include "stage/draw/ResultDisplay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Singleton.h"
#include "platform/DG.h"
#include "platform/GlyphText.h"
#include "platform/ViewText.h"
#include "stage/draw/HudQuad.h"

namespace result {

// A title is listed when any of its bits is set in titleBits. The last row's top four bits hold a
// rate, and the blanks before its name leave room for that figure.
const Title kTitles[17] = {
    {0x1, 0x87, "サラマンダー", 1000},      {0x2, 0x89, "シルフ", 1000},
    {0x4, 0x8b, "ガルーダ", 1000},          {0x10, 0x8d, "清純派", 5000},
    {0x20, 0x88, "花火職人", 5000},         {0x40, 0x8a, "台風娘", 5000},
    {0x80, 0x8c, "カミナリさん", 5000},     {0x100, 0x96, "セーフティー", 500},
    {0x200, 0x97, "マイスター", 1000},      {0x400, 0x98, "デスブリンガー", 1000},
    {0x800, 0x9e, "よわむし", 10},          {0x1000, 0x9d, "ブレイブハート", 5000},
    {0x2000, 0x8e, "スピードスター", 1000}, {0x4000, 0x8f, "おそすぎ", 10},
    {0x8000, 0x9c, "かすり好き", 5000},     {0x20000, 0x9b, "よくばり", 2000},
    {0x10000 | 0xf0000000u, 0x9f, "    スナイパー", 10000},
};

namespace {

constexpr float kU0 = 0.1953125f, kU1 = 0.8046875f;
constexpr uint8_t kSniperMark = 0x9f;

// Turns frames at 60 a second into seconds and hundredths, cut off and not rounded: 3725 frames
// give 62 and 5 * 100 / 60 = 8, printed as 62.08.
void printTime(CViewText& text, uint32_t frames, float x, float y) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%4u.%02u", frames / 60, (frames % 60) * 100 / 60);
    text.print(buffer, x, y);
}

void font(CViewText& text, float width, float spacing) {
    text.cellWidth = width;
    text.spacing = spacing;
}

} // namespace

void draw(const Frame& f) {
    const uint32_t c = f.clearFrames;
    CDG* dg = singleton<CDG>::get();

    // The window, and the zoom that brings it in.
    ScreenVertex quads[12] = {};
    if (c >= 32) hudquad::put(quads, 20, -0.5f, 410, 480.5f, kU0, 0, kU1, 1, 0xff000000u);
    if (c < 48) {
        // At c = 32 the zoom reaches the window's size, 195 by 240 to either side, and the solid
        // window takes over. The zoom then grows on and fades: the low byte of -16c is 240 at c =
        // 33 and 16 at c = 47.
        const float hw = static_cast<float>(c) * 390.0f / 64.0f, hh = static_cast<float>(c) * 480.0f / 64.0f;
        const uint32_t alpha = c < 32 ? c * 8 : (0u - c) * 16 & 255u;
        hudquad::put(quads + 6, 215 - hw, 240 - hh, 215 + hw, 240 + hh, kU0, 0, kU1, 1, alpha << 24);
    }
    dg->setTexture(f.resultTexture);
    // Four triangles go out on every frame; a quad not filled above is still all zero and covers
    // nothing.
    dg->device->drawPrimitiveUP(host::Primitive::TriangleList, 4, quads, sizeof(ScreenVertex));

    CViewText& text = *singleton<CViewText>::get();
    const uint32_t n = f.bossTimes ? static_cast<uint32_t>(f.bossTimes->size()) : 0;
    const float nf = static_cast<float>(n);
    font(text, 20, -6);
    if (c > 48) {
        text.setColor(0xff300800);
        // Later lines keep this height, so they grow too until c = 68; TotalTime first shows at
        // height 9.
        text.cellHeight = static_cast<float>(std::min<uint32_t>(c - 48, 20)); // the letters grow in
        text.print("StageClear", 150, 60);
    }
    if (c > 56) {
        // Bit 1 of the counter makes a ranked time alternate, two frames in each colour.
        const bool blink = f.rankSlot >= 0 && !(f.drawFrames & 2);
        text.setColor(blink ? 0xff808030 : 0xff003000);
        text.print("TotalTime", 98, 100);
        printTime(text, f.stageFrames, 224, 100);
        if (f.rankSlot >= 0) {
            char rank[24];
            std::snprintf(rank, sizeof rank, "Rank%d", f.rankSlot + 1);
            font(text, 12, -3);
            text.print(rank, 330, 100);
            font(text, 20, -6);
        }
    }
    if (c > 64) {
        text.setColor(0xff300000);
        text.print("TimeLoss", 98, 125);
        printTime(text, f.timeLoss, 224, 125);
    }
    for (uint32_t i = 0; i < n && c > 72 + 8 * i; ++i) {
        text.setColor(0xff300000);
        if (i == 0) text.print("BossTime", 98, 150);
        printTime(text, (*f.bossTimes)[i], 224, 150 + 20.0f * static_cast<float>(i));
    }
    if (c > 84 + 8 * n) {
        text.setColor(0xff003000);
        text.print("TimeBonus", 98, 160 + 20 * nf);
        text.printNumber(static_cast<int32_t>(f.timeBonus), 322, 160 + 20 * nf);
    }
    // The titles won, 8 frames apart in table order; one not won takes no line and no time.
    uint32_t m = 0;
    for (const Title& t : kTitles) {
        if (!(f.titleBits & t.bits)) continue;
        // Counted before the frame test, so m is complete on every frame and the multiplier and
        // total below wait for titles still to come.
        const uint32_t j = m++;
        if (c <= 96 + 8 * n + 8 * j) continue;
        const float y = 190 + 20 * nf + 20 * static_cast<float>(j);
        text.setColor(0xff003000);
        const char mark[2] = {static_cast<char>(t.mark), 0};
        text.print(mark, 98, y);
        text.printNumber(t.points, 322, y);
        if (t.mark == kSniperMark) {
            char rate[16];
            // The top four bits count up from 90: 7 there prints 97%.
            std::snprintf(rate, sizeof rate, "%d%%", static_cast<int>(f.titleBits >> 28) + 90);
            font(text, 10, -2);
            text.print(rate, 118, y);
            font(text, 20, -6);
        }
        if (singleton<CGlyphText>::exists()) {
            CGlyphText& glyphs = *singleton<CGlyphText>::get();
            glyphs.setColor(0xffffffff, 0xff80ff80);
            glyphs.drawString(t.name, 120, static_cast<int>(y));
        }
    }
    const float mf = static_cast<float>(m);
    if (c > 124 + 8 * n + 8 * m) {
        char times[24];
        const int length = std::snprintf(times, sizeof times, "x%u", f.multiplier);
        text.setColor(0xff003000);
        // Right-aligned: a character advances 20 - 6 = 14, so "x12" starts at 20 * 14 = 280 and
        // ends at 322.
        text.print(times, static_cast<float>((23 - length) * 14), 198 + 20 * nf + 20 * mf);
    }
    if (c > 148 + 8 * n + 8 * m) {
        text.setColor(0xff003000);
        text.print("TotalBonus", 98, 210 + 20 * nf + 20 * mf);
        text.printNumber(static_cast<int32_t>(f.multiplier * f.totalBonus), 322, 225 + 20 * nf + 20 * mf);
    }
}

} // namespace result
