/*
 * Picks the graphics backend: GlGpu for Mode::Real, HeadlessGpu for any other mode.
 */
#include <memory>

#include "host/Gpu.h"
#include "host/Host.h"
#include "host/gl/GlGpu.h"
#include "host/headless/HeadlessGpu.h"

namespace host {
std::unique_ptr<Gpu> makeGpu(Mode mode) {
    if (mode == Mode::Real) return std::make_unique<GlGpu>();
    return std::make_unique<HeadlessGpu>();
}
}
