// What the stage's own source files share: the stage code's one random generator.
#pragma once
#include <cstdint>

namespace stageinternal {
uint32_t randomNext();
}
