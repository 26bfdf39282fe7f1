/*
 * Holds the shared generator, handed out by reference so every draw advances one common sequence.
 */
#include "stage/background/BackFieldRandom.h"

static CRandom random(0);

CRandom& backFieldRandom() { return random; }
