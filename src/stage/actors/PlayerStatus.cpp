#include "stage/actors/PlayerStatus.h"

#include <algorithm>

#include "core/Settings.h"
#include "core/Singleton.h"

namespace playerstatus {
uint32_t initialLives() {
    if (singleton<CustomOption>::exists()) return singleton<CustomOption>::get()->initLife;
    return CustomOption().initLife;
}
} // namespace playerstatus

uint32_t MagicGauge::update(uint32_t subWeapon) {
    prev = enough;
    if (subWeapon == subweapon::kFire || subWeapon == subweapon::kWind) enough = value >= 65;
    else if (subWeapon == subweapon::kLightning) enough = value >= 100;
    else enough = 0;
    if (enough) ++count;
    if (value < kFull) ++value;
    return value;
}

bool MagicGauge::spend65() {
    if (value < 65) return false;
    value -= 65;
    return true;
}

bool MagicGauge::spend100() {
    if (value < 100) return false;
    value -= 100;
    return true;
}

Lives::Lives() : count(playerstatus::initialLives()) {}

void Lives::reset() { count = playerstatus::initialLives(); }

void ScoreCounter::add(uint64_t points) {
    uint64_t before = score / kExtendStep;
    score += points;
    if (score / kExtendStep > before) extend = 1;
}

bool ScoreCounter::takeExtend() {
    bool crossed = extend != 0;
    extend = 0;
    return crossed;
}

void Rate::update() {
    if (bonusTimer > 0) {
        --bonusTimer;
        if (bonusTimer == 0) rate += 10;
    }
    if (hold > 0) {
        --hold;
        return;
    }
    if (rate > 0) --rate;
    maxRate = std::max(maxRate, rate);
}

void Rate::add(uint32_t enemyScore, uint32_t frameAge) {
    uint32_t gain = ((enemyScore + 100u) * 16u) / (frameAge + 70u);
    rate += std::max(1u, gain);
}

void Rate::armBonus() {
    if (bonusTimer == 0) bonusTimer = 5;
}
