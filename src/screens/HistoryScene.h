// The records viewer: a ring of nine pages (the titles page, the score ranking, the six clear-time
// rankings and the saved user records), detail pages of a score entry or user record, and the
// launch of any stored stage replay. It only reads the records.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SmartPtr.h"
#include "platform/Sound.h"
#include "platform/Texture.h"
#include "records/ReplayData.h"
#include "scene/Scene.h"

class HistoryScene : public Scene {
public:
    using UpdateHandler = void (HistoryScene::*)(uint32_t word);
    using DrawHandler = void (HistoryScene::*)();

    static constexpr int32_t kUserRecordTable = 7;
    // The 17 stage titles as marks of the bitmap font, "-" where not won in the given stage word.
    static std::string titleGlyphs(uint32_t stageWord);

    HistoryScene();
    ~HistoryScene() override;
    void update() override;
    void draw() override;

    void resume();
    void suspend();

    void updateList(uint32_t word);
    void drawList();
    void buildTable();

    void updateScoreDetail(uint32_t word);
    void drawScoreDetail();
    void updateUserRecordDetail(uint32_t word);
    void drawUserRecordDetail();

    void buildTitleTable();
    void updateTitleList(uint32_t word);
    void drawTitleList();

    uint32_t pageFrame = 0;
    int32_t table = 0;
    int32_t listCursor = 0;
    int32_t subCursor = 0;
    UpdateHandler updateHandler = &HistoryScene::updateList;
    DrawHandler drawHandler = &HistoryScene::drawList;
    char heading[128] = {};
    std::vector<std::string> lines;
    std::string descriptionLower;
    std::string descriptionUpper;
    smart_ptr<CTexture> background;
    uint32_t repeatDown = 0, repeatUp = 0, repeatLeft = 0, repeatRight = 0;
    uint8_t bgmPlaying = 0;
    std::unique_ptr<CBgm> bgm;
    uint8_t leaving = 0;

private:
    void openScoreDetail();
    void openUserRecordDetail();
    void openTitlePage();
    void openStageTimeReplay();
    void backToList();
    void startLeaving();
    // Loads the replay, makes it the game in progress and calls the replay scene; false when the
    // replay cannot be watched (then nothing has changed but the records already deleted).
    bool startReplay(const smart_ptr<ReplayData>& replay);
    void drawHeadingMovingUp();
    void setHeading(const std::string& text);
};
