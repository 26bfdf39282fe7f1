// What a run of a stage showed: the bullet types, items, lasers and enemy scripts that appeared, the
// peaks of the pools, the boss phases, the misses, the frames the dialogue waited for a key and the
// clear with its title bits. Fed once a frame around Stage::update; printed as "census key=value" lines.
#pragma once
#include <cstdint>
#include <ostream>
#include <set>

#include "stage/Stage.h"

class Census {
public:
    // Before the frame's update: whether the dialogue holds the stage during this frame.
    void before(const Stage& s);
    // After the frame's update; `frame` counts the updates so far.
    void after(const Stage& s, uint32_t frame);
    void print(std::ostream& out) const;

    std::set<uint16_t> bulletTypes, itemIds, laserKinds, enemyScripts, bossBodies;
    uint32_t peakBullets = 0, peakLasers = 0;
    uint32_t bossPhases = 0;
    uint32_t livesLost = 0;
    uint32_t dialogueFrames = 0;
    // Runner frame and stage frame of the clear; 0 when the run did not clear.
    uint32_t clearFrame = 0, clearStageFrames = 0;
    StageTitleBits titleBits = 0;
    bool gameOver = false;

private:
    // Per enemy slot: live after the last frame, and its age then, to tell a new spawn in a reused slot.
    bool wasLive[128] = {};
    int32_t lastAge[128] = {};
};
