// MT19937 with the standard seeding and tempering. Every source file that draws numbers has its own
// generator, seeded with 0 during static initialisation and never reseeded in play.
#pragma once
#include <cstdint>

class CRandom {
public:
    explicit CRandom(uint32_t s = 0);
    virtual ~CRandom();
    CRandom(const CRandom&) = delete;
    CRandom& operator=(const CRandom&) = delete;

    void seed(uint32_t s);
    uint32_t next();

    // Tests start each run from the state of a fresh program.
    static void reseedAllForTests(uint32_t s = 0);

private:
    void reload();

    uint32_t state[624];
    uint32_t left = 1;
    uint32_t* nextWord = state;
    CRandom* nextInstance = nullptr;
    CRandom* previousInstance = nullptr;
};
