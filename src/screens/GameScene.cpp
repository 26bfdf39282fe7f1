/*
 * Runs the frame logic and the draw order that play scenes share. beginStage installs a stage and
 * enters kPlay; from there stepPlay turns the stage's result into the next state and stepPause
 * does the same with the menu's choice. draw changes none of this: it picks its layers from state,
 * frame and whether a stage and a prompt exist.
 */
#include "screens/GameScene.h"

#include "core/Singleton.h"
#include "platform/GlyphText.h"
#include "platform/Input.h"
#include "platform/Matrix.h"
#include "platform/Sound.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/SceneId.h"

ViewMatrixResource::ViewMatrixResource() {
    // Registering alone does not set the view, so restore is also called once by hand.
    singleton<CDG>::get()->registerResource(this);
    restore();
}

void ViewMatrixResource::restore() {
    // The camera looks straight down from a height of 100. Up has to be Z here: Y would be
    // parallel to the line of sight and leave the matrix undefined.
    const host::Matrix view = matrix::lookAtLH(Vec3{0, 100, 0}, Vec3{0, 0, 0}, Vec3{0, 0, 1});
    singleton<CDG>::get()->device->setTransform(host::transform::View, view);
}

GameScene::GameScene() { fade.fadeIn(60, 1); }

GameScene::~GameScene() = default;

uint32_t GameScene::pressedKeys() { return singleton<CInput>::get()->getControler()->pressed; }

void GameScene::setMusicVolume(long volume) {
    if (singleton<CSound>::exists()) singleton<CSound>::get()->setBgmVolume(volume);
}

void GameScene::stepPlay(uint32_t stateWhenLost) {
    ++frame;
    // stepPause builds a menu only when there is none, so dropping the old one makes the next
    // pause open afresh.
    prompt = smart_ptr<ModalPrompt>();
    if (frame < kIntroFrames) background.update();
    title.update();
    const uint32_t result = stage->update();
    if (result == Stage::kPause) state = kPause;
    else if (result == Stage::kFinished) {
        state = kCleared;
        // The cleared state counts its own frames from 0; the intro does not replay, as draw
        // allows it in kPlay and kPause only.
        frame = 0;
    } else if (result == Stage::kLost) state = stateWhenLost;
}

// frame stands still here, so a pause during the intro keeps the sheet on screen.
void GameScene::stepPause() {
    if (prompt.isNull()) prompt = smart_ptr<ModalPrompt>(new PauseMenu);
    const uint32_t choice = prompt->update();
    if (choice == ModalPrompt::kFirst) state = kPlay;
    else if (choice == ModalPrompt::kSecond) {
        // A retired play leaves no trace.
        singleton<TemporaryRecordData>::release();
        getSceneManager()->returnToScene(SceneTitle);
    }
}

// status.stage must be set before the call, since the title card is loaded from it.
void GameScene::beginStage(Stage* built) {
    stage = smart_ptr<Stage>(built, true);
    state = kPlay;
    background.reset();
    title.load(status.stage);
    frame = 0;
}

void GameScene::enterError(const VKT::CException& error) {
    errorText = error.getMessage();
    state = kError;
}

void GameScene::draw() {
    CDG* dg = singleton<CDG>::get();
    host::Gpu* device = dg->device;
    Stage* current = stage.isNull() ? nullptr : stage.get();

    if (state != kStart && state != kError && current) {
        device->setRenderState(host::rs::ZEnable, 1);
        device->setRenderState(host::rs::ZWriteEnable, 1);
        dg->setViewport(20, 0, 390, 480, 200.0f);
        dg->setFVF(kWorldVertexFVF);
        current->drawBackground();
    }
    // From here on the layers are flat and their order alone decides what covers what.
    device->setRenderState(host::rs::ZEnable, 0);
    device->setRenderState(host::rs::ZWriteEnable, 0);
    dg->setViewport(0, 0, 640, 480, 200.0f);
    dg->setFVF(kScreenVertexFVF);

    const bool intro = (state == kPlay || state == kPause) && frame < kIntroFrames;
    if (state == kStart) {
        sideFrame.draw();
        fade.draw();
    } else if (state == kError) {
        sideFrame.draw();
        fade.draw();
        CGlyphText* glyphs = singleton<CGlyphText>::get();
        glyphs->drawString("スクリプトエラー", 80, 200);
        glyphs->drawString("パターン定義データファイルが不正です", 30, 230);
        glyphs->drawString(errorText, 50, 260);
    } else {
        if (current) {
            current->drawObjects();
            current->drawResult();
            current->drawInfo();
        }
        drawOverlay();
        if (!(state == kPlay && frame < kIntroFrames)) fade.draw();
    }

    if (intro) {
        // The sheet lies over the finished stage picture: it gets a depth buffer of its own. The
        // device clears whole buffers only; outside the field nothing is depth-tested afterwards.
        device->clear(0, 1.0f, false, true);
        device->setRenderState(host::rs::ZEnable, 1);
        device->setRenderState(host::rs::ZWriteEnable, 1);
        dg->setViewport(20, 0, 390, 480, 200.0f);
        dg->setFVF(kWorldVertexFVF);
        background.draw();
        device->setRenderState(host::rs::ZEnable, 0);
        device->setRenderState(host::rs::ZWriteEnable, 0);
        dg->setViewport(0, 0, 640, 480, 200.0f);
        dg->setFVF(kScreenVertexFVF);
    }

    title.draw();
    fade.draw();
    // Drawn after the last fade, so the event and the prompt are not tinted by it, and the prompt
    // covers everything.
    if (current) current->drawEvent();
    if (!prompt.isNull()) prompt->draw();
}
