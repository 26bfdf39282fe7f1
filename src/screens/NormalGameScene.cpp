/*
 * Runs the story game as a state machine stepped once per update. Each stage is built for the
 * current status.stage and records into that stage's replay slot of the temporary records. A lost
 * play passes through the continue prompt to either more play or the game over prompt and the
 * result scene; a cleared stage leads to the next one, and after the last finishGame awards the
 * titles and fades to the ending. Both ways out store the score first.
 */
#include "screens/NormalGameScene.h"

#include "core/Singleton.h"
#include "platform/Sound.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/PlaySettings.h"
#include "screens/RecordingStage.h"
#include "screens/SceneId.h"
#include "stage/actors/StageStatistics.h"

namespace {
// Either bit will do: a stage cleared under one of the two no-miss titles counts as no miss.
constexpr uint32_t kNoMissBits = 0x100 | 0x200;
constexpr uint32_t kSpeedStarBit = 0x2000;
constexpr uint32_t kGameNoContinue = 0x1, kGameAllNoMiss = 0x2, kGameAllSpeedStar = 0x4;
} // namespace

void playscore::store(const PlayerStatus& status) {
    smart_ptr<ScoreRecord> score = singleton<TemporaryRecordData>::get()->getScoreRecord();
    if (score.isNull()) return;
    score->score = status.scoreCounter.score;
    // Drops the low six bits and counts from one: 640 gives 11, and anything below 64 gives 1.
    score->maxRate = (status.rate.maxRate >> 6) + 1;
    score->setValid();
}

NormalGameScene::NormalGameScene() {
    PlaySettings::reset();
    singleton<TemporaryRecordData>::replace(new TemporaryRecordData);
}

// Exceptions thrown while stepping, including those from building a stage, end up in the error
// state, whose default branch in step waits for Start and goes back to the title.
void NormalGameScene::update() {
    fade.step();
    try {
        step();
    } catch (const VKT::CExceptionCode& e) {
        enterError(e);
    }
}

void NormalGameScene::buildStage() {
    // Lets go of the old stage before the new one is built. status.stage must already hold the new
    // number, as it selects the replay to record into.
    stage = smart_ptr<Stage>();
    setMusicVolume(0);
    beginStage(new RecordingStage(singleton<TemporaryRecordData>::get()->getReplayData(status.stage), status));
}

void NormalGameScene::step() {
    const uint32_t pressed = pressedKeys();
    switch (state) {
    case kStart:
        status.stage = 1;
        buildStage();
        break;
    case kPlay: stepPlay(kContinue); break;
    case kPause: stepPause(); break;
    case kContinue:
        // Cleared on reaching this state, whatever the player then answers, so the no-continue
        // title is lost from here on.
        PlaySettings::noContinue = 0;
        if (continues == 0) {
            state = kGameOver;
            break;
        }
        if (prompt.isNull()) prompt = smart_ptr<ModalPrompt>(new ContinuePrompt(continues));
        switch (prompt->update()) {
        case ModalPrompt::kFirst:
            state = kPlay;
            stage->continueGame();
            --continues;
            // Marks the replay of the current stage alone; those of other stages keep their state.
            singleton<TemporaryRecordData>::get()->getReplayData(status.stage)->notSavable = 1;
            break;
        case ModalPrompt::kSecond:
            state = kGameOver;
            prompt = smart_ptr<ModalPrompt>();
            if (stage->music) stage->music->stop();
            prompt = smart_ptr<ModalPrompt>(new GameOverPrompt);
            break;
        default: break;
        }
        break;
    case kGameOver:
        if (prompt.isNull()) {
            if (stage->music) stage->music->stop();
            prompt = smart_ptr<ModalPrompt>(new GameOverPrompt);
        }
        if (prompt->update() == ModalPrompt::kSecond) {
            playscore::store(status);
            getSceneManager()->changeScene(SceneResult);
        }
        break;
    case kCleared:
        ++frame;
        // Once the ending fade has begun, further presses are ignored; otherwise one would raise
        // the stage number and run finishGame again.
        if (!endingFade && (pressed & playinput::kLeaveClear)) {
            ++status.stage;
            if (status.stage <= kLastStage) buildStage();
            else finishGame();
        }
        if (endingFade && !fade.isRunning()) {
            stage = smart_ptr<Stage>();
            getSceneManager()->changeScene(SceneEnding);
        }
        break;
    default:
        if (pressed & playinput::kStart) getSceneManager()->returnToScene(SceneTitle);
        break;
    }
}

// A whole-game title needs its condition met in every stage entry, so a single stage without it
// clears the flag. The bits add up: no continue together with all speed star gives 0x5.
void NormalGameScene::finishGame() {
    TemporaryRecordData* records = singleton<TemporaryRecordData>::get();
    smart_ptr<UserRecord> user = records->getUserRecord();
    bool allNoMiss = true, allSpeedStar = true;
    for (const UserRecord::StageEntry& entry : user->stages) {
        if (!(entry.titleBits & kNoMissBits)) allNoMiss = false;
        if (!(entry.titleBits & kSpeedStarBit)) allSpeedStar = false;
    }
    PlaySettings::allNoMiss = allNoMiss ? 1 : 0;
    PlaySettings::allSpeedStar = allSpeedStar ? 1 : 0;
    uint32_t bits = 0;
    if (PlaySettings::noContinue) bits |= kGameNoContinue;
    if (allNoMiss) bits |= kGameAllNoMiss;
    if (allSpeedStar) bits |= kGameAllSpeedStar;
    singleton<RecordDatabase>::get()->getTitleData()->addCommonBits(bits);
    playscore::store(status);
    fade.fadeOut(60, 2);
    // Tells the cleared state to wait for this fade and then change to the ending.
    endingFade = 1;
}
