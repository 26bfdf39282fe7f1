// The one global record through which the title and the records viewer tell a play scene which stage
// to play, and through which the story game reports how the whole game went.
#pragma once
#include <cstdint>

struct PlaySettings {
    // The stage chosen for the time attack, or of the replay about to be watched (1 to 6).
    static inline uint16_t stage = 1;
    // Cleared when the story game enters its continue prompt.
    static inline uint8_t noContinue = 1;
    // Every stage of the finished game won a no-miss title.
    static inline uint8_t allNoMiss = 1;
    // Every stage of the finished game beat its reference time.
    static inline uint8_t allSpeedStar = 0;

    // At start-up, each time the title is built and when a story game starts.
    static void reset() {
        stage = 1;
        noContinue = 1;
        allNoMiss = 1;
        allSpeedStar = 0;
    }
};
