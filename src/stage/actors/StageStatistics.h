// How a stage is being played, and the stage titles that it wins at the clear.
#pragma once
#include <cstdint>

// The set of stage titles won. Bit 0x8 is never set; bits 28 to 31 hold, with bit 0x10000, the hit
// rate above 90 %.
using StageTitleBits = uint32_t;

namespace title {
constexpr StageTitleBits kFireOnly = 0x1;
constexpr StageTitleBits kWindOnly = 0x2;
constexpr StageTitleBits kLightningOnly = 0x4;
constexpr StageTitleBits kNoSubWeapon = 0x10;
constexpr StageTitleBits kFireShotOnly = 0x20;
constexpr StageTitleBits kWindShotOnly = 0x40;
constexpr StageTitleBits kLightningShotOnly = 0x80;
constexpr StageTitleBits kNoMiss = 0x100;
constexpr StageTitleBits kNoMissNoBomb = 0x200;
constexpr StageTitleBits kAllDestroyed = 0x400;
constexpr StageTitleBits kStayedLow = 0x800;
constexpr StageTitleBits kNeverLow = 0x1000;
constexpr StageTitleBits kFast = 0x2000;
constexpr StageTitleBits kSlow = 0x4000;
constexpr StageTitleBits kGrazer = 0x8000;
constexpr StageTitleBits kSniper = 0x10000;
constexpr StageTitleBits kCollector = 0x20000;
constexpr int kHitRateShift = 28;

// The order titles are listed in: 0x1, 0x2, 0x4, 0x10 to 0x8000, 0x20000, then 0x10000.
constexpr StageTitleBits kListOrder[] = {0x1,    0x2,    0x4,    0x10,   0x20,    0x40,    0x80,   0x100, 0x200,
                                         0x400,  0x800,  0x1000, 0x2000, 0x4000, 0x8000, 0x20000, 0x10000};
constexpr int kCount = sizeof(kListOrder) / sizeof(kListOrder[0]);

// Short name (stage-clear result, records list) and long text (records viewer) of one stage title;
// null for a bit that is no title.
const char* shortName(StageTitleBits bit);
const char* longText(StageTitleBits bit);
// The text of a title not yet won.
extern const char* const kUnknownText;

// The whole-game titles, awarded after the sixth stage of a story game.
namespace game {
constexpr uint32_t kScholar = 0x1;
constexpr uint32_t kStarWitch = 0x2;
constexpr uint32_t kShootingStar = 0x4;
const char* name(uint32_t bit);
// The text lines of a whole-game title (one or two; the second may be null).
const char* textLine(uint32_t bit, int line);
// The bits won from the six stages' bits and whether no continue was used.
uint32_t evaluate(const StageTitleBits stageBits[6], bool noContinue);
} // namespace game
} // namespace title

class StageStatistics {
public:
    explicit StageStatistics(uint32_t referenceTime);

    // A shot accepted by the frame rules (also when the pool is full).
    void countShot(uint16_t kind);
    // A shot hit an enemy.
    void countHit(uint16_t kind);
    // The player's y, every frame from stage frame 200.
    void sampleY(int32_t y);
    // Once, at the clear; may raise shots to hits.
    StageTitleBits evaluateTitles();
    // The debug overlay (drawn with the bitmap font).
    void drawDebug() const;

    uint8_t fireUnused = 1;
    uint8_t windUnused = 1;
    uint8_t lightningUnused = 1;
    uint8_t normalUnused = 1;
    int32_t pyMax = -1;
    int32_t pyMin = -1;
    uint8_t noMiss = 1;
    uint8_t noBomb = 1;
    uint8_t itemMiss = 0;
    uint32_t referenceTime;
    uint32_t clearTime = 0xFFFFFFFFu;
    uint32_t enemiesAppeared = 0;
    uint32_t enemiesEscaped = 0;
    uint32_t shots = 0;
    uint32_t hits = 0;
    uint8_t lightningPending = 0;
    uint32_t grazeFrames = 0;
};
