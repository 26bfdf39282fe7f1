// The base of the four play scenes: the stage being played, the player status its stages play from,
// the side frame, the stage-start intro, the title card, the open prompt and the error text; it fixes
// the draw order of a play screen and the play states its subclasses drive.
#pragma once
#include <cstdint>
#include <string>

#include "core/SmartPtr.h"
#include "platform/DG.h"
#include "scene/Scene.h"
#include "screens/Prompt.h"
#include "screens/SideFrame.h"
#include "screens/StageTitle.h"
#include "stage/Stage.h"
#include "stage/actors/PlayerStatus.h"
#include "stage/background/BackField.h"

// Sets the view transform every play screen draws with, again after a lost device.
class ViewMatrixResource : public DeviceResource {
public:
    ViewMatrixResource();
    // Play scenes never outlive the device, so unregistering cannot fail here.
    ~ViewMatrixResource() noexcept override = default;
    void restore() override;
};

class GameScene : public Scene {
public:
    // Play states, shared by all four play scenes.
    static constexpr uint32_t kStart = 0;
    static constexpr uint32_t kPlay = 1;
    static constexpr uint32_t kUnused = 2;
    static constexpr uint32_t kPause = 3;
    static constexpr uint32_t kContinue = 4;
    static constexpr uint32_t kGameOver = 5;
    static constexpr uint32_t kCleared = 6;
    static constexpr uint32_t kError = 7;

    // The intro runs over the first frames of a stage.
    static constexpr uint32_t kIntroFrames = 200;

    GameScene();
    ~GameScene() override;
    void draw() override;
    // Labels over the play field (the replay and the demo).
    virtual void drawOverlay() {}

    ViewMatrixResource view;
    smart_ptr<Stage> stage;
    CSideFrame sideFrame;
    BackField background;
    CStageTitle title;
    uint32_t state = kStart;
    uint32_t frame = 0;
    PlayerStatus status;
    smart_ptr<ModalPrompt> prompt;
    std::string errorText;

protected:
    // The controller's keys that went down this frame.
    static uint32_t pressedKeys();
    // A fresh stage: the intro restarts and the title card loads for status.stage.
    void beginStage(Stage* built);
    // A caught script or data error: the error screen shows its message.
    void enterError(const VKT::CException& error);
    // The music's volume at once (0 full).
    static void setMusicVolume(long volume);
    // One frame of a played stage: the intro, the title card and the stage, whose result picks the
    // next state (a lost stage goes to stateWhenLost).
    void stepPlay(uint32_t stateWhenLost);
    // The pause menu: back to play, or a retired play that leaves no trace and returns to the title.
    void stepPause();
};

namespace playinput {
constexpr uint32_t kUp = 0x1, kDown = 0x2, kLeft = 0x4, kRight = 0x8, kShot = 0x10, kSubShot = 0x20, kBomb = 0x40,
                   kSwap = 0x80, kStart = 0x100;
// The keys that leave the stage-clear display.
constexpr uint32_t kLeaveClear = kStart | kShot | kSubShot | kBomb | kSwap;
} // namespace playinput
