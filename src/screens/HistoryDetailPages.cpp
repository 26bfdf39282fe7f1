// The records viewer's detail pages (the stages of a score entry or of a user record) and the
// launch of a stored stage replay from them or from a clear-time row.
#include <algorithm>
#include <cstdio>

#include "core/Singleton.h"
#include "platform/GlyphText.h"
#include "platform/ViewText.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/HistoryPages.h"
#include "screens/HistoryScene.h"
#include "screens/PlaySettings.h"
#include "screens/SceneId.h"

namespace {
// A mark is won when at least one of its bits is set, not necessarily all of them.
struct TitleMark {
    uint32_t bits;
    char code;
};
// Glyph order of the stage titles; the last one (the hit rate) is won by its flag or its nibble.
constexpr TitleMark kTitleMarks[17] = {
    {0x1, '\x87'},     {0x2, '\x89'},    {0x4, '\x8B'},    {0x10, '\x8D'},   {0x20, '\x88'},    {0x40, '\x8A'},
    {0x80, '\x8C'},    {0x100, '\x96'},  {0x200, '\x97'},  {0x400, '\x98'},  {0x800, '\x9E'},   {0x1000, '\x9D'},
    {0x2000, '\x8E'},  {0x4000, '\x8F'}, {0x8000, '\x9C'}, {0x20000, '\x9B'}, {0xF0010000, '\x9F'},
};

RecordDatabase* database() { return singleton<RecordDatabase>::get(); }

// listCursor does not move while a detail page is open, so the pages look their record up again
// each frame instead of keeping it.
smart_ptr<ScoreRecord> chosenScore(int32_t listCursor) {
    return database()->getScoreTable()->select(static_cast<uint16_t>(listCursor));
}

smart_ptr<UserRecord> chosenUserRecord(int32_t listCursor) {
    return database()->getUserRecordList()->get(static_cast<uint16_t>(listCursor));
}

void drawHelp() {
    CGlyphText* glyphs = singleton<CGlyphText>::get();
    glyphs->setColor(historypage::kHelpTop, historypage::kHelpBottom);
    glyphs->drawString("上下：カーソル移動", 232, 420);
    glyphs->drawString("Shot：選択データのリプレイを再生します。", 160, 436);
    glyphs->drawString("Sub or Esc：レコード一覧に戻ります。", 178, 452);
}
} // namespace

// The result has 17 characters whatever the word holds, so marks line up from row to row. A word
// of 0x5 gives the first and third marks and dashes elsewhere; the last mark appears for 0x10000
// as well as for a value in the top four bits.
std::string HistoryScene::titleGlyphs(uint32_t stageWord) {
    std::string marks;
    for (const TitleMark& mark : kTitleMarks) marks += (stageWord & mark.bits) ? mark.code : '-';
    return marks;
}

void HistoryScene::openScoreDetail() {
    const smart_ptr<ScoreRecord> entry = chosenScore(listCursor);
    // Returning before anything is changed leaves the list page in place.
    if (entry->stageCount == 0) return;
    updateHandler = &HistoryScene::updateScoreDetail;
    drawHandler = &HistoryScene::drawScoreDetail;
    subCursor = 0;
    // Besides restarting the slide-in, this holds back Shot: the detail page accepts it only once
    // pageFrame exceeds 1, so the press that opened the page cannot also start a replay on the
    // next update.
    pageFrame = 0;
    // The heading is copied from the chosen list row, so this has to come before lines is cleared.
    setHeading(lines[static_cast<size_t>(listCursor)]);
    lines.clear();
    for (int i = 0; i < 6; ++i) {
        char row[32];
        std::snprintf(row, sizeof row, "                   Stage %d", i + 1);
        lines.emplace_back(row);
    }
}

void HistoryScene::openUserRecordDetail() {
    // On an empty list the cursor still reads 0, so the size is tested before a record is fetched.
    if (database()->getUserRecordList()->size() == 0) return;
    const smart_ptr<UserRecord> record = chosenUserRecord(listCursor);
    // The cursor search in updateUserRecordDetail relies on at least one present stage.
    if (record->countStages() == 0) return;
    updateHandler = &HistoryScene::updateUserRecordDetail;
    drawHandler = &HistoryScene::drawUserRecordDetail;
    subCursor = 0;
    pageFrame = 0;
    setHeading(lines[static_cast<size_t>(listCursor)]);
    lines.clear();
    bool foundPresent = false;
    for (int i = 0; i < 6; ++i) {
        const UserRecord::StageEntry& stage = record->stages[i];
        if (stage.present) {
            char label[16];
            std::snprintf(label, sizeof label, "Stage %d   ", i + 1);
            // The label is ten characters long, so the marks start at index 10, where
            // drawUserRecordDetail cuts the row.
            lines.push_back(label + titleGlyphs(stage.titleBits));
            foundPresent = true;
        } else {
            // A blank row keeps the row index equal to the stage index. Missing stages ahead of
            // the first present one push the cursor on: with only stages 3 and 5 present it is
            // raised twice and rests on index 2, Stage 3.
            lines.emplace_back(" ");
            if (!foundPresent) ++subCursor;
        }
    }
}

// An entry that is not valid, or a replay that startReplay refuses, leaves the viewer on the list.
void HistoryScene::openStageTimeReplay() {
    const smart_ptr<StageTimeTable> times = database()->getStageTable(static_cast<uint16_t>(table));
    const smart_ptr<StageTimeRecord> entry = times->select(static_cast<uint16_t>(listCursor));
    if (!entry->valid) return;
    startReplay(entry->getReplayData());
}

// Returns false with the viewer's music and page untouched when the replay is null, fails to load
// or holds nothing to play. The scene change comes last, after those checks have passed.
bool HistoryScene::startReplay(const smart_ptr<ReplayData>& replay) {
    if (replay.isNull() || !replay->load()) return false;
    auto* watched = new TemporaryRecordData(replay);
    // A replay of no stage 1 to 6 has nothing to play: refused like a damaged file.
    if (!watched->hasReplay()) {
        // The object has not been handed to the singleton yet, so it is freed here.
        delete watched;
        return false;
    }
    PlaySettings::stage = replay->status.stage;
    singleton<TemporaryRecordData>::replace(watched);
    // Stops the music and clears bgmPlaying; update calls resume if the flag is still clear once
    // the fade started below has run out.
    suspend();
    getSceneManager()->callScene(SceneReplay);
    fade.fadeIn(30, 2);
    return true;
}

void HistoryScene::updateScoreDetail(uint32_t word) {
    using namespace historypage;
    const smart_ptr<ScoreRecord> entry = chosenScore(listCursor);
    const int32_t stages = entry->stageCount;
    if (word & InputBits::Up) {
        sound(kSoundSelect);
        // The cursor wraps within the stages the entry reached: with three, Up from 0 goes to 2
        // and Down from 2 goes to 0.
        subCursor = subCursor > 0 ? subCursor - 1 : stages - 1;
    } else if (word & InputBits::Down) {
        sound(kSoundSelect);
        subCursor = subCursor < stages - 1 ? subCursor + 1 : 0;
    }
    // The range test keeps the index within the page's six rows, whatever stageCount says.
    if ((word & InputBits::Shot) && pageFrame > 1 && subCursor >= 0 && subCursor < 6) {
        sound(kSoundDecide);
        startReplay(entry->replays[subCursor]);
    }
    if (cancel(word)) {
        sound(kSoundCancel);
        backToList();
    }
}

void HistoryScene::updateUserRecordDetail(uint32_t word) {
    using namespace historypage;
    const smart_ptr<UserRecord> record = chosenUserRecord(listCursor);
    // Up is five steps forward, which modulo 6 is one step back without going negative. With
    // stages 1 and 4 present, Up from index 0 tries 5 and 4 and stops at 3; with a single stage
    // the sixth step lands on it again.
    const int32_t step = (word & InputBits::Up) ? 5 : (word & InputBits::Down) ? 1 : 0;
    if (step != 0) {
        sound(kSoundSelect);
        // At most six steps: a record shown here has a present stage.
        for (int tries = 0; tries < 6; ++tries) {
            subCursor = (subCursor + step) % 6;
            if (record->stages[subCursor].present) break;
        }
    }
    if ((word & InputBits::Shot) && pageFrame > 1) {
        sound(kSoundDecide);
        startReplay(record->getReplayData(static_cast<uint16_t>(subCursor)));
    }
    if (cancel(word)) {
        sound(kSoundCancel);
        backToList();
    }
}

void HistoryScene::drawHeadingMovingUp() {
    CViewText* text = singleton<CViewText>::get();
    text->cellWidth = 12;
    text->cellHeight = 20;
    text->spacing = -3;
    text->setColor(0xFF300020);
    int32_t y = 170;
    if (pageFrame < 30) {
        // The chosen row rises from near its place on the list.
        const int32_t from = 30 * std::min(listCursor, 5) + 120;
        // Integer interpolation from the list position to 170. For listCursor 2, from is 180, so y
        // is 180 at frame 0, 175 at frame 15 and 170 from frame 30. The cap of 5 matches drawList,
        // which normally holds the cursor on its sixth line once it scrolls.
        y = 170 - (170 - from) * (30 - static_cast<int32_t>(pageFrame)) / 30;
    }
    text->print(heading, 23, static_cast<float>(y));
}

void HistoryScene::drawScoreDetail() {
    const int32_t stages = chosenScore(listCursor)->stageCount;
    CViewText* text = singleton<CViewText>::get();
    text->cellWidth = 16;
    text->cellHeight = 20;
    text->spacing = -3;
    text->setColor(0xFF000030);
    for (int32_t i = 0; i < 6; ++i) {
        const float y = static_cast<float>(30 * i + 200);
        if (i == subCursor) historypage::drawBar(20, y, 620, y + 20);
        // lines holds six rows whatever the entry, so stageCount decides how many are shown.
        if (i < stages) text->print(lines[static_cast<size_t>(i)].c_str(), historypage::slideX(pageFrame, i, 12), y);
    }
    drawHeadingMovingUp();
    drawHelp();
}

void HistoryScene::drawUserRecordDetail() {
    const smart_ptr<UserRecord> record = chosenUserRecord(listCursor);
    CViewText* text = singleton<CViewText>::get();
    text->setColor(0xFF000030);
    text->cellHeight = 20;
    for (int32_t i = 0; i < 6; ++i) {
        const float y = static_cast<float>(30 * i + 200);
        if (i == subCursor) historypage::drawBar(20, y, 620, y + 20);
        if (!record->stages[i].present) continue;
        const std::string& row = lines[static_cast<size_t>(i)];
        const float x = historypage::slideX(pageFrame, i, 24);
        // Label and marks use different cell sizes, so both settings are made again for each row.
        text->cellWidth = 12;
        text->spacing = -3;
        text->print(row.substr(0, 9).c_str(), x + 90, y);
        text->cellWidth = 20;
        text->spacing = 0;
        // The label's last space, index 9, is dropped. The min keeps substr from throwing on a row
        // shorter than ten characters.
        text->print(row.substr(std::min<size_t>(10, row.size())).c_str(), x + 180, y);
    }
    drawHeadingMovingUp();
    drawHelp();
}
