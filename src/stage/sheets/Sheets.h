// The sprite sheets of the play field: one texture per actor kind and, for a sprite id at an age in
// frames, its cell in the texture (with animation and fade), its drawn half size and its integer
// sizes. Sizes come from SheetSizes.h, which play reads too, so drawing and play agree.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/DG.h"
#include "platform/Texture.h"

class SpriteTexture {
public:
    // Loads the sheet's picture (a missing file leaves the sheet without a texture).
    explicit SpriteTexture(const char* fileName);
    virtual ~SpriteTexture();
    SpriteTexture(const SpriteTexture&) = delete;
    SpriteTexture& operator=(const SpriteTexture&) = delete;

    // Texture coordinates and colour of the quad's corners 0, 1, 2 and 4 for the sprite, and its
    // drawn half size in pixels.
    virtual void SetUV(uint16_t id, uint32_t frame, ScreenVertex* quad, float* halfSize) const = 0;
    virtual float GetSize(uint16_t id, uint32_t frame) const = 0;
    virtual int32_t GetSizeInt(uint16_t id, uint32_t frame) const = 0;

    // Sets the sheet's texture on stage 0 for the next draws (none when it failed to load).
    void bind() const;
    host::Texture* deviceTexture() const { return texture ? texture->texture : nullptr; }

    std::unique_ptr<CTexture> texture;

protected:
    // Corner 0 top-left, 1 bottom-left, 2 top-right, 4 bottom-right.
    static void setCell(ScreenVertex* quad, float u0, float v0, float u1, float v1);
    static void setColour(ScreenVertex* quad, uint32_t colour);
};

class EnemyTexture : public SpriteTexture {
public:
    EnemyTexture();
    void SetUV(uint16_t graphic, uint32_t frame, ScreenVertex* quad, float* halfSize) const override;
    float GetSize(uint16_t graphic, uint32_t frame) const override;
    int32_t GetSizeInt(uint16_t graphic, uint32_t frame) const override;
    // Hit radius by graphic, 24.8.
    int32_t GetHitSize(uint16_t graphic) const;
};

class BossTexture : public SpriteTexture {
public:
    // group = boss file number / 10; loads ./img/bs<group>.tex.
    explicit BossTexture(uint16_t group);
    void SetUV(uint16_t id, uint32_t frame, ScreenVertex* quad, float* halfSize) const override;
    float GetSize(uint16_t id, uint32_t frame) const override;
    int32_t GetSizeInt(uint16_t id, uint32_t frame) const override;

    uint16_t group;
};

class BulletTexture : public SpriteTexture {
public:
    BulletTexture();
    void SetUV(uint16_t type, uint32_t frame, ScreenVertex* quad, float* halfSize) const override;
    float GetSize(uint16_t type, uint32_t frame) const override;
    int32_t GetSizeInt(uint16_t type, uint32_t frame) const override;
    int32_t GetHitSize(uint16_t type) const;
};

class ItemTexture : public SpriteTexture {
public:
    ItemTexture();
    void SetUV(uint16_t id, uint32_t frame, ScreenVertex* quad, float* halfSize) const override;
    float GetSize(uint16_t id, uint32_t frame) const override;
    int32_t GetSizeInt(uint16_t id, uint32_t frame) const override;
};

// Here u runs across the beam (corners 0 and 2 on one side) and v along it.
class LaserTexture : public SpriteTexture {
public:
    LaserTexture();
    void SetUV(uint16_t kind, uint32_t frame, ScreenVertex* quad, float* halfSize) const override;
    float GetSize(uint16_t kind, uint32_t frame) const override;
    int32_t GetSizeInt(uint16_t kind, uint32_t frame) const override;
};

// Rows: 0 still, 1 left, 2 right, 3 bombing; four animation columns. Writes no colour.
class PlayerTexture : public SpriteTexture {
public:
    PlayerTexture();
    void SetUV(uint16_t row, uint32_t frame, ScreenVertex* quad, float* halfSize) const override;
    float GetSize(uint16_t id, uint32_t frame) const override;
    int32_t GetSizeInt(uint16_t id, uint32_t frame) const override;
};

class MyBulletTexture : public SpriteTexture {
public:
    MyBulletTexture();
    void SetUV(uint16_t kind, uint32_t frame, ScreenVertex* quad, float* halfSize) const override;
    float GetSize(uint16_t kind, uint32_t frame) const override;
    int32_t GetSizeInt(uint16_t kind, uint32_t frame) const override;
    int32_t GetHitSize(uint16_t kind, uint32_t frame) const;
};

// Writes no colour: the bomb's builder does.
class BombTexture : public SpriteTexture {
public:
    BombTexture();
    void SetUV(uint16_t kind, uint32_t frame, ScreenVertex* quad, float* halfSize) const override;
    float GetSize(uint16_t kind, uint32_t frame) const override;
    int32_t GetSizeInt(uint16_t kind, uint32_t frame) const override;
    int32_t GetHitSize(uint16_t kind) const;
};

namespace sheets {
// The stage's singleton sheets, in the order a stage builds them: bullets, lasers, enemies, items,
// player shots, bombs, and the witch's.
void createStageSheets();
void releaseStageSheets();
} // namespace sheets
