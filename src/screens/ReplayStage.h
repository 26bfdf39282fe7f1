// The stage of a watched replay: its input word is the replay's next word, and a clear is not stored.
#pragma once
#include <memory>

#include "records/ReplayData.h"
#include "stage/Stage.h"

class ReplayStage : public Stage {
public:
    ReplayStage(const smart_ptr<ReplayData>& replay, PlayerStatus& status);
    ~ReplayStage() override;

    void getInput(uint32_t* input) override;
    void onClear() override {}

    std::unique_ptr<ReplayPlayer> player;
};
