#include <memory>

#include "host/Gpu.h"
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"

namespace host {
std::unique_ptr<Gpu> makeGpu(Mode) { return std::make_unique<HeadlessGpu>(); }
}
