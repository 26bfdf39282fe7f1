// The stage as stagerun plays it: each frame's input word is the next of a list that the caller may
// keep extending while the stage plays (the autoplayer appends its choices just in time).
#pragma once
#include <cstdint>
#include <vector>

#include "core/SmartPtr.h"
#include "records/ReplayData.h"
#include "stage/Stage.h"

class RunnerStage : public Stage {
public:
    RunnerStage(PlayerStatus* status, const std::vector<uint32_t>& words) : Stage(smart_ptr<ReplayData>(), status, -2), words(words) {}
    void getInput(uint32_t* input) override {
        *input = frame < words.size() ? words[frame] : 0;
        ++frame;
    }
    void onClear() override {}

    // Input words read so far (one per update).
    size_t framesRead() const { return frame; }

private:
    const std::vector<uint32_t>& words;
    size_t frame = 0;
};
