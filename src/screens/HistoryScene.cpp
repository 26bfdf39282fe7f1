/*
 * Shows the stored records page by page and starts their replays. update turns the frame's keys
 * into one word and passes it to updateHandler, while draw calls drawHandler, so a page change has
 * to swap both pointers together. The pages share heading and lines, which hold only finished
 * text; the records themselves are fetched again through table and listCursor. pageFrame restarts
 * when a page opens and times its animation. Leaving takes two steps: startLeaving begins a fade,
 * and update returns to the title when it ends.
 */
#include "screens/HistoryScene.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/Singleton.h"
#include "platform/DG.h"
#include "platform/GlyphText.h"
#include "platform/ViewText.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/HistoryPages.h"
#include "screens/SceneId.h"

namespace {
constexpr int32_t kRankRows = 20;

// A list row is built in a fixed 128-column buffer of spaces: each field lands at its column, and
// the row ends at the first terminator a field left behind.
class RowBuffer {
public:
    RowBuffer() {
        std::memset(text, ' ', kColumns);
        text[kColumns] = '\0';
    }
    // Writes at most `limit` bytes of `field` (fewer where it ends), plus its terminator if asked.
    void put(size_t column, const char* field, size_t limit, bool terminate) {
        // strnlen lets a field fill its whole array without a terminator. column must not exceed
        // 128, because the subtraction is unsigned.
        const size_t length = std::min(strnlen(field, limit), kColumns - column);
        std::memcpy(text + column, field, length);
        // A field reaching column 128 needs no terminator of its own, since the constructor has
        // put one there.
        if (terminate && column + length < kColumns) text[column + length] = '\0';
    }
    std::string row() const { return std::string(text); }

private:
    static constexpr size_t kColumns = 128;
    char text[kColumns + 1];
};

// Fields go in from left to right so that each can overwrite the terminator before it. The rank
// takes five characters and ends at column 5, where the name's first byte lands; a score of up to
// 13 digits makes a 24-character field from 22, ending at 46, where the date starts. The name
// leaves no terminator, so the spaces after it survive.
std::string scoreRow(int32_t rank, const ScoreRecord& entry) {
    RowBuffer row;
    char field[128];
    std::snprintf(field, sizeof field, "%3d: ", rank);
    row.put(0, field, sizeof field, true);
    row.put(5, entry.name, sizeof entry.name, false);
    std::snprintf(field, sizeof field, "%13" PRIu64 " %8d  ", entry.score, static_cast<int32_t>(entry.maxRate));
    row.put(22, field, sizeof field, true);
    row.put(46, entry.date, sizeof entry.date, true);
    return row.row();
}

std::string timeRow(int32_t rank, const StageTimeRecord& entry) {
    RowBuffer row;
    char field[128];
    std::snprintf(field, sizeof field, "%3d: ", rank);
    row.put(0, field, sizeof field, true);
    row.put(5, entry.name, sizeof entry.name, false);
    // The time counts sixtieths: 3725 gives 62 whole and 5 left over, 5 * 100 / 60 is 8, and the
    // row shows 62.08. From kNoTime upwards dashes stand in for it.
    if (entry.time < StageTimeRecord::kNoTime)
        std::snprintf(field, sizeof field, "        %4u.%02u          ", entry.time / 60, entry.time % 60 * 100 / 60);
    else
        std::snprintf(field, sizeof field, "         ---.--          ");
    row.put(23, field, sizeof field, true);
    row.put(46, entry.date, sizeof entry.date, true);
    return row.row();
}

std::string userRecordRow(const UserRecord& record) {
    RowBuffer row;
    // Columns 0 to 11 stay blank, as these rows carry no rank.
    row.put(12, record.name, sizeof record.name, false);
    row.put(33, record.date, sizeof record.date, true);
    return row.row();
}

RecordDatabase* database() { return singleton<RecordDatabase>::get(); }

int32_t userRecordCount() { return static_cast<int32_t>(database()->getUserRecordList()->size()); }
} // namespace

HistoryScene::HistoryScene() {
    buildTable();
    fade.fadeIn(60, 2);
    // Set here so that update does not call resume after the opening fade and start the music a
    // second time.
    bgmPlaying = 1;
    background = smart_ptr<CTexture>(new CTexture("./img/t04.tex", 1, 1, 1, 0, 0, 0), true);
    // The title lowered the music before it left.
    singleton<CSound>::get()->setBgmVolume(0);
    bgm = std::make_unique<CBgm>(L"./bgm/bgm002.wav", nullptr);
    bgm->play();
}

HistoryScene::~HistoryScene() {
    if (bgm) bgm->stop();
}

// Sets the clear colour and the volume again as well, since another scene may have changed them
// while this one was covered.
void HistoryScene::resume() {
    singleton<CDG>::get()->clearColour = 0xFFFFFFFF;
    bgmPlaying = 1;
    singleton<CSound>::get()->setBgmVolume(0);
    bgm->play();
}

void HistoryScene::suspend() {
    bgmPlaying = 0;
    bgm->stop();
}

void HistoryScene::update() {
    // Counted during a fade too, so a page's opening animation runs on behind it.
    ++pageFrame;
    if (fade.isRunning()) {
        fade.step();
        if (leaving && !fade.isRunning()) getSceneManager()->returnToScene(SceneTitle);
        // Keys are ignored while a fade runs, including the frame on which it ends.
        return;
    }
    if (!bgmPlaying) resume();

    uint32_t word = menuinput::frameWord();
    // The repeat handling comes before the handler sees the word, with separate state for each
    // direction.
    menuinput::repeat(word, InputBits::Up, repeatUp, 8);
    menuinput::repeat(word, InputBits::Down, repeatDown, 8);
    menuinput::repeat(word, InputBits::Left, repeatLeft, 20);
    menuinput::repeat(word, InputBits::Right, repeatRight, 20);
    (this->*updateHandler)(word);
}

void HistoryScene::startLeaving() {
    historypage::sound(historypage::kSoundCancel);
    fade.fadeOut(60, 2);
    leaving = 1;
}

void HistoryScene::updateList(uint32_t word) {
    using namespace historypage;
    const bool userRecords = table == kUserRecordTable;
    const int32_t rows = userRecords ? userRecordCount() : kRankRows;
    if (word & InputBits::Down) {
        sound(kSoundSelect);
        listCursor = listCursor < rows - 1 ? listCursor + 1 : 0;
    } else if (word & InputBits::Up) {
        sound(kSoundSelect);
        // With no user records rows is 0; the max keeps the cursor at 0 instead of -1, and Down
        // also ends at 0.
        listCursor = listCursor > 0 ? listCursor - 1 : std::max(rows - 1, 0);
    }

    if (word & (InputBits::Left | InputBits::Right)) {
        sound(kSoundSelect);
        pageFrame = 0;
        listCursor = 0;
        // The titles page closes the ring of tables: Left from table 0 and Right from table 7 both
        // lead to it. Entered from the left end table stays 0, from the right end it becomes 8.
        const bool toTitles = (word & InputBits::Left) ? table == 0 : table + 1 == 8;
        if (toTitles) {
            if (!(word & InputBits::Left)) table = 8;
            openTitlePage();
            // The handlers now belong to the titles page, so a Shot or cancel in the same word
            // must not act on the list.
            return;
        }
        table += (word & InputBits::Left) ? -1 : 1;
        buildTable();
    }

    if (word & InputBits::Shot) {
        sound(kSoundDecide);
        // The replay data of an earlier viewing is dropped before another record is opened.
        singleton<TemporaryRecordData>::release();
        if (table == 0) openScoreDetail();
        else if (table == kUserRecordTable) openUserRecordDetail();
        else openStageTimeReplay();
    }

    if (cancel(word)) startLeaving();
}

void HistoryScene::openTitlePage() {
    buildTitleTable();
    subCursor = 0;
    updateHandler = &HistoryScene::updateTitleList;
    drawHandler = &HistoryScene::drawTitleList;
}

// listCursor is left alone, so the list reopens on the row it was left from. The table is rebuilt
// because the other pages put their own text in heading and lines.
void HistoryScene::backToList() {
    pageFrame = 0;
    updateHandler = &HistoryScene::updateList;
    drawHandler = &HistoryScene::drawList;
    buildTable();
}

// Ranks are shown from 1 but selected from 0. The ranking tables give 20 rows each, while the last
// branch gives one row per user record and may leave lines empty.
void HistoryScene::buildTable() {
    lines.clear();
    if (table == 0) {
        setHeading(" Total Score Ranking         Score  MaxRate  Date");
        const smart_ptr<ScoreTable> scores = database()->getScoreTable();
        for (int32_t r = 0; r < kRankRows; ++r) lines.push_back(scoreRow(r + 1, *scores->select(static_cast<uint16_t>(r))));
    } else if (table >= 1 && table <= 6) {
        char text[sizeof heading];
        std::snprintf(text, sizeof text, " Stage %d  Clear Time Ranking     Time        Date", table);
        setHeading(text);
        const smart_ptr<StageTimeTable> times = database()->getStageTable(static_cast<uint16_t>(table));
        for (int32_t r = 0; r < kRankRows; ++r) lines.push_back(timeRow(r + 1, *times->select(static_cast<uint16_t>(r))));
    } else {
        setHeading("           Replay Name          Date");
        const smart_ptr<UserRecordList> records = database()->getUserRecordList();
        for (size_t i = 0; i < records->size(); ++i) lines.push_back(userRecordRow(*records->get(static_cast<uint16_t>(i))));
    }
}

// Text too long for the array is cut to leave room for the terminator, which the draw calls need.
void HistoryScene::setHeading(const std::string& text) {
    const size_t length = std::min(text.size(), sizeof heading - 1);
    std::memcpy(heading, text.data(), length);
    heading[length] = '\0';
}

void HistoryScene::draw() {
    CDG* dg = singleton<CDG>::get();
    dg->device->setRenderState(host::rs::ZEnable, 0);
    dg->device->setRenderState(host::rs::ZWriteEnable, 0);
    dg->setFVF(host::fvf::Screen);
    dg->setTexture(background);
    historypage::drawQuad(dg, 0, 0, 640, 480, 0xFF000000, 0xFF000000);

    CViewText* text = singleton<CViewText>::get();
    text->setColor(0xFF404010);
    text->cellWidth = 30;
    text->cellHeight = 40;
    text->spacing = -8;
    text->print("History", 240, 30);

    (this->*drawHandler)();
    // Last, so that it covers the page as well as the background.
    fade.draw();
}

// The spacing starts at -12 and widens by one every two frames: frame 10 gives 5 - 12 = -7, frame
// 17 gives -4, and from frame 18 it stays at -3.
void HistoryScene::drawList() {
    CViewText* text = singleton<CViewText>::get();
    text->cellWidth = 12;
    text->cellHeight = 20;
    // Heading and rows open from tightly packed to their normal spacing.
    text->spacing = pageFrame < 18 ? static_cast<float>(static_cast<int32_t>(pageFrame / 2) - 12) : -3.0f;
    text->setColor(0xFF000030);
    text->print(heading, 32, 90);

    const int32_t rows = static_cast<int32_t>(lines.size());
    int32_t first = std::max(listCursor - 5, 0);
    // Stops the ten-row window at the end of the list. With 20 rows and the cursor on 17, first
    // falls from 12 to 10, so rows 10 to 19 show and the bar sits on the eighth line. Shorter
    // lists are not held back.
    if (rows >= 10 && first >= rows - 10) first = rows - 10;
    text->setColor(0xFF300020);
    for (int32_t k = 0; k < 10; ++k) {
        const int32_t row = first + k;
        const float y = static_cast<float>(30 * k + 120);
        if (row == listCursor) historypage::drawBar(20, y, 620, y + 20);
        // The window can run past the end of a short list; those lines stay empty.
        if (row < rows) text->print(lines[static_cast<size_t>(row)].c_str(), 23, y);
    }

    CGlyphText* glyphs = singleton<CGlyphText>::get();
    glyphs->setColor(historypage::kHelpTop, historypage::kHelpBottom);
    glyphs->drawString("上下：カーソル移動    左右：データテーブル切替", 128, 420);
    glyphs->drawString("Shot：選択データのリプレイを再生します。", 160, 436);
    glyphs->drawString("Sub or Esc：タイトル画面に戻ります。", 174, 452);
}
