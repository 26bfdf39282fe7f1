#include "screens/DemoScene.h"

#include "core/Singleton.h"
#include "platform/ViewText.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/ReplayStage.h"
#include "screens/SceneId.h"

DemoScene::DemoScene() {
    smart_ptr<ReplayData> replay(new ReplayData(kFileName));
    // A missing or damaged file leaves the defaults: a replay of no input.
    replay->load();
    singleton<TemporaryRecordData>::replace(new TemporaryRecordData(replay));
}

void DemoScene::update() {
    fade.step();
    try {
        step();
    } catch (const VKT::CExceptionCode& e) {
        enterError(e);
    }
}

void DemoScene::step() {
    const uint32_t pressed = pressedKeys();
    if (state == kStart) {
        // The demo plays from the scene's own status, not from the one stored in the replay.
        status.stage = 1;
        const smart_ptr<ReplayData> replay = singleton<TemporaryRecordData>::get()->getReplayData(1);
        if (replay.isNull()) {
            // A demo recorded on another stage has nothing to show here.
            getSceneManager()->returnToScene(SceneTitle);
            return;
        }
        beginStage(new ReplayStage(replay, status));
        setMusicVolume(0);
        return;
    }
    if (state != kPlay) {
        if (pressed & playinput::kStart) getSceneManager()->returnToScene(SceneTitle);
        return;
    }
    ++frame;
    if (frame == kLength) fade.fadeOut(60, 1);
    if (frame > kLength && !fade.isRunning()) {
        getSceneManager()->returnToScene(SceneTitle);
        return;
    }
    if (frame < kIntroFrames) background.update();
    title.update();
    if (pressed & (playinput::kShot | playinput::kBomb | playinput::kStart)) {
        getSceneManager()->returnToScene(SceneTitle);
        return;
    }
    stage->update();
}

void DemoScene::drawOverlay() {
    CViewText* text = singleton<CViewText>::get();
    text->setColor(0xff400000);
    text->cellWidth = 16.0f;
    text->cellHeight = 24.0f;
    text->spacing = 0.0f;
    const uint32_t phase = (frame / 30) & 3;
    if (phase == 0) text->print("Demo Play", 152, 200);
    else if (phase == 2) text->print("Press any key", 124, 200);
}
