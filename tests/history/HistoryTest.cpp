/*
 * Drives the records viewer on headless services and checks its rows, cursors, drawn quads, sounds
 * and scene requests. Most tests put records into the database, call open() to enter the scene
 * through the SceneManager, then press keys with tap() or frame() and look at the viewer's state.
 * Others build a HistoryScene directly and call its handlers, which bypasses the fade and the key
 * handling. Sounds reach the fixture through spies put into the effect table, and the request of
 * the latest frame is kept beside them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "platform/Input.h"
#include "platform/SoundEffectTable.h"
#include "platform/Texture.h"
#include "platform/ViewText.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/HistoryScene.h"
#include "screens/PlaySettings.h"
#include "screens/SceneId.h"
#include "support/Engine.h"
#include "support/TestSupport.h"

namespace {
constexpr uint8_t kUp = 200, kDown = 208, kLeft = 203, kRight = 205;
constexpr uint8_t kShot = 33, kSub = 32, kBomb = 31, kEscape = 1;
// Indexes into the sound effect table; each spy reports its own index, so these are compared
// directly with the logged sounds.
constexpr uint32_t kSelect = 20, kDecide = 23, kCancel = 26;

// The cast is to a reference, so it throws instead of giving null when the installed gpu is not
// the headless one.
host::HeadlessGpu& gpu() { return dynamic_cast<host::HeadlessGpu&>(host::gpu()); }

// Stands in for one sound effect and notes each play of it.
class EffectSpy : public CSoundEffect {
public:
    // The vector belongs to the fixture, so a spy may be played only while that fixture lives. The
    // next fixture's constructor puts new spies in its place.
    EffectSpy(uint32_t id, std::vector<uint32_t>* log) : CSoundEffect(L"./snd/none.wav"), id(id), log(log) {}
    void play(bool) override { log->push_back(id); }
    uint32_t id;
    std::vector<uint32_t>* log;
};

// A saved replay of the given stage under ./record/.
smart_ptr<ReplayData> savedReplay(const char* name, uint16_t stage) {
    // Writes the replay to disk but returns a second object that carries only the name. The viewer
    // therefore has to load the file to learn the stage and the input, and the 0x10 stored in
    // frame 0 lets a test see that it did.
    smart_ptr<ReplayData> replay(new ReplayData);
    replay->setName(name);
    replay->status.stage = stage;
    replay->notSavable = 0;
    replay->input()[0] = 0x10;
    EXPECT_TRUE(replay->save()) << name;
    smart_ptr<ReplayData> named(new ReplayData);
    named->setName(name);
    return named;
}

// Clears the whole field first and copies at most size - 1 bytes, so the text stays terminated and
// no bytes of an earlier, longer text remain behind it.
void setText(char* field, size_t size, const char* text) {
    std::memset(field, 0, size);
    std::memcpy(field, text, std::min(std::strlen(text), size - 1));
}

class HistoryTest : public ::testing::Test {
protected:
    // The database, the temporary records and the play settings outlive a test, so they are reset
    // here. The members are already built when this body runs, which is why the spies can be given
    // the address of the sound list.
    HistoryTest() {
        singleton<RecordDatabase>::replace(new RecordDatabase);
        singleton<TemporaryRecordData>::release();
        PlaySettings::reset();
        CSoundEffectTable* table = singleton<CSoundEffectTable>::get();
        for (uint32_t id = 0; id < soundEffectCount; ++id)
            table->entries[id].effect = smart_ptr<CSoundEffect>(new EffectSpy(id, &sounds));
    }

    RecordDatabase& db() { return *singleton<RecordDatabase>::get(); }

    // Stages are numbered from 1 and stored from 0, so stage 2 marks entry 1. Stages not listed
    // keep their default state. The returned reference stays good while the database holds the
    // record.
    UserRecord& addUserRecord(const char* name, std::initializer_list<int> presentStages, uint32_t titleBits = 0) {
        smart_ptr<ReplayData> replays[6];
        for (auto& r : replays) r = smart_ptr<ReplayData>(new ReplayData);
        smart_ptr<UserRecord> record(new UserRecord(replays));
        setText(record->name, sizeof record->name, name);
        setText(record->date, sizeof record->date, "2026/12/18 10:00:00");
        for (int stage : presentStages) {
            record->stages[stage - 1].present = 1;
            record->stages[stage - 1].titleBits = titleBits;
        }
        db().userRecords->records.push_back(record);
        return *record;
    }

    // Builds the viewer as the title does, with a change request, and lets its opening fade run out.
    void open(bool skipFade = true) {
        // changeScene only files a request; applyRequest builds the scene. The opening fade takes
        // 60 frames, during which the viewer ignores keys. The sounds are cleared last so that a
        // test counts just its own.
        manager.changeScene(SceneHistory);
        manager.applyRequest();
        ASSERT_NE(viewer(), nullptr);
        if (skipFade)
            for (int i = 0; i < 60; ++i) frame();
        sounds.clear();
    }

    // Null when a scene of another type is on top of the stack, for example after a replay has
    // been started.
    HistoryScene* viewer() { return dynamic_cast<HistoryScene*>(manager.getSceneStack().back().scene.get()); }

    // One frame as the main loop runs it; the request made in it is kept in `request`.
    void frame() {
        // The pending request is read between update and applyRequest, as it has to be noted
        // before it is carried out. Each call overwrites the request of the frame before.
        manager.poll();
        manager.update();
        request = manager.pendingRequest();
        manager.applyRequest();
    }
    // Presses the keys for one frame, then lets go.
    void tap(std::initializer_list<uint8_t> keys) {
        // All keys go down in the same frame, which the tests of opposing directions need. The
        // second frame, with the keys up, makes a following tap of the same key count as a new
        // press.
        for (uint8_t k : keys) engine.input().press(k);
        frame();
        for (uint8_t k : keys) engine.input().releaseKey(k);
        frame();
    }

    // The cursor bars drawn in the last draw, by their top-left corner.
    std::vector<ScreenVertex> bars() {
        std::vector<ScreenVertex> found;
        for (const auto& d : gpu().draws) {
            // A cursor bar is recognised by its drawing state: an untextured quad of four screen
            // vertices blended additively. Anything else drawn that way would be counted as a bar
            // too.
            if (d.stride != sizeof(ScreenVertex) || d.vertexCount != 4 || d.texture != nullptr) continue;
            if (d.renderState(host::rs::DestBlend) != host::blend::One) continue;
            found.push_back(d.vertex<ScreenVertex>(0));
        }
        return found;
    }
    void drawOnce() {
        // The record is cleared first, because bars() looks at every draw recorded since the last
        // clear.
        gpu().clearRecord();
        viewer()->draw();
    }

    // Declared first, so the services exist before the scene manager is built and are still there
    // when it is destroyed.
    testsupport::EngineServices engine;
    SceneManager manager;
    std::vector<uint32_t> sounds;
    uint32_t request = RequestNone;
};
} // namespace

// Table 0 is the score ranking and tables 1 to 6 are the clear times of stages 1 to 6, so table 3
// reads stageTables[2]. The expected rows are split into literals at the column edges to keep the
// widths countable.
TEST_F(HistoryTest, RankRowsAreLaidOutAtFixedColumns) {
    struct Case {
        const char* name;
        int table;
        std::function<void(RecordDatabase&)> fill;
        std::string row;
    } cases[] = {
        {"score", 0,
         [](RecordDatabase& d) {
             ScoreRecord& e = *d.scoreTable->entries[0];
             e.valid = 1;
             setText(e.name, sizeof e.name, "Lize");
             setText(e.date, sizeof e.date, "2026/12/18 10:20:30");
             e.score = 1234567;
             e.maxRate = 32;
         },
         "  1: Lize             " "      1234567       32  " "2026/12/18 10:20:30"},
        {"name of 16 letters", 0,
         [](RecordDatabase& d) {
             ScoreRecord& e = *d.scoreTable->entries[0];
             setText(e.name, sizeof e.name, "ABCDEFGHIJKLMNOP");
             setText(e.date, sizeof e.date, "D");
             e.score = 18446744073709551615ull;
             e.maxRate = 0;
         },
         // The 20 digits push the rate out; the date still lands at its column.
         "  1: ABCDEFGHIJKLMNOP " "18446744073709551615" "    D"},
        {"empty name ends the row at its rank", 0,
         [](RecordDatabase& d) { setText(d.scoreTable->entries[0]->name, RecordEntry::kNameSize, ""); }, "  1: "},
        {"no entry", 0, [](RecordDatabase&) {},
         "  1: no entry         " "            0        0  " "----/--/-- --:--:--"},
        {"clear time", 3,
         [](RecordDatabase& d) {
             StageTimeRecord& e = *d.stageTables[2]->entries[0];
             setText(e.name, sizeof e.name, "Lize");
             setText(e.date, sizeof e.date, "2026/12/18 10:20:30");
             e.time = 3725; // 62 s and 5 frames: 8 hundredths
         },
         "  1: Lize              " "          62.08        " "2026/12/18 10:20:30"},
        {"time at the limit", 1,
         [](RecordDatabase& d) {
             // 28800 frames are 480 seconds, the first value shown as dashes. One frame less is
             // 479 seconds and 59 frames, and 59/60 is cut, not rounded, to 98 hundredths.
             StageTimeRecord& e = *d.stageTables[0]->entries[0];
             setText(e.name, sizeof e.name, "x");
             e.time = 28800;
         },
         "  1: x                 " "         ---.--        " "----/--/-- --:--:--"},
        {"last time shown", 1, [](RecordDatabase& d) { d.stageTables[0]->entries[0]->time = 28799; },
         "  1: no entry          " "         479.98        " "----/--/-- --:--:--"},
    };
    for (const Case& c : cases) {
        // A new database for each case, so that entries filled by an earlier one cannot show up in
        // the rows.
        singleton<RecordDatabase>::replace(new RecordDatabase);
        c.fill(db());
        HistoryScene scene;
        scene.table = c.table;
        scene.buildTable();
        ASSERT_EQ(scene.lines.size(), 20u) << c.name;
        EXPECT_EQ(scene.lines[0], c.row) << c.name;
        // Rank 20 has its row even though no case fills it: the ranking lists 20 rows with or
        // without entries.
        EXPECT_EQ(scene.lines[19].substr(0, 5), " 20: ") << c.name;
    }
}

TEST_F(HistoryTest, UserRecordRowsCarryNameAndDateWithoutRank) {
    addUserRecord("tomorrow", {1});
    open();
    tap({kLeft}); // titles
    tap({kLeft}); // table 7
    HistoryScene& v = *viewer();
    ASSERT_EQ(v.table, 7);
    EXPECT_STREQ(v.heading, "           Replay Name          Date");
    ASSERT_EQ(v.lines.size(), 1u);
    EXPECT_EQ(v.lines[0], "            tomorrow             2026/12/18 10:00:00");
}

// RIGHT leads from the score ranking through tables 1 to 7 to the titles page and back to the
// ranking. That makes nine switches, and the two LEFT taps at the end bring the select sounds to
// 11.
TEST_F(HistoryTest, TablesFormARingThroughTheTitlesPage) {
    open();
    const char* headings[] = {
        " Stage 1  Clear Time Ranking     Time        Date", " Stage 2  Clear Time Ranking     Time        Date",
        " Stage 3  Clear Time Ranking     Time        Date", " Stage 4  Clear Time Ranking     Time        Date",
        " Stage 5  Clear Time Ranking     Time        Date", " Stage 6  Clear Time Ranking     Time        Date",
        "           Replay Name          Date",           "List of Acquired Titles",
        " Total Score Ranking         Score  MaxRate  Date",
    };
    EXPECT_STREQ(viewer()->heading, headings[8]);
    for (const char* expected : headings) {
        tap({kRight});
        EXPECT_STREQ(viewer()->heading, expected);
    }
    tap({kLeft});
    EXPECT_STREQ(viewer()->heading, "List of Acquired Titles");
    tap({kLeft});
    EXPECT_EQ(viewer()->table, 7);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), kSelect), 11);
}

TEST_F(HistoryTest, HeldDirectionsRepeatAndPairsResolveDownAndLeft) {
    open();
    engine.input().press(kDown);
    // 19 frames cover frames 0 to 18, just enough for the third move; the 43 frames for RIGHT
    // likewise end on the third switch at frame 42.
    for (int i = 0; i < 19; ++i) frame();
    engine.input().releaseKey(kDown);
    frame();
    EXPECT_EQ(viewer()->listCursor, 3) << "moves at frames 0, 9 and 18";

    engine.input().press(kRight);
    for (int i = 0; i < 43; ++i) frame();
    engine.input().releaseKey(kRight);
    frame();
    EXPECT_EQ(viewer()->table, 3) << "switches at frames 0, 21 and 42";
    EXPECT_EQ(viewer()->listCursor, 0);

    // The cursor was reset to 0 by the table switch, so ending at 1 shows that DOWN won. LEFT then
    // wins over RIGHT, going from table 3 to 2 and resetting the cursor again, which puts the next
    // UP on the first rank.
    tap({kDown, kUp});
    EXPECT_EQ(viewer()->listCursor, 1);
    tap({kLeft, kRight});
    EXPECT_EQ(viewer()->table, 2);
    tap({kUp});
    EXPECT_EQ(viewer()->listCursor, 19) << "UP from the first rank wraps";
    tap({kDown});
    EXPECT_EQ(viewer()->listCursor, 0);
}

TEST_F(HistoryTest, NoKeyActsWhileAFadeRuns) {
    open(false);
    engine.input().press(kDown);
    engine.input().press(kSub);
    // Exactly as many frames as the opening fade has; one more would let the held keys act.
    for (int i = 0; i < 60; ++i) {
        frame();
        ASSERT_EQ(viewer()->listCursor, 0) << "frame " << i;
        ASSERT_EQ(viewer()->leaving, 0) << "frame " << i;
    }
    EXPECT_TRUE(sounds.empty());
}

TEST_F(HistoryTest, EscapeHeldThroughTheOpeningLeavesOnceTheFadeEnds) {
    open(false);
    engine.input().press(kEscape);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(viewer()->leaving, 0);
    // Frame 61 is the first one in which keys count. The key has been down since before the fade,
    // so Escape works from being held and needs no fresh press.
    frame();
    EXPECT_EQ(viewer()->leaving, 1);
    EXPECT_EQ(sounds, std::vector<uint32_t>{kCancel});
    int requests = 0, at = 0;
    // Runs past frame 60 so that a request that came late, or was repeated while the viewer is
    // still on top, would show in the counts.
    for (int i = 1; i <= 70 && viewer(); ++i) {
        frame();
        if (request == RequestReturnTo) ++requests, at = i;
    }
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(at, 60) << "the return is asked as the 60-frame closing fade ends";
}

TEST_F(HistoryTest, SwitchToTheTitlesPageIgnoresShotAndCancelOfThatFrame) {
    open();
    // Going to the titles page uses up the frame: neither the decide nor the cancel sound is
    // heard. The next test shows that a switch between two ordinary tables does let SHOT act in
    // the same frame.
    tap({kLeft, kShot, kBomb});
    EXPECT_EQ(viewer()->drawHandler, &HistoryScene::drawTitleList);
    EXPECT_EQ(viewer()->leaving, 0);
    EXPECT_EQ(sounds, std::vector<uint32_t>{kSelect});
}

TEST_F(HistoryTest, LeftAndShotActOnRowZeroOfTheNewTable) {
    // stageTables[1] is table 2. The keys go to table 3 and row 1, then LEFT and SHOT together
    // return to table 2, where the cursor is back at 0, and start this entry's stage 2 replay.
    StageTimeRecord& e = *db().stageTables[1]->entries[0];
    e.valid = 1;
    e.replay = savedReplay("./record/t2.kvr", 2);
    open();
    tap({kRight});
    tap({kRight});
    tap({kRight}); // table 3
    tap({kDown});
    engine.input().press(kLeft);
    engine.input().press(kShot);
    // One frame() in place of tap(), because the release frame of tap() would overwrite the
    // request checked next.
    frame();
    EXPECT_EQ(request, RequestCall);
    ASSERT_EQ(manager.getSceneStack().back().id, SceneReplay);
    EXPECT_EQ(PlaySettings::stage, 2);
}

// Rows are 30 pixels apart from y 120, so a bar at 270 is in row 5: with cursor 12 the first
// record shown is 7. At cursor 29 of 30 the bar is in row 9, so the list starts at 20 and ends
// with the last record. With no records the bar still rests on the first row.
TEST_F(HistoryTest, ListShowsTenRowsAroundTheCursor) {
    struct Case {
        int records;
        int cursor;
        float barY; // the cursor's screen row gives the first row shown
    } cases[] = {{30, 29, 390}, {7, 6, 270}, {30, 3, 210}, {30, 12, 270}, {0, 0, 120}};
    for (const Case& c : cases) {
        db().userRecords->records.clear();
        for (int i = 0; i < c.records; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "r%d", i);
            addUserRecord(name, {1});
        }
        HistoryScene scene;
        scene.table = 7;
        scene.buildTable();
        scene.listCursor = c.cursor;
        gpu().clearRecord();
        // Past the slide-in of the rows, so the positions are settled.
        scene.pageFrame = 40;
        scene.draw();
        std::vector<ScreenVertex> found = bars();
        ASSERT_EQ(found.size(), 1u) << c.records << "/" << c.cursor;
        EXPECT_EQ(found[0].y, c.barY) << c.records << "/" << c.cursor;
        EXPECT_EQ(found[0].x, 20.0f);
    }
}

TEST_F(HistoryTest, EmptyUserRecordListKeepsTheCursorAndOpensNothing) {
    open();
    tap({kLeft});
    tap({kLeft});
    tap({kDown});
    tap({kUp});
    EXPECT_EQ(viewer()->listCursor, 0);
    // With no record under the cursor SHOT leaves the list page as it is.
    tap({kShot});
    EXPECT_EQ(viewer()->drawHandler, &HistoryScene::drawList);
}

TEST_F(HistoryTest, ScoreDetailListsItsStagesAndReturnsWithoutFade) {
    // Entry 1 is rank 2. Rank 1 is left without stages so that the first SHOT can show that such a
    // row does not open, although the temporary records are dropped all the same.
    ScoreRecord& e = *db().scoreTable->entries[1];
    e.valid = 1;
    e.stageCount = 3;
    for (int i = 0; i < 3; ++i) e.replays[i] = savedReplay(("./record/s" + std::to_string(i) + ".kvr").c_str(), uint16_t(i + 1));
    open();
    tap({kShot});
    EXPECT_EQ(viewer()->drawHandler, &HistoryScene::drawList) << "rank 1 has no stages";
    EXPECT_FALSE(singleton<TemporaryRecordData>::exists()) << "the records of the game in progress are deleted";
    tap({kDown});
    // Copied before SHOT, because opening the detail page replaces the lines; the chosen row lives
    // on as the page's heading.
    const std::string chosenRow = viewer()->lines[1];
    tap({kShot});
    HistoryScene& v = *viewer();
    ASSERT_EQ(v.drawHandler, &HistoryScene::drawScoreDetail);
    EXPECT_EQ(chosenRow, v.heading);
    ASSERT_EQ(v.lines.size(), 6u);
    EXPECT_EQ(v.lines[2], "                   Stage 3");
    EXPECT_EQ(v.subCursor, 0);
    // The page has six lines, but the cursor moves only over the three stages the record has, so
    // UP from 0 gives 2.
    tap({kUp});
    EXPECT_EQ(v.subCursor, 2) << "UP from stage 1 wraps to the last stage";
    tap({kDown});
    EXPECT_EQ(v.subCursor, 0);

    v.pageFrame = 40;
    drawOnce();
    ASSERT_EQ(bars().size(), 1u);
    EXPECT_EQ(bars()[0].y, 200.0f);

    sounds.clear();
    // Cancel on the detail page goes back to the list, with its cursor kept and its 20 rows
    // rebuilt. It takes a second press, on the list itself, to leave the scene.
    tap({kSub});
    EXPECT_EQ(sounds, std::vector<uint32_t>{kCancel});
    EXPECT_EQ(v.drawHandler, &HistoryScene::drawList);
    EXPECT_FALSE(v.fade.isRunning());
    EXPECT_EQ(v.listCursor, 1);
    EXPECT_EQ(v.lines.size(), 20u);
    tap({kSub});
    EXPECT_EQ(v.leaving, 1) << "the list's own cancel leaves";
}

TEST_F(HistoryTest, DetailShotNeedsAPressTwoFramesAfterOpening) {
    ScoreRecord& e = *db().scoreTable->entries[0];
    e.stageCount = 1;
    e.replays[0] = savedReplay("./record/d.kvr", 4);
    open();
    // The first of the five frames opens the detail page. The key stays down for the others, so
    // the page must tell a held key from a new press.
    engine.input().press(kShot);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(manager.getSceneStack().back().id, SceneHistory) << "held SHOT starts nothing";
    engine.input().releaseKey(kShot);
    frame();
    engine.input().press(kShot);
    frame();
    EXPECT_EQ(manager.getSceneStack().back().id, SceneReplay);
    EXPECT_EQ(PlaySettings::stage, 4);

    // A press on the first frame after the page opened is ignored.
    manager.returnScene();
    manager.applyRequest();
    HistoryScene& v = *viewer();
    ASSERT_EQ(v.drawHandler, &HistoryScene::drawScoreDetail);
    // From here the handler is called directly with a chosen page frame: SHOT is refused at 1 and
    // accepted at 2.
    manager.poll();
    v.pageFrame = 1;
    v.updateScoreDetail(InputBits::Shot);
    EXPECT_EQ(manager.pendingRequest(), RequestNone);
    v.pageFrame = 2;
    v.updateScoreDetail(InputBits::Shot);
    EXPECT_EQ(manager.pendingRequest(), RequestCall);
}

TEST_F(HistoryTest, UserRecordDetailWalksPresentStagesOnly) {
    // Present stages 2 and 5 are rows 1 and 4, and the cursor goes around between just these two.
    // An absent stage keeps its place in the lines as a single blank.
    addUserRecord("a", {2, 5}, 0x1 | 0x100 | 0x30000000);
    open();
    tap({kLeft});
    tap({kLeft});
    tap({kShot});
    HistoryScene& v = *viewer();
    ASSERT_EQ(v.drawHandler, &HistoryScene::drawUserRecordDetail);
    EXPECT_EQ(v.subCursor, 1) << "opens on stage 2";
    ASSERT_EQ(v.lines.size(), 6u);
    EXPECT_EQ(v.lines[0], " ");
    // Ten characters of label and 17 title columns make 27. Bit 0x1 fills the first column, 0x100
    // the eighth, and the top nibble 3 sets the sniper mark in the last.
    EXPECT_EQ(v.lines[1], "Stage 2   \x87------\x96--------\x9F");
    EXPECT_EQ(v.lines[1].size(), 27u);
    tap({kDown});
    EXPECT_EQ(v.subCursor, 4);
    tap({kDown});
    EXPECT_EQ(v.subCursor, 1) << "DOWN from stage 5 wraps to stage 2";
    tap({kUp});
    EXPECT_EQ(v.subCursor, 4) << "UP from stage 2 wraps to stage 5";
}

// The columns do not follow the order of the bits: 0x20000 stands in column 15, before 0x10000 in
// column 16. The row with every flag set fixes the whole order of the glyphs.
TEST_F(HistoryTest, TitleGlyphsMarkEachWonTitle) {
    struct Case {
        const char* name;
        uint32_t word;
        std::string glyphs;
    } cases[] = {
        {"none", 0, "-----------------"},
        {"every flag", 0xFFFFFFFF, "\x87\x89\x8B\x8D\x88\x8A\x8C\x96\x97\x98\x9E\x9D\x8E\x8F\x9C\x9B\x9F"},
        {"bit 0x8 is no title", 0x8, "-----------------"},
        {"sniper by its flag", 0x10000, "----------------\x9F"},
        {"sniper by the rate nibble", 0x10000000, "----------------\x9F"},
        {"greedy", 0x20000, "---------------\x9B-"},
        {"speed star", 0x2000, "------------\x8E----"},
    };
    for (const Case& c : cases) EXPECT_EQ(HistoryScene::titleGlyphs(c.word), c.glyphs) << c.name;
}

TEST_F(HistoryTest, StageTimeReplayStartsTheReplaySceneAndResumesAfter) {
    StageTimeRecord& e = *db().stageTables[4]->entries[0];
    e.valid = 1;
    e.replay = savedReplay("./record/t5.kvr", 5);
    open();
    for (int i = 0; i < 5; ++i) tap({kRight});
    ASSERT_EQ(viewer()->table, 5);
    HistoryScene* v = viewer();
    singleton<CDG>::get()->clearColour = 0xFF000000; // as a replay leaves it
    sounds.clear();
    engine.input().press(kShot);
    // Only the press frame is run, so SHOT stays down while the replay scene is on top and is let
    // go after the return.
    frame();
    EXPECT_EQ(sounds, std::vector<uint32_t>{kDecide});
    ASSERT_EQ(manager.getSceneStack().back().id, SceneReplay);
    EXPECT_EQ(v->bgmPlaying, 0);
    EXPECT_EQ(PlaySettings::stage, 5);
    ASSERT_TRUE(singleton<TemporaryRecordData>::exists());
    // Asked for by stage number. The input of frame 0 can only have come from the file, as the
    // entry's own replay object was given nothing but a name.
    smart_ptr<ReplayData> watched = singleton<TemporaryRecordData>::get()->getReplayData(5);
    ASSERT_FALSE(watched.isNull());
    EXPECT_EQ(watched->inputAt(0), 0x10u);
    EXPECT_EQ(v->fade.counter, 30);

    // The replay scene returns.
    manager.returnScene();
    manager.applyRequest();
    ASSERT_EQ(viewer(), v);
    engine.input().releaseKey(kShot);
    engine.input().press(kDown);
    // The fade set when the replay started has 30 frames to run after the return. DOWN is held
    // throughout, and it is the 31st frame that brings back the music and the white clear colour
    // and moves the cursor.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(v->listCursor, 0) << "no key acts during the fade after a replay";
    EXPECT_EQ(v->bgmPlaying, 0);
    frame();
    EXPECT_EQ(v->bgmPlaying, 1);
    EXPECT_EQ(singleton<CDG>::get()->clearColour, 0xFFFFFFFFu);
    EXPECT_EQ(v->listCursor, 1);
    EXPECT_EQ(v->table, 5);
}

TEST_F(HistoryTest, AReplayThatCannotBeLoadedStartsNothing) {
    struct Case {
        const char* name;
        bool valid;
        std::string fileBytes; // empty: no file
    } cases[] = {
        {"missing file", true, ""},
        {"wrong magic", true, std::string(28830, 'x')},
        {"no entry", false, ""},
    };
    for (const Case& c : cases) {
        singleton<RecordDatabase>::replace(new RecordDatabase);
        StageTimeRecord& e = *db().stageTables[0]->entries[0];
        e.valid = c.valid;
        e.replay = smart_ptr<ReplayData>(new ReplayData);
        e.replay->setName("./record/gone.kvr");
        // Removes what the case before may have written, so that the cases without file bytes
        // really find no file.
        std::filesystem::remove("./record/gone.kvr");
        if (!c.fileBytes.empty()) testsupport::writeFile("./record/gone.kvr", c.fileBytes);
        HistoryScene scene;
        // No fade is left to run, and the handler is called directly, so one call is enough to act
        // on SHOT.
        scene.fade.counter = 0;
        scene.table = 1;
        scene.buildTable();
        // Created on purpose, so that its absence afterwards shows the viewer deletes it even when
        // the replay does not load.
        singleton<TemporaryRecordData>::replace(new TemporaryRecordData);
        sounds.clear();
        scene.updateList(InputBits::Shot);
        // No frame() runs here, so the effect table has to be updated by hand before the decide
        // sound can be checked.
        singleton<CSoundEffectTable>::get()->update();
        EXPECT_EQ(sounds, std::vector<uint32_t>{kDecide}) << c.name;
        EXPECT_EQ(manager.pendingRequest(), RequestNone) << c.name;
        EXPECT_EQ(scene.bgmPlaying, 1) << c.name;
        EXPECT_FALSE(singleton<TemporaryRecordData>::exists()) << c.name;
        EXPECT_EQ(scene.drawHandler, &HistoryScene::drawList) << c.name;
    }
}

TEST_F(HistoryTest, TitlesPageWithoutTitleData) {
    open();
    tap({kLeft});
    HistoryScene& v = *viewer();
    ASSERT_EQ(v.lines.size(), 6u);
    EXPECT_EQ(v.lines[0], "Stage 1   -----------------" " ---");
    EXPECT_EQ(v.lines[5], "Stage 6   -----------------" " ---");
    const std::string unknown = "？？？？ ： ？？？？？？？？？？？？？？？？";
    // With no whole-game title won the cursor goes around the 17 title columns alone, so the 17th
    // DOWN is back at 0. The description stays masked in each column.
    for (int i = 1; i <= 17; ++i) {
        tap({kDown});
        EXPECT_EQ(v.subCursor, i % 17);
        EXPECT_EQ(v.descriptionLower, unknown);
    }
    tap({kUp});
    EXPECT_EQ(v.subCursor, 16);
    tap({kShot});
    EXPECT_EQ(manager.getSceneStack().back().id, SceneHistory) << "SHOT does nothing here";
}

// Cursor positions 0 to 16 are the title columns, and from 17 on come the whole-game titles, which
// are skipped unless won. Common bit 0x2 belongs to 18, so 17 and 19 are passed over in both
// directions.
TEST_F(HistoryTest, TitlesPageRowsAndWholeGameTitles) {
    TitleData& t = *db().titles;
    // The top nibble 5 gives the sniper mark and a rate of 95%, while the flag 0x10000 alone, on
    // stage 2, gives the mark and 90%. Stage 3 has neither and shows dashes for its rate.
    t.stageBits[0] = 0x50000000 | 0x1;
    t.stageBits[1] = 0x10000;
    t.stageBits[2] = 0x2000;
    t.commonBits = 0x2;
    open();
    tap({kLeft});
    HistoryScene& v = *viewer();
    EXPECT_EQ(v.lines[0], "Stage 1   \x87---------------\x9F 95%");
    EXPECT_EQ(v.lines[1], "Stage 2   ----------------\x9F 90%");
    EXPECT_EQ(v.lines[2], "Stage 3   ------------\x8E---- ---");
    EXPECT_EQ(v.descriptionLower, "サラマンダー ： サブウェポンをファイアしか使わずにクリア");

    tap({kUp});
    EXPECT_EQ(v.subCursor, 18) << "UP from 0 lands on the highest whole-game title won";
    EXPECT_EQ(v.descriptionUpper, "どんな弾も平然と避けきるその姿は伝説の『星降りの魔女』の再来。");
    EXPECT_EQ(v.descriptionLower, "あなたはすばらしい星降りの乗り手です。");
    tap({kDown});
    EXPECT_EQ(v.subCursor, 0) << "DOWN from 18 skips 19 not won";
    tap({kUp});
    tap({kUp});
    EXPECT_EQ(v.subCursor, 16);
    EXPECT_EQ(v.descriptionLower, "スナイパー ： 命中率90％以上！");
    tap({kDown});
    EXPECT_EQ(v.subCursor, 18) << "DOWN from 16 skips 17 not won";

    // The bar over the whole-game name: the line is "   " + name + "   ", the name at bytes 3 to 21.
    v.pageFrame = 40;
    drawOnce();
    ASSERT_EQ(bars().size(), 1u);
    // The line is 24 bytes of 8 pixels, 192 in all, so centring puts it at 224. The name starts 3
    // bytes in, at 248, and the bar begins 10 pixels before that, at 238.
    const float lineX = (640 - 8 * 24) / 2.0f;
    EXPECT_EQ(bars()[0].x, 8 * 3 + lineX - 10);
    EXPECT_EQ(bars()[0].y, 340.0f);
}

TEST_F(HistoryTest, TitlesPageBarHiddenWhileRowsSlideIn) {
    open();
    tap({kLeft});
    HistoryScene& v = *viewer();
    // Columns are 20 pixels wide from x 162, so cursor 3 covers 222 to 242. Cursor 16 starts at
    // 482 and reaches on to 538, over the hit rate as well. Before page frame 30 the bar is still
    // drawn, but in colour 0, which adds nothing to the picture.
    struct Case {
        uint32_t pageFrame;
        int32_t cursor;
        uint32_t top;
        float x0, x1;
    } cases[] = {
        {2, 0, 0, 162, 182},        {29, 3, 0, 222, 242},          {30, 3, 0x18FFFFFF, 222, 242},
        {31, 16, 0x18FFFFFF, 482, 538},
    };
    for (const Case& c : cases) {
        v.pageFrame = c.pageFrame;
        v.subCursor = c.cursor;
        drawOnce();
        const auto& draws = gpu().draws;
        bool seen = false;
        for (const auto& d : draws) {
            if (d.texture != nullptr || d.vertexCount != 4 || d.renderState(host::rs::DestBlend) != host::blend::One) continue;
            seen = true;
            EXPECT_EQ(d.vertex<ScreenVertex>(0).diffuse, c.top) << c.pageFrame;
            EXPECT_EQ(d.vertex<ScreenVertex>(0).x, c.x0) << c.pageFrame;
            EXPECT_EQ(d.vertex<ScreenVertex>(1).x, c.x1) << c.pageFrame;
            EXPECT_EQ(d.vertex<ScreenVertex>(3).y, 320.0f) << c.pageFrame;
        }
        // Without this a frame that draws no bar at all would pass, since the checks above run
        // only for bars found.
        EXPECT_TRUE(seen) << c.pageFrame;
        EXPECT_EQ(gpu().state.render[host::rs::DestBlend], host::blend::InvSrcAlpha) << "the blend is set back";
    }
}

TEST_F(HistoryTest, UpperDescriptionOnlyForWholeGameTitles) {
    db().titles->commonBits = 0x1;
    open();
    tap({kLeft});
    HistoryScene& v = *viewer();
    tap({kUp});
    ASSERT_EQ(v.subCursor, 17);
    EXPECT_EQ(v.descriptionLower, "");
    // The upper description is the text printed at y 380, so it is found by a quad whose first
    // vertex lies on that line.
    auto upperLineDrawn = [&] {
        drawOnce();
        for (const auto& d : gpu().draws)
            if (d.stride == sizeof(ScreenVertex) && d.vertexCount == 4 && d.vertex<ScreenVertex>(0).y == 380.0f) return true;
        return false;
    };
    EXPECT_TRUE(upperLineDrawn());
    tap({kUp});
    ASSERT_EQ(v.subCursor, 16);
    EXPECT_FALSE(upperLineDrawn()) << "moving from 17 to 16 hides the upper line";
}

TEST_F(HistoryTest, OpeningRestoresMusicAndLeavingStopsIt) {
    singleton<CSound>::get();
    open();
    HistoryScene& v = *viewer();
    EXPECT_EQ(v.bgmPlaying, 1);
    EXPECT_EQ(host::audio().status().musicVolume, 0);
    // Bomb cancels the list just as Sub and Escape do in the tests above, and leaves with the same
    // sound.
    tap({kBomb});
    EXPECT_EQ(sounds, std::vector<uint32_t>{kCancel});
    EXPECT_EQ(v.fade.direction, 1u);
    EXPECT_EQ(v.fade.mode, 2u);
}

// Rows come in from the left and the right in turn and settle at page frame 30. The offset per
// remaining frame is 12 pixels on the score detail and 24 on the other two pages: 20 frames left
// give 240 on the first, 10 frames left give 240 on the titles.
TEST_F(HistoryTest, PagesSlideTheirRowsInFromAlternateSides) {
    ScoreRecord& e = *db().scoreTable->entries[0];
    e.stageCount = 2;
    addUserRecord("u", {1, 2});
    struct Print {
        float x, y;
    };
    struct Case {
        const char* name;
        int page; // 0 score detail, 1 user-record detail, 2 titles
        int32_t listCursor;
        uint32_t pageFrame;
        std::vector<Print> prints; // expected among the font's prints
    } cases[] = {
        {"score detail settled", 0, 0, 30, {{32, 200}, {32, 230}, {23, 170}}},
        {"score detail sliding", 0, 0, 10, {{32 - 240, 200}, {32 + 240, 230}, {23, 170 - 50 * 20 / 30}}},
        {"heading rises from the sixth row", 0, 9, 0, {{23, 270}}},
        {"user record settled", 1, 0, 30, {{122, 200}, {212, 200}, {122, 230}, {212, 230}}},
        {"user record sliding", 1, 0, 29, {{32 - 24 + 90, 200}, {32 - 24 + 180, 200}, {32 + 24 + 90, 230}}},
        {"titles settled", 2, 0, 30, {{210, 110}, {72, 140}, {162, 140}, {499, 140}, {72, 290}}},
        {"titles sliding", 2, 0, 20, {{32 - 240 + 40, 140}, {32 + 240 + 130, 170}, {32 + 240 + 467, 170}}},
    };
    for (const Case& c : cases) {
        HistoryScene scene;
        scene.fade.counter = 0;
        scene.listCursor = c.listCursor;
        if (c.page == 0) {
            scene.buildTable();
            // Only rank 1 has stages, so the page is opened from cursor 0. The wanted cursor is
            // put back afterwards because the draw uses it for the heading's start: cursor 9 is
            // shown in row 5, at y 270.
            scene.listCursor = 0;
            scene.updateList(InputBits::Shot);
            scene.listCursor = c.listCursor;
        } else if (c.page == 1) {
            scene.table = 7;
            scene.buildTable();
            scene.updateList(InputBits::Shot);
        } else {
            // From the score ranking LEFT goes straight to the titles page.
            scene.updateList(InputBits::Left);
        }
        scene.pageFrame = c.pageFrame;
        gpu().clearRecord();
        scene.draw();
        const host::Texture* font = singleton<CViewText>::get()->font->texture;
        std::vector<Print> seen;
        for (const auto& d : gpu().draws) {
            if (d.texture != font || d.vertexCount == 0) continue;
            // Starts far outside the screen, so the smallest x and y over the vertices give the
            // top-left corner of the print.
            Print p{1e9f, 1e9f};
            for (uint32_t i = 0; i < d.vertexCount; ++i) {
                p.x = std::min(p.x, d.vertex<ScreenVertex>(i).x);
                p.y = std::min(p.y, d.vertex<ScreenVertex>(i).y);
            }
            seen.push_back(p);
        }
        for (const Print& want : c.prints) {
            // Exact comparison works because the expected positions are whole numbers. Other
            // prints may be present; only a missing one is a failure.
            const bool found = std::any_of(seen.begin(), seen.end(), [&](const Print& p) { return p.x == want.x && p.y == want.y; });
            EXPECT_TRUE(found) << c.name << ": nothing printed at (" << want.x << ", " << want.y << ")";
        }
    }
}
