// Effects: the purely visual actors. One record pool, nine kinds of handler, each owning a range of
// 256 ids. The kinds' updates live here; their vertices and textures with the drawing code.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "stage/actors/ObjectBase.h"

struct Enemy;
class CTexture;

struct EffectSpawn {
    uint16_t id = 0;
    int32_t x = 0, y = 0;
    int32_t speed = 0;
    int32_t angle = 0;
    int32_t acceleration = 0;
    int32_t angularVelocity = 0;
    int32_t parameter = 0;
    Enemy* owner = nullptr;
};

struct Effect {
    uint16_t slot = 0;
    uint16_t id = 0;
    uint32_t frame = 0;
    int32_t x = 0, y = 0;
    int32_t speed = 0;
    int32_t angle = 0;
    int32_t acceleration = 0;
    int32_t angularVelocity = 0;
    int32_t parameter = 0;
    Enemy* owner = nullptr;
    Effect* nextInOwner = nullptr;
    Effect* prevInOwner = nullptr;
    Effect* next = nullptr;
    Effect* prev = nullptr;
};

// The ids that are spawned by name.
namespace effectid {
constexpr uint16_t kBurst = 0;
constexpr uint16_t kBulletVanish = 1;
constexpr uint16_t kExplosion = 2;
constexpr uint16_t kGaugeReady = 6;
constexpr uint16_t kChargeRing = 7;
constexpr uint16_t kChargeEmitter = 8;
constexpr uint16_t kBlast = 256;
constexpr uint16_t kBlastSpark = 257;
constexpr uint16_t kBolt = 512;
constexpr uint16_t kStrike = 513;
constexpr uint16_t kLaserCharge = 896;
constexpr uint16_t kEnemyAura = 912;
constexpr uint16_t kFlamePuff = 1024;
constexpr uint16_t kExplosionFlame = 1025;
constexpr uint16_t kBombFlame = 1026;
constexpr uint16_t kSparkle = 1280;
constexpr uint16_t kShotTrail = 1282;
constexpr uint16_t kWindTrailLeft = 1283;
constexpr uint16_t kWindTrailRight = 1284;
constexpr uint16_t kSwapRing = 1285;
constexpr uint16_t kScorePop = 1536;
constexpr uint16_t kBombLabel = 1537;
constexpr uint16_t kLifeLabel = 1538;
constexpr uint16_t kRateLabel = 1539;
constexpr uint16_t kGustFade = 1792;
constexpr uint16_t kBossDefeat = 2048;
} // namespace effectid

// Whether some kind can update and draw this id; the stage refuses to add any other, since a kind
// that cannot would fail only at draw time.
bool effectIdDrawable(uint16_t id);

class EffectWork : public ObjectBase {
public:
    static constexpr uint32_t kSrcBlendAlpha = 5;
    static constexpr uint32_t kDestBlendOne = 2;
    static constexpr uint32_t kDestBlendInvAlpha = 6;

    EffectWork(uint16_t firstId, const char* textureFile);
    ~EffectWork() override;

    // Shared by every kind: copies the spawn and links the effect to its owner.
    static void init(Effect& e, const EffectSpawn& spawn);
    // Stage::killEffect: out of the owner's list.
    static void unlink(Effect& e);

    virtual void update(Effect& e) = 0;
    // Writes 0, 6 or 12 vertices (written with the drawing code).
    virtual void buildVertices(const Effect& e, ScreenVertex* vertices, uint32_t& count) = 0;
    uint16_t getFirstId() const { return firstId; }
    uint16_t getLastId() const { return static_cast<uint16_t>(firstId + 255); }
    bool holds(uint16_t id) const { return id >= firstId && id <= getLastId(); }
    // Whether the kind can update and draw this id of its range.
    bool accepts(uint16_t id) const { return holds(id) && effectIdDrawable(id); }
    virtual uint32_t getSrcBlend() const { return kSrcBlendAlpha; }
    virtual uint32_t getDestBlend() const { return kDestBlendInvAlpha; }
    // Reads the kind's texture; done for every kind when the kinds are built.
    void loadTexture();
    // Binds the kind's texture (none when it was never loaded).
    virtual void bindTexture();

    const char* textureFile;
    std::shared_ptr<CTexture> texture;

protected:
    // The common motion: angle, then speed, then the move along the rounded angle.
    static void moveByMotion(Effect& e);

private:
    uint16_t firstId;
};

using EffectKindList = std::vector<std::unique_ptr<EffectWork>>;

// The nine kinds in the order they are searched and drawn.
void createEffectKinds(EffectKindList& kinds);
// The kind that holds an id, or none.
EffectWork* findEffectKind(const EffectKindList& kinds, uint16_t id);

class EffectExplosion00Work : public EffectWork {
public:
    EffectExplosion00Work();
    // Tests choose LIMITEDEFFECT.
    explicit EffectExplosion00Work(bool limitedEffect);
    void update(Effect& e) override;
    void buildVertices(const Effect& e, ScreenVertex* vertices, uint32_t& count) override;
    uint32_t getDestBlend() const override { return kDestBlendOne; }

private:
    const bool limited;
};

class EffectFire00Work : public EffectWork {
public:
    EffectFire00Work() : EffectWork(1024, "./img/ef04.tex") {}
    void update(Effect& e) override;
    void buildVertices(const Effect& e, ScreenVertex* vertices, uint32_t& count) override;
    uint32_t getDestBlend() const override { return kDestBlendOne; }
};

class EffectBurst00Work : public EffectWork {
public:
    EffectBurst00Work() : EffectWork(0, "./img/ef00.tex") {}
    void update(Effect& e) override;
    void buildVertices(const Effect& e, ScreenVertex* vertices, uint32_t& count) override;
    uint32_t getDestBlend() const override { return kDestBlendOne; }
};

class EffectLightning00Work : public EffectWork {
public:
    EffectLightning00Work() : EffectWork(512, "./img/ef02.tex") {}
    void update(Effect& e) override;
    void buildVertices(const Effect& e, ScreenVertex* vertices, uint32_t& count) override;
    uint32_t getDestBlend() const override { return kDestBlendOne; }
};

class EffectSpin00Work : public EffectWork {
public:
    EffectSpin00Work() : EffectWork(768, "./img/ef03.tex") {}
    void update(Effect& e) override;
    void buildVertices(const Effect& e, ScreenVertex* vertices, uint32_t& count) override;
};

class EffectShining00Work : public EffectWork {
public:
    EffectShining00Work() : EffectWork(1280, "./img/ef05.tex") {}
    void update(Effect& e) override;
    void buildVertices(const Effect& e, ScreenVertex* vertices, uint32_t& count) override;
};

class EffectWindBmbFade00Work : public EffectWork {
public:
    EffectWindBmbFade00Work() : EffectWork(1792, "./img/bmb00.tex") {}
    void update(Effect& e) override;
    void buildVertices(const Effect& e, ScreenVertex* vertices, uint32_t& count) override;
};

class EffectFont00Work : public EffectWork {
public:
    EffectFont00Work() : EffectWork(1536, "./img/ef06.tex") {}
    void update(Effect& e) override;
    void buildVertices(const Effect& e, ScreenVertex* vertices, uint32_t& count) override;
};

// The texture is "./img/bs%02d.tex" of the current stage number, chosen when the kind is built.
class EffectBoss00Work : public EffectWork {
public:
    explicit EffectBoss00Work(uint16_t stageNumber);
    void update(Effect& e) override;
    void buildVertices(const Effect& e, ScreenVertex* vertices, uint32_t& count) override;

    uint16_t stageNumber;
    char textureName[20];
};
