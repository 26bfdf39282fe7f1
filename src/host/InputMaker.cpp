/*
 * Picks the input backend: SDL for Mode::Real, otherwise a HeadlessInput with settable state.
 */
#include <memory>

#include "host/Host.h"
#include "host/Input.h"

namespace host {
std::unique_ptr<Input> makeSdlInput();

std::unique_ptr<Input> makeInput(Mode mode) {
    if (mode == Mode::Real) return makeSdlInput();
    return std::make_unique<HeadlessInput>();
}
} // namespace host
