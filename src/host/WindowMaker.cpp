#include <memory>

#include "host/Host.h"
#include "host/Window.h"

namespace host {
std::unique_ptr<Window> makeWindow(Mode) { return std::make_unique<HeadlessWindow>(); }
}
