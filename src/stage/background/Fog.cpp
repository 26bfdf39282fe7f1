/*
 * Mirrors the fog render states in members and writes them to the device. The constructor
 * registers the object as a device resource and applies its defaults; restore later sends the
 * stored values again. Switching goes through a cached flag, so repeated requests cost no device
 * call.
 */
#include "stage/background/Fog.h"

#include <cstring>

#include "core/Settings.h"
#include "core/Singleton.h"

static const bool fogEnableSetting = settings::customFlag("FOGENABLE", 1);

namespace {
host::Gpu* device() { return singleton<CDG>::get()->device; }
// Render states are 32-bit integers, so a float travels as its bit pattern, not as a converted
// number.
uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
} // namespace

Fog::Fog() : Fog(fogEnableSetting) {}

Fog::Fog(bool fogEnabled) : gate(fogEnabled) {
    singleton<CDG>::get()->registerResource(this);
    // With the gate shut this stays 0 for good, since setEnable returns early.
    enabled = gate ? 1 : 0;
    colour = 0;
    if (gate) restore();
}

Fog::~Fog() {
    enabled = 0;
    // The device singleton may already be gone at shutdown.
    if (singleton<CDG>::exists()) device()->setRenderState(host::rs::FogEnable, 0);
}

void Fog::restore() {
    if (!gate) return;
    host::Gpu* d = device();
    d->setRenderState(host::rs::FogEnable, enabled);
    d->setRenderState(host::rs::FogColor, colour);
    d->setRenderState(host::rs::FogVertexMode, host::fog::None);
    d->setRenderState(host::rs::FogTableMode, host::fog::Linear);
    d->setRenderState(host::rs::FogStart, bits(start));
    d->setRenderState(host::rs::FogEnd, bits(end));
    d->setRenderState(host::rs::FogDensity, bits(density));
}

void Fog::setColor(uint32_t c) {
    colour = c;
    device()->setRenderState(host::rs::FogColor, c);
}

void Fog::setEnable(uint32_t on) {
    if (!gate || on == enabled) return;
    enabled = on;
    device()->setRenderState(host::rs::FogEnable, on);
}

void Fog::setRange(float s, float e, float d) {
    start = s, end = e, density = d;
    host::Gpu* g = device();
    g->setRenderState(host::rs::FogStart, bits(s));
    g->setRenderState(host::rs::FogEnd, bits(e));
    g->setRenderState(host::rs::FogDensity, bits(d));
}
