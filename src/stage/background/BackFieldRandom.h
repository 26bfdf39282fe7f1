// The one generator all stage backgrounds draw from: seeded with 0 at start-up and never
// reseeded. Nothing else uses it, so a background's randomness never touches play.
#pragma once
#include "core/Random.h"

CRandom& backFieldRandom();
