/*
 * Runs a single-stage play as a state machine: start builds a recording stage, play and pause go
 * through the base scene's steps, and both game over and clear store the status before asking for
 * the result screen. An exception code thrown in a step is handed to enterError instead of leaving
 * update.
 */
#include "screens/TimeAttackScene.h"

#include "core/Singleton.h"
#include "platform/Sound.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/NormalGameScene.h"
#include "screens/PlaySettings.h"
#include "screens/RecordingStage.h"
#include "screens/SceneId.h"

TimeAttackScene::TimeAttackScene() {
    // Each run gets new record data, because the start state takes the stage's replay buffer from
    // this singleton.
    singleton<TemporaryRecordData>::replace(new TemporaryRecordData);
    // One bomb to start with, and one again after each miss.
    status.bombStock.max = 1;
}

void TimeAttackScene::update() {
    fade.step();
    try {
        step();
    } catch (const VKT::CExceptionCode& e) {
        enterError(e);
    }
}

void TimeAttackScene::step() {
    const uint32_t pressed = pressedKeys();
    switch (state) {
    case kStart:
        status.stage = PlaySettings::stage;
        status.bombStock.refill();
        beginStage(new RecordingStage(singleton<TemporaryRecordData>::get()->getReplayData(status.stage), status));
        setMusicVolume(0);
        break;
    case kPlay: stepPlay(kGameOver); break;
    case kPause: stepPause(); break;
    case kGameOver:
        // Created on the first frame of this state only, so the music is stopped once and the
        // prompt lives on between frames.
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
        if (pressed & playinput::kLeaveClear) {
            playscore::store(status);
            getSceneManager()->changeScene(SceneResult);
        }
        break;
    default:
        if (pressed & playinput::kStart) getSceneManager()->returnToScene(SceneTitle);
        break;
    }
}
