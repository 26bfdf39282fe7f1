/*
 * Plays a stage from the live controller while recording it. getInput builds each input word and
 * hands that same word to the recorder, and onClear writes the outcome into the records of the
 * current game. The stage and the recorder both point at the caller's status, which must outlive
 * them.
 */
#include "screens/RecordingStage.h"

#include "core/Singleton.h"
#include "platform/Input.h"
#include "records/RecordDatabase.h"

namespace {
// Directions and the two shots count while held; bomb, swap and start once per press.
constexpr uint32_t kHeldBits = 0x3f;
constexpr uint32_t kPressedBits = 0x1c0;
} // namespace

RecordingStage::RecordingStage(const smart_ptr<ReplayData>& replay, PlayerStatus& status)
    : Stage(replay, &status, -1), recorder(std::make_unique<ReplayRecorder>(replay, &status)) {
    singleton<TemporaryRecordData>::get()->getReplayData(status.stage)->played = 1;
}

RecordingStage::~RecordingStage() { recorder.reset(); }

void RecordingStage::getInput(uint32_t* input) {
    // Only the nine bits of the two masks are replaced; the higher bits of the word pass through.
    const smart_ptr<CControler> controler = singleton<CInput>::get()->getControler();
    *input = (*input & ~(kHeldBits | kPressedBits)) | (controler->held & kHeldBits) | (controler->pressed & kPressedBits);
    recorder->record(input);
}

void RecordingStage::onClear() {
    // Stages count from 1, but stages[] and merge count from 0: stage 3 writes stages[2].
    const uint16_t i = status->stage;
    TemporaryRecordData* records = singleton<TemporaryRecordData>::get();
    records->getReplayData(i)->stageCleared = 1;
    smart_ptr<StageTimeRecord> time = records->getStageTimeRecord(i);
    time->time = stageFrames;
    time->setValid();
    records->getUserRecord()->stages[i - 1].titleBits = titleBits;
    singleton<RecordDatabase>::get()->getTitleData()->merge(static_cast<uint16_t>(i - 1), titleBits);
}
