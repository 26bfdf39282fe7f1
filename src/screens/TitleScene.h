// The main menu: six items (story game, time attack, records viewer, music room, option, exit), the
// time attack's stage list with each stage's best clear time, the title music, and the demo play after
// 900 idle frames.
#pragma once
#include <cstdint>
#include <memory>

#include "core/SmartPtr.h"
#include "platform/Sound.h"
#include "platform/Texture.h"
#include "scene/Scene.h"

// One entry of a list.
struct MenuItem {
    int32_t target = 0; // scene number (main list) or stage number (stage list)
    // Once positive, widens, flattens and fades the item's bar (the menu is being left).
    int32_t delay = 0;
    float x = 0.0f;
    float targetX = 0.0f;
};

class TitleScene : public Scene {
public:
    // Bits of the menu input word of a frame.
    static constexpr uint32_t inputUp = 0x1;
    static constexpr uint32_t inputDown = 0x2;
    static constexpr uint32_t inputCancel = 0x20;
    static constexpr uint32_t inputDecide = 0x100;
    // Handler frames without input before the demo play starts.
    static constexpr uint32_t idleLimit = 900;
    static constexpr int itemCount = 6;

    TitleScene();
    ~TitleScene() override;
    TitleScene(const TitleScene&) = delete;
    TitleScene& operator=(const TitleScene&) = delete;

    void update() override;
    void draw() override;

    void resetMenu();
    void buildRecordLines();
    void updateMainMenu(uint32_t input);
    void updateStageMenu(uint32_t input);
    // The frame's menu word from the controller and the raw keyboard.
    uint32_t readMenuInput() const;

    uint32_t downRepeat = 0;
    uint32_t upRepeat = 0;
    uint32_t decideRepeat = 0;
    uint32_t idle = 0;
    void (TitleScene::*handler)(uint32_t) = &TitleScene::updateMainMenu;
    int32_t cursor = 0;
    int32_t stageCursor = 0;
    MenuItem mainItems[itemCount];
    MenuItem stageItems[itemCount];
    float titleAlpha = 0.0f;
    float targetTitleAlpha = 0.0f;
    uint16_t lastStage = 5; // last selectable index of the stage list
    bool leaving = false;
    bool stageChosen = false;
    smart_ptr<CTexture> logo;    // ./img/t02.tex
    smart_ptr<CTexture> bars;    // ./img/t03.tex, six bars stacked
    smart_ptr<CTexture> picture; // ./img/t01.tex
    std::unique_ptr<CBgm> music;
    char recordLines[itemCount][32] = {};
};
