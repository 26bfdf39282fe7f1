// The play statistics of a stage and the evaluation of its titles.
#include "stage/actors/StageStatistics.h"

#include <algorithm>
#include <cstdio>

#include "core/Singleton.h"
#include "platform/ViewText.h"
#include "stage/actors/MyBullet.h"

namespace title {
namespace {
struct TitleText {
    StageTitleBits bit;
    const char* shortName;
    const char* longText;
};
// Bit 0x8 has no row, so looking it up gives null. The order here serves the search alone; the
// listing order is kListOrder.
const TitleText kTitles[] = {
    {0x1, "サラマンダー", "サラマンダー ： サブウェポンをファイアしか使わずにクリア"},
    {0x2, "シルフ", "シルフ ： サブウェポンをウィンドしか使わずにクリア"},
    {0x4, "ガルーダ", "ガルーダ ： サブウェポンをライトニングしか使わずにクリア"},
    {0x10, "清純派", "清純派 ： サブウェポンを全く使わずにクリア"},
    {0x20, "花火職人", "花火職人 ： ファイアショットだけでクリア"},
    {0x40, "台風娘", "台風娘 ： ウィンドショットだけでクリア"},
    {0x80, "カミナリさん", "カミナリさん ： ライトニングショットだけでクリア"},
    {0x100, "セーフティー", "セーフティー ： ノーミス"},
    {0x200, "マイスター", "マイスター ： ノーミス・ノーボム"},
    {0x400, "デスブリンガー", "デスブリンガー ： 敵全撃破"},
    {0x800, "よわむし", "よわむし ： 終始フィールド下部に張り付いてクリア"},
    {0x1000, "ブレイブハート", "ブレイブハート ： 一度もフィールド下部に行かないでクリア"},
    {0x2000, "スピードスター", "スピードスター ： 一定タイムより速くクリア"},
    {0x4000, "おそすぎ", "おそすぎ ： クリアに時間をかけすぎた"},
    {0x8000, "かすり好き", "かすり好き ： かすり合計時間が非常に長かった"},
    {0x10000, "    スナイパー", "スナイパー ： 命中率90％以上！"},
    {0x20000, "よくばり", "よくばり ： アイテム全回収（ただし一定割合以上の敵を撃破）"},
};

// The match is exact, so callers must pass a single title bit. A combined set such as 0x300, or
// kSniper with its hit rate bits still attached, finds nothing.
const TitleText* find(StageTitleBits bit) {
    for (const TitleText& t : kTitles)
        if (t.bit == bit) return &t;
    return nullptr;
}
} // namespace

const char* const kUnknownText = "？？？？ ： ？？？？？？？？？？？？？？？？";

const char* shortName(StageTitleBits bit) {
    const TitleText* t = find(bit);
    return t ? t->shortName : nullptr;
}
const char* longText(StageTitleBits bit) {
    const TitleText* t = find(bit);
    return t ? t->longText : nullptr;
}

namespace game {
const char* name(uint32_t bit) {
    switch (bit) {
    case kScholar: return "魔法学校奨学生認定証";
    case kStarWitch: return "小さな星降りの魔女";
    case kShootingStar: return "シューティングスター";
    default: return nullptr;
    }
}
// Lines count from 0. An unknown bit or a line past the last gives null, so a caller must test the
// result before printing it.
const char* textLine(uint32_t bit, int line) {
    switch (bit) {
    case kScholar: return line == 0 ? "レースの危機を見事収めてくれた貴殿を我が魔法学園の特別奨学生として認める。" : nullptr;
    case kStarWitch:
        return line == 0 ? "どんな弾も平然と避けきるその姿は伝説の『星降りの魔女』の再来。"
                         : line == 1 ? "あなたはすばらしい星降りの乗り手です。" : nullptr;
    case kShootingStar:
        return line == 0 ? "レースが続いていれば間違いなく歴代のトップの記録。"
                         : line == 1 ? "信じられないスピードで全中継点を突破したあなたに送る称号。" : nullptr;
    default: return nullptr;
    }
}
uint32_t evaluate(const StageTitleBits stageBits[6], bool noContinue) {
    uint32_t bits = noContinue ? kScholar : 0;
    bool allNoMiss = true, allFast = true;
    for (int i = 0; i < 6; ++i) {
        // Either bit will do, because evaluateTitles sets one or the other for a stage without a
        // miss. One stage lacking both loses the title.
        if ((stageBits[i] & (kNoMiss | kNoMissNoBomb)) == 0) allNoMiss = false;
        if ((stageBits[i] & kFast) == 0) allFast = false;
    }
    if (allNoMiss) bits |= kStarWitch;
    if (allFast) bits |= kShootingStar;
    return bits;
}
} // namespace game
} // namespace title

StageStatistics::StageStatistics(uint32_t referenceTime) : referenceTime(referenceTime) {}

// Clears the unused flag that evaluateTitles later reads. Both wind kinds share one flag, yet each
// call adds a shot of its own. An unlisted kind returns early and leaves the hit rate alone.
void StageStatistics::countShot(uint16_t kind) {
    switch (kind) {
    case shotkind::kNormal: normalUnused = 0; break;
    case shotkind::kFire: fireUnused = 0; break;
    case shotkind::kWindLeft:
    case shotkind::kWindRight: windUnused = 0; break;
    case shotkind::kLightning:
        lightningUnused = 0;
        lightningPending = 1;
        break;
    default: return;
    }
    ++shots;
}

void StageStatistics::countHit(uint16_t kind) {
    // The blast is left out here just as countShot has no case for it, so it does not affect the
    // hit rate.
    if (kind == shotkind::kFireBlast) return;
    if (kind == shotkind::kLightning) {
        // A beam scores one hit however many frames and enemies it touches.
        if (!lightningPending) return;
        // The flag is not a counter: two beams fired before the first touch count as two shots but
        // one hit.
        lightningPending = 0;
    }
    ++hits;
}

void StageStatistics::sampleY(int32_t y) {
    // A negative pyMax means no sample yet. The first one must seed both ends, or pyMin would stay
    // at -1.
    if (pyMax < 0) {
        pyMax = pyMin = y;
    } else {
        pyMax = std::max(pyMax, y);
        pyMin = std::min(pyMin, y);
    }
}

// Reads the finished counters, so clearTime has to be set first; its initial maximum would rate as
// slow for ordinary reference times.
StageTitleBits StageStatistics::evaluateTitles() {
    StageTitleBits b = 0;
    const bool f = fireUnused, w = windUnused, l = lightningUnused;
    // A weapon title needs exactly one sub-weapon used, and the normal shot decides which family
    // it comes from. Fire alone gives kFireShotOnly, fire with normal shots kFireOnly, and fire
    // with wind neither.
    if (normalUnused) {
        if (w && l && !f) b |= title::kFireShotOnly;
        else if (f && l && !w) b |= title::kWindShotOnly;
        else if (f && w && !l) b |= title::kLightningShotOnly;
    } else {
        if (f && w && l) b |= title::kNoSubWeapon;
        else if (w && l && !f) b |= title::kFireOnly;
        else if (f && l && !w) b |= title::kWindOnly;
        else if (f && w && !l) b |= title::kLightningOnly;
    }
    if (noMiss) b |= noBomb ? title::kNoMissNoBomb : title::kNoMiss;
    if (enemiesEscaped == 0) b |= title::kAllDestroyed;
    // 0x18000 is 384 * 256, pixel 384 in 8-bit fixed point, and y grows downwards. A player who
    // was on both sides of that line, or touched it, gets neither title.
    if (pyMax < 0x18000) b |= title::kNeverLow;
    else if (pyMin > 0x18000) b |= title::kStayedLow;
    // The product is taken in 64 bits so that it cannot overflow. With a reference of 3600, up to
    // 3600 is fast and above 10800 is slow.
    if (clearTime <= referenceTime) b |= title::kFast;
    else if (static_cast<uint64_t>(clearTime) > static_cast<uint64_t>(referenceTime) * 3) b |= title::kSlow;
    if (grazeFrames > referenceTime / 5) b |= title::kGrazer;
    if (shots > 0) {
        // Raising shots to hits caps the rate at 100, so rate - 90 is at most 10 and fits the four
        // bits from 28 up. 19 hits in 20 shots give 95, stored as 5.
        if (hits > shots) shots = hits;
        const uint32_t rate = static_cast<uint32_t>(static_cast<uint64_t>(hits) * 100 / shots);
        if (rate >= 90) b |= title::kSniper | ((rate - 90) << title::kHitRateShift);
    }
    // The percentage is truncated: 59 escaped of 100 passes, while 3 of 5 gives 60 and fails. The
    // first test guards the division.
    if (enemiesAppeared > 0 && static_cast<uint64_t>(enemiesEscaped) * 100 / enemiesAppeared < 60 && itemMiss == 0) b |= title::kCollector;
    return b;
}

void StageStatistics::drawDebug() const {
    CViewText* text = singleton<CViewText>::get();
    const struct {
        const char* label;
        int64_t value;
    } rows[] = {
        {"time", referenceTime}, {"graze", grazeFrames}, {"e-new", enemiesAppeared}, {"e-esc", enemiesEscaped},
        {"shot", shots},         {"hit", hits},          {"py-max", pyMax >> 8},      {"py-min", pyMin >> 8},
    };
    float y = 260.0f;
    for (const auto& row : rows) {
        // 24 characters hold the longest 64-bit decimal, 20 with its sign, and the terminator.
        char value[24];
        std::snprintf(value, sizeof value, "%lld", static_cast<long long>(row.value));
        text->print(row.label, 10.0f, y);
        text->print(value, 130.0f, y);
        y += 20.0f;
    }
    // These labels show flags that are still set, so "miss" is on screen while no miss has
    // happened. "item-miss" is the other way round and appears once an item was missed.
    if (normalUnused) text->print("normal", 10.0f, 420.0f);
    if (fireUnused) text->print("fire", 80.0f, 420.0f);
    if (windUnused) text->print("wind", 130.0f, 420.0f);
    if (lightningUnused) text->print("lightning", 180.0f, 420.0f);
    if (noMiss) text->print("miss", 10.0f, 440.0f);
    if (noBomb) text->print("bomb", 70.0f, 440.0f);
    if (itemMiss) text->print("item-miss", 10.0f, 460.0f);
}
