// The stage of a live play: its input word comes from the controller and is recorded into the
// replay of the records of the game in progress; a clear is stored there and in the title flags.
#pragma once
#include <memory>

#include "records/ReplayData.h"
#include "stage/Stage.h"

class RecordingStage : public Stage {
public:
    RecordingStage(const smart_ptr<ReplayData>& replay, PlayerStatus& status);
    ~RecordingStage() override;

    void getInput(uint32_t* input) override;
    void onClear() override;

    std::unique_ptr<ReplayRecorder> recorder;
};
