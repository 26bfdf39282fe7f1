// The records viewer's titles page: the stage titles won in each stage with the best hit rate, the
// whole-game titles won, and the name and condition of the title under the cursor.
#include <cstdio>
#include <string>

#include "core/Singleton.h"
#include "platform/GlyphText.h"
#include "platform/ViewText.h"
#include "records/RecordDatabase.h"
#include "screens/HistoryPages.h"
#include "screens/HistoryScene.h"

namespace {
constexpr int32_t kStageTitles = 17;
// Cursor positions 0 to 16 are the stage titles and 17 to 19 the three rows of kGameTitles, so
// this value has to follow the size of both tables.
constexpr int32_t kLastPosition = 19;
constexpr uint32_t kHitRateBits = 0xF0010000u;

// Stage titles in glyph order: the bit that marks each won, and the line shown when it is.
struct StageTitle {
    // A mask, not always a single bit: the title counts as won when at least one of its bits is
    // set, which the hit-rate row relies on.
    uint32_t bits;
    const char* description;
};
// The row index is the cursor position, not the bit number: position 3 tests 0x10, since 0x8 has
// no row. Reordering the rows would part the descriptions from the marks in the list.
const StageTitle kStageTitleTable[kStageTitles] = {
    {0x1, "サラマンダー ： サブウェポンをファイアしか使わずにクリア"},
    {0x2, "シルフ ： サブウェポンをウィンドしか使わずにクリア"},
    {0x4, "ガルーダ ： サブウェポンをライトニングしか使わずにクリア"},
    {0x10, "清純派 ： サブウェポンを全く使わずにクリア"},
    {0x20, "花火職人 ： ファイアショットだけでクリア"},
    {0x40, "台風娘 ： ウィンドショットだけでクリア"},
    {0x80, "カミナリさん ： ライトニングショットだけでクリア"},
    {0x100, "セーフティー ： ノーミス"},
    {0x200, "マイスター ： ノーミス・ノーボム"},
    {0x400, "デスブリンガー ： 敵全撃破"},
    {0x800, "よわむし ： 終始フィールド下部に張り付いてクリア"},
    {0x1000, "ブレイブハート ： 一度もフィールド下部に行かないでクリア"},
    {0x2000, "スピードスター ： 一定タイムより速くクリア"},
    {0x4000, "おそすぎ ： クリアに時間をかけすぎた"},
    {0x8000, "かすり好き ： かすり合計時間が非常に長かった"},
    {0x20000, "よくばり ： アイテム全回収（ただし一定割合以上の敵を撃破）"},
    {kHitRateBits, "スナイパー ： 命中率90％以上！"},
};
const char* const kUnknownTitle = "？？？？ ： ？？？？？？？？？？？？？？？？";

struct GameTitle {
    uint32_t bit;
    const char* name;
    const char* upper;
    const char* lower;
};
const GameTitle kGameTitles[3] = {
    {0x1, "魔法学校奨学生認定証", "レースの危機を見事収めてくれた貴殿を我が魔法学園の特別奨学生として認める。", ""},
    {0x2, "小さな星降りの魔女", "どんな弾も平然と避けきるその姿は伝説の『星降りの魔女』の再来。",
     "あなたはすばらしい星降りの乗り手です。"},
    {0x4, "シューティングスター", "レースが続いていれば間違いなく歴代のトップの記録。",
     "信じられないスピードで全中継点を突破したあなたに送る称号。"},
};

// A bare pointer with no share in the ownership; callers use it within one call and do not keep
// it.
TitleData* titles() { return singleton<RecordDatabase>::get()->getTitleData().get(); }

// Valid for positions 17 to 19. A smaller one would index before the table, so callers check the
// position first.
bool gameTitleWon(int32_t position, uint32_t commonBits) {
    return (commonBits & kGameTitles[position - kStageTitles].bit) != 0;
}

// One stage is enough: the description is revealed as soon as the title is won in one of the six.
bool stageTitleWon(int32_t position, const TitleData& data) {
    for (uint16_t stage = 0; stage < 6; ++stage)
        if (data.getStageBits(stage) & kStageTitleTable[position].bits) return true;
    return false;
}

// The whole-game titles won, in table order, with the byte range of each name for the cursor bar.
struct GameTitleLine {
    std::string text;
    // Byte offsets into text, the end exclusive; both are equal for a title that is not won.
    size_t start[3] = {};
    size_t end[3] = {};
};

// The three-space separators go in whether or not a title is won. With only the second title won,
// the first range is 0 to 0 and the second starts at byte 3.
GameTitleLine gameTitleLine(uint32_t commonBits) {
    GameTitleLine line;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) line.text += "   ";
        line.start[i] = line.text.size();
        if (commonBits & kGameTitles[i].bit) line.text += kGameTitles[i].name;
        line.end[i] = line.text.size();
    }
    return line;
}

// Counts 8 pixels a byte around the middle of the 640-pixel screen: 60 bytes start at 80. The
// signed 64-bit product lets a text of over 80 bytes give a negative x instead of wrapping round.
int centredX(const std::string& text) { return static_cast<int>(320 - 4 * static_cast<int64_t>(text.size())); }
} // namespace

// Each row has fixed columns that drawTitleList cuts apart again: the label in bytes 0 to 9, the
// 17 marks in 10 to 26, a space, then the rate from byte 28. A change of the label's length must
// be matched there.
void HistoryScene::buildTitleTable() {
    lines.clear();
    setHeading("List of Acquired Titles");
    const TitleData& data = *titles();
    for (uint16_t i = 0; i < 6; ++i) {
        const uint32_t word = data.getStageBits(i);
        char label[16];
        std::snprintf(label, sizeof label, "Stage %d   ", i + 1);
        char rate[16];
        // The top four bits hold the rate above 90, so 0x50010000 prints 95%. Bit 16 alone still
        // counts as won and prints 90%.
        if (word & kHitRateBits) std::snprintf(rate, sizeof rate, " %u%%", (word >> 28) + 90);
        else std::snprintf(rate, sizeof rate, " ---");
        lines.push_back(label + titleGlyphs(word) + rate);
    }
}

// Up and Down step through one ring of 20 positions that leaves out whole-game titles not won,
// while Left and Right change the page. The descriptions are refreshed on every call, so they
// follow the cursor without a separate step.
void HistoryScene::updateTitleList(uint32_t word) {
    using namespace historypage;
    const TitleData& data = *titles();
    const uint32_t common = data.getCommonBits();
    int32_t c = subCursor;
    if (word & InputBits::Up) {
        sound(kSoundSelect);
        // Going up from 0 wraps to 19, then falls past titles not won; with none won it stops at
        // 16.
        c = c > 0 ? c - 1 : kLastPosition;
        while (c >= kStageTitles && !gameTitleWon(c, common)) --c;
    } else if (word & InputBits::Down) {
        sound(kSoundSelect);
        c = c < kLastPosition ? c + 1 : 0;
        while ((c == 17 || c == 18) && !gameTitleWon(c, common)) ++c;
        // The loop above stops at 19 at the latest, so the last position needs its own test. With
        // none won, Down from 16 runs through 17 and 18 to 19 and ends at 0.
        if (c == kLastPosition && !gameTitleWon(c, common)) c = 0;
    }
    subCursor = c;

    if (c < kStageTitles) {
        // descriptionUpper keeps its old text here, which is why drawTitleList leaves it out for
        // stage titles.
        descriptionLower = stageTitleWon(c, data) ? kStageTitleTable[c].description : kUnknownTitle;
    } else {
        // No check for a won title is needed, as the moves above do not stop on one that is
        // missing.
        descriptionUpper = kGameTitles[c - kStageTitles].upper;
        descriptionLower = kGameTitles[c - kStageTitles].lower;
    }

    if (word & (InputBits::Left | InputBits::Right)) {
        sound(kSoundSelect);
        pageFrame = 0;
        subCursor = 0;
        // This page lies between the last table and table 0 in the ring: Left goes to 7, Right to
        // 0, and Left wins when both are set.
        table = (word & InputBits::Left) ? kUserRecordTable : 0;
        backToList();
    }
    if (cancel(word)) startLeaving();
}

void HistoryScene::drawTitleList() {
    const int32_t c = subCursor;
    const GameTitleLine gameLine = gameTitleLine(titles()->getCommonBits());
    const int32_t lineLength = static_cast<int32_t>(gameLine.text.size());
    // The same 8 pixels a byte as centredX; the cursor bar below reuses lineX to find a name
    // within the line.
    const int32_t lineX = (640 - 8 * lineLength) / 2;

    CViewText* text = singleton<CViewText>::get();
    text->cellWidth = 12;
    text->cellHeight = 20;
    text->spacing = -3;
    text->setColor(0xFF300020);
    text->print(heading, 210, 110);

    // Hidden while the rows slide in.
    const bool barShown = pageFrame >= 30;
    const uint32_t barTop = barShown ? historypage::kBarTop : 0;
    const uint32_t barBottom = barShown ? historypage::kBarBottom : 0;
    if (c < kStageTitles) {
        const float x0 = static_cast<float>(20 * c + 162);
        // The last column is 56 pixels wide instead of 20, so that the bar also takes in the hit
        // rate printed right after the last mark.
        const float x1 = static_cast<float>(c == kStageTitles - 1 ? 20 * c + 218 : 20 * c + 182);
        historypage::drawBar(x0, 140, x1, 320, barTop, barBottom);
    } else if (c <= kLastPosition) {
        const int32_t t = c - kStageTitles;
        // The byte range becomes pixels with a margin of 10 on both sides: a name in bytes 3 to 23
        // gives a bar from lineX + 14 to lineX + 194.
        const float x0 = static_cast<float>(8 * static_cast<int32_t>(gameLine.start[t]) + lineX - 10);
        const float x1 = static_cast<float>(8 * static_cast<int32_t>(gameLine.end[t]) + lineX + 10);
        historypage::drawBar(x0, 340, x1, 362, barTop, barBottom);
    }

    text->setColor(0xFF000030);
    for (int32_t i = 0; i < static_cast<int32_t>(lines.size()); ++i) {
        const std::string& row = lines[static_cast<size_t>(i)];
        const float x = historypage::slideX(pageFrame, i, 24);
        const float y = static_cast<float>(30 * i + 140);
        text->cellWidth = 12;
        text->spacing = -3;
        text->print(row.substr(0, 9).c_str(), x + 40, y);
        text->cellWidth = 20;
        text->spacing = 0;
        // The marks need a wider cell than the label and rate, hence three prints for a row. The
        // clamp to the row's size matters because substr throws when its start is past the end.
        text->print(row.substr(std::min<size_t>(10, row.size()), 17).c_str(), x + 130, y);
        text->cellWidth = 12;
        text->spacing = -3;
        text->print(row.substr(std::min<size_t>(28, row.size())).c_str(), x + 467, y);
    }

    CGlyphText* glyphs = singleton<CGlyphText>::get();
    glyphs->setColor(0xFFFFFFFF, 0xFFFFFFA0);
    glyphs->drawString(gameLine.text, lineX, 342);
    glyphs->setColor(historypage::kHelpTop, historypage::kHelpBottom);
    if (c >= kStageTitles) glyphs->drawString(descriptionUpper, centredX(descriptionUpper), 380);
    glyphs->drawString(descriptionLower, centredX(descriptionLower), 404);
    glyphs->drawString("上下：カーソル移動    左右：データテーブル切替", 128, 436);
    glyphs->drawString("Sub or Esc：タイトル画面に戻ります。", 174, 452);
}
