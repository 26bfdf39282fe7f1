// The screen after a play: the ranking name on an on-screen keyboard, the name the play's replays are
// kept under, a summary, then back to the title. The only writer of rankings, replays and user records.
#pragma once
#include <cstdint>
#include <string>

#include "core/SmartPtr.h"
#include "platform/Texture.h"
#include "scene/Scene.h"

class CBgm;

class ResultScene : public Scene {
public:
    static constexpr int kRankingKeys = 104;
    static constexpr int kReplayKeys = 78;
    static constexpr int kMaxLength = 14;

    ResultScene();
    ~ResultScene() override;
    ResultScene(const ResultScene&) = delete;
    ResultScene& operator=(const ResultScene&) = delete;

    void update() override;
    void draw() override;

    void buildScorePage();
    void buildReplayPage();
    void buildFinalPage();
    void confirmRankingName();
    void confirmReplayName();

    uint32_t mode = 0; // 0 ranking name, 1 replay name, 2 final page
    uint32_t frame = 0;
    char lines[7][48] = {};
    char rankingKeys[4][27] = {};
    char replayKeys[3][27] = {};
    int32_t cursor = 0;
    int32_t length = 0;
    char nameText[17] = {};
    int32_t repeatDown = 0, repeatUp = 0, repeatLeft = 0, repeatRight = 0;
    uint8_t scoreRanked = 0;
    uint8_t stageRanked[6] = {};
    uint8_t anyRanked = 0;
    uint8_t stageSavable[6] = {};
    uint8_t anySavable = 0;
    smart_ptr<CTexture> background;
    CBgm* bgm = nullptr;
    std::string message;

private:
    void fillKeyboards();
    uint32_t actionWord(uint32_t pressed, uint32_t held);
    void typeCharacter(char c);
    void deleteCharacter();
    void updateRankingName(uint32_t word);
    void updateReplayName(uint32_t word);
};
