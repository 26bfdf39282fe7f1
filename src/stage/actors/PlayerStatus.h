// Everything about the player that outlives a stage: stage number, sub-weapon, magic gauge, lives,
// bombs, score and the score multiplier. A play scene owns one; stages change it in place.
#pragma once
#include <cstdint>

struct Enemy;
struct ScreenVertex;

// The selected sub-weapon.
using SubWeapon = uint32_t;
namespace subweapon {
constexpr SubWeapon kFire = 0;
constexpr SubWeapon kWind = 1;
constexpr SubWeapon kLightning = 2;
} // namespace subweapon

class MagicGauge {
public:
    static constexpr uint32_t kFull = 100;

    MagicGauge() = default;
    // Once per stage frame: tracks whether the sub-weapon can be fired, then refills by one.
    uint32_t update(uint32_t subWeapon);
    // The fire and wind sub-shot.
    bool spend65();
    // The lightning sub-shot.
    bool spend100();
    // HUD pieces: each appends six vertices a quad at vertices[count] and advances count.
    void draw(ScreenVertex* vertices, uint32_t& count) const;
    // The little picture swaying above the gauge.
    void drawIndicator(ScreenVertex* vertices, uint32_t& count) const;

    uint32_t value = kFull;
    uint8_t enough = 1;
    uint8_t prev = 1;
    // Frames during which enough was set; drives the blinking.
    uint32_t count = 0;
};

class Lives {
public:
    Lives();
    // count = INITLIFE of the options.
    void reset();
    // One icon per life beyond the one being played.
    void draw(ScreenVertex* vertices, uint32_t& count) const;

    // Including the life being played; 0 after a miss is game over.
    uint32_t count;
};

class BombStock {
public:
    void refill() { count = max; }
    void buildIcons(ScreenVertex* vertices, uint32_t& count) const;

    // What a refill restores; count may exceed it.
    uint32_t max = 2;
    uint32_t count = 2;
};

class ScoreCounter {
public:
    static constexpr uint64_t kExtendStep = 50000000;

    void add(uint64_t points);
    // Reports a crossed extend step once.
    bool takeExtend();
    // "Score" and the number, with the bitmap font.
    void draw() const;

    uint64_t score = 0;
    uint8_t extend = 0;
};

class Rate {
public:
    void reset() { *this = Rate(); }
    // Once per frame of active play.
    void update();
    // A kill by the player: the enemy's score value and the frames it lived.
    void add(uint32_t enemyScore, uint32_t frameAge);
    void add(const Enemy& killed);
    // A delayed bonus of 10 five frames on, unless one is already pending.
    void armBonus();
    void addItem() { rate += 32; }
    uint32_t multiplier() const { return (rate >> 6) + 1; }
    // The bar of the progress towards the next multiplier step.
    void draw(ScreenVertex* vertices, uint32_t& count) const;

    uint32_t rate = 0;
    uint32_t maxRate = 0;
    // Frames during which the rate neither decays nor updates maxRate.
    uint32_t hold = 0;
    uint32_t bonusTimer = 0;
};

// The whole record is copied as one value.
struct PlayerStatus {
    uint16_t stage = 1;
    SubWeapon subWeapon = subweapon::kWind;
    MagicGauge magicGauge;
    Lives lives;
    BombStock bombStock;
    ScoreCounter scoreCounter;
    Rate rate;
};

namespace playerstatus {
// INITLIFE of the options: the option singleton's value when it exists, else the settings file's.
uint32_t initialLives();
} // namespace playerstatus
