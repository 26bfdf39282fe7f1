#include <memory>

#include "host/Host.h"
#include "host/Input.h"

namespace host {
std::unique_ptr<Input> makeInput(Mode) { return std::make_unique<HeadlessInput>(); }
}
