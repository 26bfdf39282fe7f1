/*
 * Draws 32-bit numbers from a 624-word state, which next() tempers word by word and reload()
 * renews once it is used up. Constructor and destructor keep the live generators in one linked
 * list, which reseedAllForTests() walks.
 */
#include "core/Random.h"

namespace {
CRandom*& instances() {
    static CRandom* head = nullptr;
    return head;
}
} // namespace

CRandom::CRandom(uint32_t s) {
    seed(s);
    nextInstance = instances();
    if (nextInstance) nextInstance->previousInstance = this;
    instances() = this;
}

CRandom::~CRandom() {
    if (previousInstance) previousInstance->nextInstance = nextInstance;
    else instances() = nextInstance;
    if (nextInstance) nextInstance->previousInstance = previousInstance;
}

void CRandom::seed(uint32_t s) {
    state[0] = s;
    for (uint32_t i = 1; i < 624; ++i) state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
    // next() decrements before it tests, so 1 makes the first draw after seeding call reload().
    left = 1;
    nextWord = state;
}

void CRandom::reload() {
    for (int i = 0; i < 624; ++i) {
        uint32_t y = (state[i] & 0x80000000u) | (state[(i + 1) % 624] & 0x7FFFFFFFu);
        // Renewed in place, in ascending order: from i = 227 on, (i + 397) % 624 wraps round to
        // words this pass has already replaced.
        state[i] = state[(i + 397) % 624] ^ (y >> 1) ^ ((state[(i + 1) % 624] & 1u) ? 0x9908B0DFu : 0u);
    }
    left = 624;
    nextWord = state;
}

uint32_t CRandom::next() {
    if (--left == 0) reload();
    uint32_t y = *nextWord++;
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void CRandom::reseedAllForTests(uint32_t s) {
    for (CRandom* r = instances(); r; r = r->nextInstance) r->seed(s);
}
