/*
 * Steps a stored stage through a state machine: start builds the stage, play runs it, and pause,
 * game over or clear lead back to play or to the scene that opened this one. The constructor takes
 * its status from the stored replay, and the start state looks the replay up again by the stage in
 * that status. An exception code thrown by a step is handed to enterError; outside the named
 * states, START returns to the title.
 */
#include "screens/ReplayScene.h"

#include "core/Singleton.h"
#include "platform/ViewText.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/PlaySettings.h"
#include "screens/ReplayStage.h"
#include "screens/SceneId.h"

namespace {
// The replay the viewer put into the records, or an empty pointer.
smart_ptr<ReplayData> watchedReplay(uint16_t stage) {
    if (!singleton<TemporaryRecordData>::exists() || stage < 1 || stage > 6) return smart_ptr<ReplayData>();
    return singleton<TemporaryRecordData>::get()->getReplayData(stage);
}
} // namespace

ReplayScene::ReplayScene() {
    const smart_ptr<ReplayData> replay = watchedReplay(PlaySettings::stage);
    if (!replay.isNull()) status = replay->status;
}

void ReplayScene::update() {
    fade.step();
    try {
        step();
    } catch (const VKT::CExceptionCode& e) {
        enterError(e);
    }
}

void ReplayScene::step() {
    const uint32_t pressed = pressedKeys();
    switch (state) {
    case kStart: {
        const smart_ptr<ReplayData> replay = watchedReplay(status.stage);
        if (replay.isNull()) {
            // Nothing to watch: back to the viewer, as after a replayed game over.
            getSceneManager()->returnScene();
            break;
        }
        beginStage(new ReplayStage(replay, status));
        setMusicVolume(0);
        break;
    }
    case kPlay: {
        ++frame;
        // After Continue the prompt lives until this next play frame; dropping it runs the pause
        // menu's destructor, which slides the music back to 0.
        prompt = smart_ptr<ModalPrompt>();
        if (frame < kIntroFrames) background.update();
        title.update();
        // The live START pauses; a START in the replayed words only steers the player.
        if (pressed & playinput::kStart) state = kPause;
        // The stage still runs in the frame START is pressed, and a finish or a loss in that frame
        // replaces the pause.
        const uint32_t result = stage->update();
        if (result == Stage::kFinished) {
            state = kCleared;
            frame = 0;
        } else if (result == Stage::kLost) state = kGameOver;
        break;
    }
    case kPause: {
        if (prompt.isNull()) prompt = smart_ptr<ModalPrompt>(new PauseMenu);
        const uint32_t choice = prompt->update();
        if (choice == ModalPrompt::kFirst) state = kPlay;
        else if (choice == ModalPrompt::kSecond) getSceneManager()->returnScene();
        break;
    }
    case kGameOver: getSceneManager()->returnScene(); break;
    case kCleared:
        ++frame;
        // frame was zeroed at the clear, so the scene lingers for 121 frames.
        if (frame >= 121) {
            stage = smart_ptr<Stage>();
            getSceneManager()->returnScene();
            setMusicVolume(0);
        }
        break;
    default:
        if (pressed & playinput::kStart) getSceneManager()->returnToScene(SceneTitle);
        break;
    }
}

void ReplayScene::drawOverlay() {
    // Blinks by play frames: hidden for 0 to 29, shown for 30 to 59. It stands still during a
    // pause, as frame does.
    if (((frame / 30) & 1) == 0) return;
    CViewText* text = singleton<CViewText>::get();
    text->setColor(0xc0400010);
    text->cellWidth = 14.0f;
    text->cellHeight = 18.0f;
    text->spacing = 0.0f;
    text->print("Replay", 330, 455);
}
