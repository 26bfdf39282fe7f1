// The witch: the player record embedded in the stage and the behaviour that moves and fires her.
#pragma once
#include <cstdint>

#include "stage/actors/ObjectBase.h"

struct MyBullet;
struct PlayerStatus;

struct Player {
    uint16_t sprite = 0;
    uint32_t frame = 0;
    int32_t hitRadius = 0;
    int32_t grazeRadius = 0;
    int32_t x = 0, y = 0;
    int32_t speed = 0;
    // Step angle of this frame's move; 0 when not moving.
    uint32_t direction = 0;
    uint16_t deathTimer = 0;
    uint16_t invulnerableTimer = 0;
    uint16_t bombTimer = 0;
    uint16_t shotCooldown = 0;
    PlayerStatus* status = nullptr;
    uint8_t subShotReleased = 0;
    MyBullet* lightning = nullptr;
};

class PlayerAction : public ObjectBase {
public:
    static constexpr int32_t kStartX = 195 * 256;
    static constexpr int32_t kStartY = 416 * 256;
    static constexpr uint16_t kStartInvulnerable = 200;

    PlayerAction();
    // Tests choose LIMITEDEFFECT.
    explicit PlayerAction(bool limitedEffect);

    void init(Player& p, PlayerStatus& status) const;
    // One frame from the frame input word (InputBits layout).
    void update(Player& p, uint32_t input) const;
    // Binds the player sheet and writes the quad (written with the drawing code).
    void draw(const Player& p, ScreenVertex* quad) const;

private:
    const bool limited;
};
