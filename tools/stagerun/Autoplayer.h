// A dodging player for headless runs: every few frames it forks one child per candidate move (the
// simulation is deterministic, so a child is an exact copy of the world), lets each play its move
// for a while and then stand still, and keeps the move whose children stayed unhit and farthest
// from danger; while the field stays calm it only checks the plain move. The shot is held; the
// dialogue is paged by pressing it anew every other frame.
#pragma once
#include <cstdint>
#include <vector>

#include "RunnerStage.h"

class Autoplayer {
public:
    // jobs: children run at once (at least 1).
    explicit Autoplayer(unsigned jobs) : jobs(jobs ? jobs : 1) {}

    // Appends the input word of the next frame to `words` (the list the stage reads from).
    void next(RunnerStage& stage, std::vector<uint32_t>& words);

    uint32_t decisions = 0;
    uint32_t bombsPressed = 0;
    uint64_t childFrames = 0;

private:
    struct Outcome {
        int32_t hitFrame; // frames until the witch is hit, or -1
        int64_t score;
        double closest; // nearest clearance over the horizon, pixels
    };
    // What one candidate move amounts to, played in a forked copy of the world.
    Outcome look(RunnerStage& stage, std::vector<uint32_t>& words, int move) const;
    void decide(RunnerStage& stage, std::vector<uint32_t>& words);
    // Forks one child a candidate (jobs at a time) and gathers their outcomes in candidate order.
    void lookAll(RunnerStage& stage, std::vector<uint32_t>& words, const int* candidates, int count, Outcome* outcomes);
    // The move a calm field asks for: under the nearest target, back to the lower middle.
    static int plainMove(const Stage& s);

    unsigned jobs;
    int move = 0;
    uint32_t framesLeft = 0;
    bool bombNow = false;
    // The last full look found no danger near the chosen move's path.
    bool calm = false;
};

// The word of a frame: the move's direction bits, the shot (held, or pressed anew every other frame
// while the dialogue waits), the sub-shot now and then.
uint32_t autoplayWord(const Stage& stage, size_t frame, int move);
