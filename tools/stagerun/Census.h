// What a run of a stage showed: the bullet types, items, lasers and enemy scripts that appeared, the
// peaks of the pools, the boss phases, the misses, the frames the dialogue waited for a key and the
// clear with its title bits, and how hard each boss body pressed the witch. Fed once a frame around
// Stage::update; printed as "census key=value" lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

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

    // A bullet passes near once its centre first comes within this of the witch's centre; a fully
    // wide laser once she first stands within its half width and this of its beam.
    static constexpr int32_t kNearPass = 24 * 256;
    // Bullets that first pass near in the same frame within this of each other count once.
    static constexpr int32_t kStack = 2 * 256;
    // One boss phase: its body's script, its initial life, the frames it lived (from the frame it
    // appeared to the frame it died or left) and the near passes while it lived.
    struct BossBody {
        uint16_t number = 0;
        int32_t life = 0;
        uint32_t frames = 0;
        uint32_t nearPasses = 0;
        double perSecond() const { return frames ? nearPasses * 60.0 / frames : 0.0; }
    };
    std::vector<BossBody> bodies;

private:
    void countNearPasses(const Stage& s);

    // What was seen of a pool's records from frame to frame: a record is new when its slot was free
    // after the last frame or its age went down (ages only grow).
    template <size_t N>
    struct Slots {
        struct Record {
            bool live = false, seenNow = false;
            int32_t age = 0;
            bool near = false; // passed near the witch
        };
        Record records[N];
        // The record in `slot`, seen this frame at `age`: whether it is a new one.
        bool see(uint16_t slot, int32_t age) {
            Record& r = records[slot];
            const bool fresh = !r.live || age < r.age;
            if (fresh) r.near = false;
            r.seenNow = true;
            r.age = age;
            return fresh;
        }
        // After the frame's records: those not seen are gone.
        void endFrame() {
            for (Record& r : records) {
                r.live = r.seenNow;
                r.seenNow = false;
            }
        }
    };
    Slots<128> enemySlots;
    Slots<512> bulletSlots;
    Slots<32> laserSlots;
    std::vector<std::pair<int32_t, int32_t>> stackFirsts; // this frame's counted near bullets
    int currentBody = -1;
    uint16_t currentBodySlot = 0;
};
