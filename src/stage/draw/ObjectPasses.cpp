/*
 * Batches a stage's live objects into triangle lists, all through one vertex array owned by the
 * caller. Each batch is written from the array's start, shifted by drawField and handed to the
 * device before the next overwrites it. Lists that share one texture go through pass, effects
 * through effectPass because texture and blending change with the kind, and bosses and the player
 * are drawn singly. The order of calls in draw is the layering.
 */
#include "stage/draw/ObjectPasses.h"

#include "core/Singleton.h"
#include "stage/sheets/Sheets.h"

namespace objects {
namespace {

// Shifts the vertices in place, so a second call on the same data would move the sprites 40 pixels
// instead of 20.
void drawField(ScreenVertex* v, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) v[i].x += kFieldLeft;
    singleton<CDG>::get()->device->drawPrimitiveUP(host::Primitive::TriangleList, n / 3, v, sizeof(ScreenVertex));
}

// One sheet's pass over a live list: six vertices a record, drawn when the array is full and at
// the end; nothing at all for an empty list.
template <class T, class Build, class Bind>
void pass(const T* first, ScreenVertex* v, uint32_t capacity, Build build, Bind bind) {
    uint32_t n = 0;
    auto flush = [&] {
        if (n == 0) return;
        bind();
        drawField(v, n);
        n = 0;
    };
    for (const T* r = first; r; r = r->next) {
        // Flushes before a quad would pass the end: with capacity 60, ten records fill the array
        // and the eleventh starts a new batch.
        if (n + 6 > capacity) flush();
        build(*r, v + n);
        n += 6;
    }
    flush();
}

void effectPass(const Scene& s, ScreenVertex* v, uint32_t capacity) {
    host::Gpu* device = singleton<CDG>::get()->device;
    const uint32_t savedSrc = device->getRenderState(host::rs::SrcBlend);
    const uint32_t savedDest = device->getRenderState(host::rs::DestBlend);
    // Track what the device holds across kinds, so a blend state is sent when it changes and not
    // for every batch.
    uint32_t src = savedSrc, dest = savedDest;
    for (const auto& kind : *s.effectKinds) {
        uint32_t n = 0;
        auto flush = [&] {
            if (n == 0) return;
            kind->bindTexture();
            if (kind->getSrcBlend() != src) device->setRenderState(host::rs::SrcBlend, src = kind->getSrcBlend());
            if (kind->getDestBlend() != dest) device->setRenderState(host::rs::DestBlend, dest = kind->getDestBlend());
            drawField(v, n);
            n = 0;
        };
        // The whole list is walked once per kind, so effects layer by kind first and by list order
        // within a kind.
        for (const Effect* e = s.effects; e; e = e->next) {
            if (!kind->holds(e->id)) continue;
            // The size is known only after building, so room for the largest effect is kept free:
            // at capacity 100, 42 vertices already written force a flush.
            if (n + kMaxEffectVertices > capacity) flush();
            uint32_t written = 0;
            kind->buildVertices(*e, v + n, written);
            n += written;
        }
        flush();
    }
    device->setRenderState(host::rs::SrcBlend, savedSrc);
    device->setRenderState(host::rs::DestBlend, savedDest);
}

} // namespace

void draw(const Scene& s, ScreenVertex* v, uint32_t capacity) {
    CDG* dg = singleton<CDG>::get();

    pass(s.lasers, v, capacity, [&](const Laser& l, ScreenVertex* q) { s.laserAction->buildVertices(l, q); },
         [] { singleton<LaserTexture>::get()->bind(); });

    if (s.enemies) {
        // A boss is drawn at its body with its own sheet; the bodies stand at the head of the
        // enemy list, so the enemy pass starts after the last boss's body.
        const Enemy* lastBody = nullptr;
        for (const Boss* b = s.bosses; b; b = b->next) {
            if (!b->body || b->type >= s.bossTypes->size()) continue;
            BossData& data = *(*s.bossTypes)[b->type];
            dg->setTexture(data.texture ? data.texture->deviceTexture() : nullptr);
            data.draw(*b->body, v);
            drawField(v, 6);
            // Skipped bosses leave this alone. If the last body ends the list, its next is null
            // and the enemy pass draws nothing.
            lastBody = b->body;
        }
        pass(lastBody ? lastBody->next : s.enemies, v, capacity,
             [&](const Enemy& e, ScreenVertex* q) {
                 if (e.type < s.enemyTypes->size()) (*s.enemyTypes)[e.type]->buildVertices(e, q);
             },
             [] { singleton<EnemyTexture>::get()->bind(); });
    }

    pass(s.shots, v, capacity, [&](const MyBullet& shot, ScreenVertex* q) { s.myBulletAction->draw(shot, q); },
         [] { singleton<MyBulletTexture>::get()->bind(); });

    if (s.effects) effectPass(s, v, capacity);

    pass(s.bombs, v, capacity, [&](const Bomb& b, ScreenVertex* q) { s.bombAction->buildVertices(b, q); },
         [] { singleton<BombTexture>::get()->bind(); });
    pass(s.items, v, capacity, [&](const Item& i, ScreenVertex* q) { s.itemAction->buildVertices(i, q); },
         [] { singleton<ItemTexture>::get()->bind(); });

    s.playerAction->draw(*s.player, v);
    drawField(v, 6);

    pass(s.bullets, v, capacity, [&](const Bullet& b, ScreenVertex* q) { s.bulletAction->buildVertices(b, q); },
         [] { singleton<BulletTexture>::get()->bind(); });
}

} // namespace objects
