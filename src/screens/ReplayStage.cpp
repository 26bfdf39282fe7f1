/*
 * Drives a stage from a recorded replay: each getInput call takes the player's next word, so calls
 * must keep pace with the recording.
 */
#include "screens/ReplayStage.h"

ReplayStage::ReplayStage(const smart_ptr<ReplayData>& replay, PlayerStatus& status)
    : Stage(replay, &status, -2), player(std::make_unique<ReplayPlayer>(replay)) {}

ReplayStage::~ReplayStage() { player.reset(); }

void ReplayStage::getInput(uint32_t* input) { *input = *player->next(); }
