// For the targets that draw on the headless device: it keeps what it records until a present, and a
// target never presents, so each input starts from an empty record instead of growing without end.
#pragma once
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"

namespace fuzzing {

inline void startWithEmptyRecord() { static_cast<host::HeadlessGpu&>(host::gpu()).clearRecord(); }

} // namespace fuzzing
