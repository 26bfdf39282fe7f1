// Items: rate, score, bomb and life pick-ups that rise, fall and home in on the player.
#pragma once
#include <cstdint>

#include "stage/actors/ObjectBase.h"

struct ItemSpawn {
    uint16_t id = 0;
    int32_t x = 0, y = 0;
};

namespace itemkind {
constexpr uint16_t kRate = 0;
constexpr uint16_t kScore = 1;
constexpr uint16_t kBomb = 2;
constexpr uint16_t kLife = 3;
} // namespace itemkind

struct Item {
    uint16_t slot = 0;
    uint16_t id = 0;
    int32_t frame = 0;
    int32_t radius = 0;
    int32_t x = 0, y = 0;
    int32_t speed = 0;
    // A plain step angle 0 to 1023 while homing.
    int32_t direction = 0;
    int32_t gravity = 0;
    uint8_t homing = 0;
    uint8_t leftField = 0;
    Item* next = nullptr;
    Item* prev = nullptr;

    uint16_t kind() const { return static_cast<uint16_t>(id >> 4); }
};

class ItemAction : public ObjectBase {
public:
    static constexpr int32_t kHomingSpeed = 2304;

    void init(Item& item, const ItemSpawn& spawn) const;
    // Once a frame; may kill the item (it left the field).
    void move(Item& item) const;
    void buildVertices(const Item& item, ScreenVertex* quad) const;
};
