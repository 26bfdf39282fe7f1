// The story game: the six stages in a row with three continues, then the ending or the result screen.
#pragma once
#include <cstdint>

#include "screens/GameScene.h"

class NormalGameScene : public GameScene {
public:
    static constexpr uint16_t kLastStage = 6;

    NormalGameScene();
    void update() override;

    uint16_t continues = 3;
    uint8_t endingFade = 0;

private:
    void step();
    void buildStage();
    void finishGame();
};

namespace playscore {
// The score and the best multiplier of a finished play, into the score entry of the current records.
void store(const PlayerStatus& status);
} // namespace playscore
