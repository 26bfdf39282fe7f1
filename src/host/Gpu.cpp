/*
 * Holds backend-independent parts of the graphics device: vertex counts per primitive type, bit
 * conversions for float render states, and the state table a fresh device starts from. The table
 * stores uint32_t values, so fog distances go in through floatBits and must be read back with
 * bitsFloat.
 */
#include "host/Gpu.h"

#include <cstring>

namespace host {

// Strips and fans share vertices between neighbours: 4 triangles take 12 vertices as a list but 6
// as a strip.
uint32_t vertexCount(Primitive type, uint32_t n) {
    switch (type) {
    case Primitive::PointList: return n;
    case Primitive::LineList: return n * 2;
    case Primitive::LineStrip: return n + 1;
    case Primitive::TriangleList: return n * 3;
    case Primitive::TriangleStrip:
    case Primitive::TriangleFan: return n + 2;
    }
    return 0;
}

uint32_t floatBits(float f) {
    uint32_t bits;
    // Copies the bits, not the value: 1.0f becomes 0x3F800000, where a cast would give 1.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float bitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

StateBlock StateBlock::defaults(bool depthBuffer) {
    // States not set below stay 0, from the arrays' empty initializers.
    StateBlock s;
    auto& r = s.render;
    r[rs::ZEnable] = depthBuffer ? 1 : 0;
    r[rs::FillMode] = 3; // solid
    r[rs::ShadeMode] = shade::Gouraud;
    r[rs::ZWriteEnable] = 1;
    r[rs::AlphaTestEnable] = 0;
    r[rs::SrcBlend] = blend::One;
    r[rs::DestBlend] = blend::Zero;
    r[rs::CullMode] = cull::CounterClockwise;
    r[rs::ZFunc] = cmp::LessEqual;
    r[rs::AlphaRef] = 0;
    r[rs::AlphaFunc] = cmp::Always;
    r[rs::AlphaBlendEnable] = 0;
    r[rs::FogEnable] = 0;
    r[rs::FogColor] = 0;
    r[rs::FogTableMode] = fog::None;
    r[rs::FogStart] = floatBits(0.0f);
    r[rs::FogEnd] = floatBits(1.0f);
    r[rs::FogDensity] = floatBits(1.0f);
    r[rs::TextureFactor] = 0xffffffff;
    r[rs::Lighting] = 1;
    r[rs::FogVertexMode] = fog::None;
    r[rs::ColorVertex] = 1;
    for (uint32_t i = 0; i < kTextureStages; ++i) {
        auto& t = s.stage[i];
        // Only stage 0 starts active: its colour is texture times current, its alpha the texture's
        // alone.
        t[tss::ColorOp] = i == 0 ? top::Modulate : top::Disable;
        t[tss::ColorArg1] = ta::Texture;
        t[tss::ColorArg2] = ta::Current;
        t[tss::AlphaOp] = i == 0 ? top::SelectArg1 : top::Disable;
        t[tss::AlphaArg1] = ta::Texture;
        t[tss::AlphaArg2] = ta::Current;
        t[tss::AddressU] = address::Wrap;
        t[tss::AddressV] = address::Wrap;
        t[tss::BorderColor] = 0;
        t[tss::MagFilter] = filter::Point;
        t[tss::MinFilter] = filter::Point;
        t[tss::MipFilter] = filter::None;
    }
    return s;
}

} // namespace host
