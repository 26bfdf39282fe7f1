#include <memory>

#include "host/Gpu.h"
#include "host/Host.h"

namespace host {
std::unique_ptr<Gpu> makeGpu(Mode) { return nullptr; }
}
