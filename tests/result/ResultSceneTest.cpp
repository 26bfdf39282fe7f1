/*
 * Drives the result screen frame by frame and compares its fields, the files in ./record/, the
 * record database and the drawn output. A test describes the six stages of a finished game, opens
 * the screen on them, lets the fade-in end and then taps keys. The screen moves through modes: 0
 * takes a name for the rankings, 1 a name for the saved replays, and 2 is the final page that
 * leads back to the title. It opens in the first mode that has something to do, and confirming a
 * name carries out that mode's saves before moving on. The services must be started before the
 * screen, because the database reads ./record/ at that moment.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "host/Host.h"
#include "platform/Sound.h"
#include "screens/SceneId.h"
#include "support/DrawnText.h"
#include "ResultFixture.h"

using namespace resulttest;

namespace {
// The fields are present, savable, cleared and time, in that order.
constexpr StagePlay kMissing{false, false, false, 0};
constexpr StagePlay kNotSavable{true, false, false, 0};
constexpr StagePlay kUncleared{true, true, false, 0};

std::string line(const ResultScene& s, int k) { return s.lines[k]; }
} // namespace

// A stage ranks when it is both cleared and savable, and the total score when all six stages do
// and it beats the table's last entry. Any ranked stage opens mode 0, savable stages without a
// ranked one open mode 1, and neither opens mode 2. So a total of 0 still opens mode 0 if the
// stages rank.
TEST_F(ResultTest, OpeningDecidesWhatRanksAndWhatMayBeKept) {
    struct Case {
        const char* name;
        StagePlay stages[6];
        uint64_t score;
        uint32_t mode;
        bool scoreRanked;
        const char* ranked; // stage by stage, '1' ranked
        const char* savable;
    } cases[] = {
        {"game over in stage 1", {kUncleared, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable}, 5000, 1, false,
         "000000", "100000"},
        {"cleared without continues", {kAllCleared[0], kAllCleared[1], kAllCleared[2], kAllCleared[3], kAllCleared[4], kAllCleared[5]},
         123456789, 0, true, "111111", "111111"},
        {"stage 3 cleared after a continue",
         {kAllCleared[0], kAllCleared[1], {true, false, true, 3200}, kAllCleared[3], kAllCleared[4], kAllCleared[5]}, 99999, 0, false,
         "110111", "110111"},
        {"score not above the 20th (all zero)",
         {kAllCleared[0], kAllCleared[1], kAllCleared[2], kAllCleared[3], kAllCleared[4], kAllCleared[5]}, 0, 0, false, "111111",
         "111111"},
        {"time attack of stage 4", {kMissing, kMissing, kMissing, {true, true, true, 2000}, kMissing, kMissing}, 777777, 0, false,
         "000100", "000100"},
        {"nothing savable", {kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable}, 10, 2, false, "000000",
         "000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so the fixture is taken down and set up by hand: each
        // needs a fresh directory and fresh services, or the files and tables of the previous case
        // would decide what ranks. The same pair of calls serves this purpose in the tests below.
        TearDown();
        SetUp();
        openWith(c.stages, c.score);
        EXPECT_EQ(scene->mode, c.mode);
        EXPECT_EQ(scene->scoreRanked != 0, c.scoreRanked);
        for (int s = 0; s < 6; ++s) {
            EXPECT_EQ(scene->stageRanked[s], c.ranked[s] - '0') << "stage " << s + 1;
            EXPECT_EQ(scene->stageSavable[s], c.savable[s] - '0') << "stage " << s + 1;
        }
        EXPECT_EQ(scene->anyRanked != 0, std::strchr(c.ranked, '1') != nullptr);
        EXPECT_EQ(scene->anySavable != 0, std::strchr(c.savable, '1') != nullptr);
    }
}

TEST_F(ResultTest, PagesHoldTheFormattedLines) {
    StagePlay stages[6] = {{true, true, true, 3601}, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable};
    openWith(stages, 42);
    EXPECT_EQ(line(*scene, 0), "TotalScore:                -----");
    // Times are counted in frames at 60 a second and cut, not rounded: 3601 / 60 = 60.0166 is
    // shown as 60.01. The total is dashed because the other five stages are not savable.
    EXPECT_EQ(line(*scene, 1), "   stage 1:                60.01");
    EXPECT_EQ(line(*scene, 2), "   stage 2:               ---.--");

    TearDown();
    SetUp();
    openWith(kAllCleared, 18446744073709551615ull);
    // The largest 64-bit value has 20 digits and exactly fills the number column, so no score can
    // push the line out of shape.
    EXPECT_EQ(line(*scene, 0), "TotalScore: 18446744073709551615");
    EXPECT_EQ(line(*scene, 6), "   stage 6:                58.33");

    TearDown();
    SetUp();
    StagePlay lost[6] = {kUncleared, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable};
    openWith(lost, 0);
    // A game that opens in mode 1 shows this other page, which tells for each stage whether its
    // replay may be saved instead of giving times.
    EXPECT_EQ(line(*scene, 1), "        stage 1:     OK");
    EXPECT_EQ(line(*scene, 2), "        stage 2:     NG");
}

TEST_F(ResultTest, OpeningWritesTheTitleFlagsEvenWithoutARecordDirectory) {
    ASSERT_FALSE(exists("./record"));
    startEngine(kAllCleared, 1);
    // The flags change after the database has loaded and before the screen opens, so finding them
    // in title.dat proves that opening the screen wrote the file.
    database()->getTitleData()->merge(2, 0x5);
    database()->getTitleData()->addCommonBits(0x2);
    open();
    EXPECT_EQ(read("./record/title.dat"), database()->getTitleData()->fileBytes());
    // Nothing else is written until a name is confirmed.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator("./record")) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(ResultTest, KeyboardKeysAreTheCellsOfTheFont) {
    openWith(kAllCleared, 1);
    // Each row has 26 cells and a cell's number is row * 26 + column. In the ranking layout row 3
    // starts at 78, which puts the last three glyphs at 101 (space), 102 (delete) and 103 (END).
    // The replay layout has three rows, with delete at 76 and END at 77. The blanks between are
    // cells the cursor must not rest on.
    EXPECT_STREQ(scene->rankingKeys[0], "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_STREQ(scene->rankingKeys[2], "0123456789+-*/=,.:;?_|\\^~`");
    EXPECT_STREQ(scene->rankingKeys[3], "@!\"#$%&'()[]{}<>\x83\x84\x85\x86   \x82\x81\x80");
    EXPECT_STREQ(scene->replayKeys[2], "0123456789-_!           \x81\x80");
}

TEST_F(ResultTest, CursorMovesWrapAndSkipTheBlankCells) {
    struct Case {
        const char* name;
        uint32_t mode;
        int32_t from;
        uint8_t key;
        // Up and down move by 26 and wrap at the cell count, 104 for rankings and 78 for replays:
        // up from 20 gives 20 - 26 + 104 = 98. That cell is blank, so the cursor is moved on to
        // 97. In the replay layout 40 + 26 = 66 goes back to 64, while 46 + 26 = 72 goes forward
        // to 76.
        int32_t to;
    } cases[] = {
        {"97 right to the space key", 0, 97, kRight, 101},
        {"101 left to 97", 0, 101, kLeft, 97},
        {"down from 72 lands on 98, moved to 97", 0, 72, kDown, 97},
        {"up from 0 to 78", 0, 0, kUp, 78},
        {"left from 0 to END", 0, 0, kLeft, 103},
        {"right from END to 0", 0, 103, kRight, 0},
        {"up from 20 lands on 98, moved to 97", 0, 20, kUp, 97},
        {"replay: 64 right to delete", 1, 64, kRight, 76},
        {"replay: 76 left to 64", 1, 76, kLeft, 64},
        {"replay: down from 40 lands on 66, moved to 64", 1, 40, kDown, 64},
        {"replay: down from 46 lands on 72, moved to delete", 1, 46, kDown, 76},
        {"replay: up from 0 to 52", 1, 0, kUp, 52},
        {"replay: left from 0 to END", 1, 0, kLeft, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        openWith(kAllCleared, 1);
        skipFade();
        // Set directly, so that the replay layout can be tried without confirming a ranking name
        // and saving files first.
        scene->mode = c.mode;
        scene->cursor = c.from;
        std::set<uint32_t> sounds = tap(c.key);
        EXPECT_EQ(scene->cursor, c.to);
        EXPECT_EQ(sounds, std::set<uint32_t>{20});
    }
}

// The first step comes on the frame of the press and the next ones nine frames apart, so 20 frames
// see steps on 1, 10 and 19; another would come on 28.
TEST_F(ResultTest, AHeldDirectionRepeatsEveryNinthFrame) {
    openWith(kAllCleared, 1);
    skipFade();
    engine->input().press(kRight);
    std::vector<int> moves;
    for (int f = 1; f <= 20; ++f) {
        int32_t before = scene->cursor;
        frame();
        if (scene->cursor != before) moves.push_back(f);
    }
    EXPECT_EQ(moves, (std::vector<int>{1, 10, 19}));
}

TEST_F(ResultTest, InputDuringTheFadeInIsIgnored) {
    StagePlay none[6] = {kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable};
    openWith(none, 1);
    ASSERT_EQ(scene->mode, 2u);
    for (int i = 0; i < 30; ++i) tap(kShot);
    EXPECT_FALSE(scene->fade.isRunning()) << "the fade-in ended untouched";
    // Direction 0 is the fade-in. Had one of the presses counted, the screen would be fading out
    // with direction 1 or would already have asked for the title.
    EXPECT_EQ(scene->fade.direction, 0u);
    EXPECT_TRUE(manager->returnedTo.empty());
}

TEST_F(ResultTest, SixteenCharactersKeepFourteenAndTheLastOne) {
    StagePlay lost[6] = {kUncleared, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable};
    for (uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        TearDown();
        SetUp();
        // A game lost in stage 1 ranks nothing and opens directly in mode 1, so both keyboards are
        // tried without passing from one to the other.
        openWith(mode == 0 ? kAllCleared : lost, 1);
        skipFade();
        ASSERT_EQ(scene->mode, mode);
        typeLetters("ABCDEFGHIJKLMNOP");
        // The text holds 15 characters. At that point length stays at 14, the index of the last
        // place, so P overwrites O there instead of being added.
        EXPECT_STREQ(scene->nameText, "ABCDEFGHIJKLMNP");
        EXPECT_EQ(scene->length, 14);
        EXPECT_EQ(tap(kBomb), std::set<uint32_t>{20});
        // With the text full, one delete takes two characters: length drops from 14 to 13 and the
        // text is cut there, which removes both N and P. Below the limit length equals the number
        // of characters, so the next delete removes just M.
        EXPECT_STREQ(scene->nameText, "ABCDEFGHIJKLM");
        EXPECT_EQ(scene->length, 13);
        tap(kSub);
        EXPECT_STREQ(scene->nameText, "ABCDEFGHIJKL");
        // SHOT on the delete key deletes once.
        scene->cursor = mode == 0 ? 102 : 76;
        tap(kShot);
        EXPECT_STREQ(scene->nameText, "ABCDEFGHIJK");
    }
}

TEST_F(ResultTest, TheSpaceKeyTypesASpaceAndSpecialGlyphsTypeThemselves) {
    openWith(kAllCleared, 1);
    skipFade();
    // Cell 101 holds the glyph 0x82 but enters an ordinary space, whereas cell 94 enters its own
    // byte 0x83. Cells 0 and 80 are A and the double quote.
    for (int32_t key : {0, 101, 94, 80}) {
        scene->cursor = key;
        tap(kShot);
    }
    EXPECT_STREQ(scene->nameText, "A \x83\"");
}

TEST_F(ResultTest, StartJumpsToEndThenConfirms) {
    openWith(kAllCleared, 1);
    skipFade();
    scene->cursor = 5;
    EXPECT_EQ(tap(kStart), std::set<uint32_t>{20});
    // The first START only moves the cursor, with the move sound 20 and no change of mode; the
    // second, now on END, confirms with sound 23. This is why confirm() taps the key twice.
    EXPECT_EQ(scene->cursor, 103);
    EXPECT_EQ(scene->mode, 0u);
    EXPECT_EQ(tap(kStart), std::set<uint32_t>{23});
    EXPECT_EQ(scene->mode, 1u);
    // The next mode starts with the cursor on the first cell and an empty name; the ranking name
    // is not carried over to the replays.
    EXPECT_EQ(scene->cursor, 0);
    EXPECT_EQ(scene->nameText[0], 0);
}

TEST_F(ResultTest, RankingConfirmationSavesReplaysAndTablesByteForByte) {
    openWith(kAllCleared, 123456789);
    skipFade();
    typeLetters("Lize");
    scene->cursor = 103;
    EXPECT_EQ(tap(kShot), std::set<uint32_t>{23});
    ASSERT_EQ(scene->mode, 1u);

    for (uint16_t s = 1; s <= 6; ++s) {
        SCOPED_TRACE(s);
        smart_ptr<ReplayData> replay = game()->getReplayData(s);
        // The file name is the stage number followed by the fixture's fixed time, so stage 1 gives
        // 120261218200507.kvr. The stage digit keeps six replays saved in the same second apart.
        const std::string file = "./record/" + std::to_string(s) + "20261218200507.kvr";
        EXPECT_STREQ(replay->name, file.c_str());
        EXPECT_EQ(read(file), replay->fileBytes());
        smart_ptr<StageTimeTable> table = database()->getStageTable(s);
        EXPECT_STREQ(table->select(0)->name, "Lize");
        // kAllCleared runs from 3000 to 3500 in steps of 100, so stage s has 2900 + 100 * s.
        EXPECT_EQ(table->select(0)->time, 2900u + 100u * s);
        EXPECT_STREQ(table->select(0)->getReplayData()->name, file.c_str());
        // getStageTable() counts stages from 1 and stageTablePath() from 0. The table on disk must
        // match the one in memory, including the replay name, so the replay has to be named before
        // the table is written.
        EXPECT_EQ(read(recordtable::stageTablePath(s - 1)), table->fileBytes());
    }
    smart_ptr<ScoreTable> scores = database()->getScoreTable();
    EXPECT_STREQ(scores->select(0)->name, "Lize");
    EXPECT_EQ(scores->select(0)->score, 123456789u);
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(scores->select(0)->replays[i]->name, game()->getReplayData(static_cast<uint16_t>(i + 1))->name);
    EXPECT_EQ(read(ScoreRecord::kFileName), scores->fileBytes());
    EXPECT_EQ(line(*scene, 1), "        stage 1:     OK");
}

TEST_F(ResultTest, AnEmptyRankingNameEntersNoName) {
    StagePlay stages[6] = {kAllCleared[0], kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable};
    openWith(stages, 1);
    skipFade();
    confirm();
    EXPECT_STREQ(database()->getStageTable(1)->select(0)->name, "no name");
    EXPECT_FALSE(exists(ScoreRecord::kFileName)) << "the score needs all six stages";
}

TEST_F(ResultTest, ARankedStageTooSlowForItsTableStillSavesItsReplay) {
    {
        // A full stage 1 table of fast times, on disk before the database loads it.
        engine = std::make_unique<testsupport::EngineServices>();
        // Twenty entries of 100 frames fill the table, so the later time of 5000 finds no place in
        // it. The first engine is released before openWith() starts another, whose database reads
        // this file from disk.
        smart_ptr<StageTimeTable> table = database()->getStageTable(1);
        for (int i = 0; i < 20; ++i) {
            StageTimeRecord fast{smart_ptr<ReplayData>(new ReplayData(nullptr))};
            fast.time = 100;
            fast.setName("fast");
            fast.setValid();
            table->insert(fast);
        }
        engine.reset();
    }
    const std::string before = read(recordtable::stageTablePath(0));
    ASSERT_EQ(before.size(), StageTimeTable::kFileSize);
    StagePlay stages[6] = {{true, true, true, 5000}, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable};
    openWith(stages, 1);
    skipFade();
    confirm();
    // The stage counts as ranked because it was cleared without a continue, whatever its time. The
    // table therefore stays byte for byte the same, while the replay is still saved.
    EXPECT_EQ(read(recordtable::stageTablePath(0)), before);
    EXPECT_EQ(read("./record/120261218200507.kvr"), game()->getReplayData(1)->fileBytes());
}

TEST_F(ResultTest, ReplayNameSavesTheUserRecordAndListsIt) {
    StagePlay lost[6] = {kUncleared, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable};
    openWith(lost, 1);
    skipFade();
    // Counted before the save, so the new record is expected at exactly this index, at the end of
    // the list.
    const size_t listed = database()->getUserRecordList()->size();
    typeLetters("Ab");
    scene->cursor = 77;
    EXPECT_EQ(tap(kShot), std::set<uint32_t>{23});
    EXPECT_EQ(scene->mode, 2u);
    smart_ptr<UserRecord> user = game()->getUserRecord();
    EXPECT_EQ(read("./record/Ab.kvu"), user->fileBytes());
    EXPECT_EQ(read("./record/Ab_0.kvr"), game()->getReplayData(1)->fileBytes());
    EXPECT_FALSE(exists("./record/Ab_1.kvr")) << "stage 2 was not savable";
    ASSERT_EQ(database()->getUserRecordList()->size(), listed + 1);
    EXPECT_STREQ(database()->getUserRecordList()->get(static_cast<uint16_t>(listed))->name, "Ab");
    EXPECT_EQ(line(*scene, 0), "TotalScore:                -----") << "the final page is the score page";
}

TEST_F(ResultTest, ATakenReplayNameIsRefusedAndKept) {
    StagePlay lost[6] = {kUncleared, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable};
    std::filesystem::create_directories("./record");
    testsupport::writeFile("./record/Ab.kvu", "someone else");
    openWith(lost, 1);
    skipFade();
    typeLetters("Ab");
    scene->cursor = 77;
    // A refusal adds sound 10 to the confirmation sound 23. The mode and the typed name stay, so
    // the player can change the name instead of typing it again.
    EXPECT_EQ(tap(kShot), (std::set<uint32_t>{10, 23}));
    EXPECT_EQ(scene->mode, 1u);
    EXPECT_STREQ(scene->nameText, "Ab");
    EXPECT_EQ(scene->message, "既に同じ名前のデータが存在します。");
    EXPECT_EQ(read("./record/Ab.kvu"), "someone else");
    EXPECT_FALSE(exists("./record/Ab_0.kvr"));

    // A different name goes through and clears the message.
    scene->cursor = 53;
    tap(kShot);
    scene->cursor = 77;
    tap(kShot);
    EXPECT_EQ(scene->mode, 2u);
    EXPECT_TRUE(scene->message.empty());
    EXPECT_TRUE(exists("./record/Ab1.kvu"));
}

TEST_F(ResultTest, AnEmptyReplayNameSavesNothing) {
    StagePlay lost[6] = {kUncleared, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable};
    openWith(lost, 1);
    skipFade();
    const size_t listed = database()->getUserRecordList()->size();
    confirm();
    EXPECT_EQ(scene->mode, 2u);
    EXPECT_EQ(database()->getUserRecordList()->size(), listed);
    // Only the title flags written on opening may be there; an empty replay name skips the user
    // record and still moves on to the final page.
    for (const auto& e : std::filesystem::directory_iterator("./record"))
        EXPECT_EQ(e.path().filename(), "title.dat");
}

TEST_F(ResultTest, ARecordPathThatIsNotADirectoryFailsQuietly) {
    // An ordinary file takes the directory's place, so every save below ./record/ fails, beginning
    // with the title flags on opening.
    testsupport::writeFile("./record", "not a directory");
    openWith(kAllCleared, 123456789);
    skipFade();
    typeLetters("Lize");
    confirm();
    EXPECT_EQ(scene->mode, 1u) << "the rankings still move on";
    EXPECT_STREQ(database()->getScoreTable()->select(0)->name, "Lize") << "the table in memory holds the entry";
    typeLetters("Lize");
    scene->cursor = 77;
    // The two name pages treat a failed save differently: rankings move on with the entry kept in
    // memory, while the replay page stays open and shows the same message as for a name already
    // taken.
    EXPECT_EQ(tap(kShot), (std::set<uint32_t>{10, 23}));
    EXPECT_EQ(scene->mode, 1u);
    EXPECT_EQ(scene->message, "既に同じ名前のデータが存在します。");
    EXPECT_EQ(read("./record"), "not a directory");
}

TEST_F(ResultTest, TheFinalPageFadesOutAndReturnsToTheTitle) {
    StagePlay none[6] = {kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable};
    openWith(none, 1);
    skipFade();
    for (int i = 0; i < 40; ++i) frame();
    tap(kBomb);
    EXPECT_TRUE(scene->fade.isRunning());
    EXPECT_EQ(scene->fade.direction, 1u);
    EXPECT_EQ(scene->fade.mode, 2u);
    EXPECT_EQ(host::audio().status().musicVolume, -9600);
    // The title is requested when the fade-out has finished, not on the key press. The limit of 70
    // frames keeps the test from running on if the request never comes.
    for (int i = 0; i < 70 && manager->returnedTo.empty(); ++i) frame();
    EXPECT_EQ(manager->returnedTo, std::vector<int32_t>{SceneTitle});
    EXPECT_FALSE(scene->fade.isRunning());
}

TEST_F(ResultTest, TheNameEntryPageDrawsKeysNameAndHighlights) {
    openWith(kAllCleared, 123456789);
    skipFade();
    typeLetters("Ab");
    scene->cursor = 29; // row 1, column 3
    // Drops what earlier frames drew, so the lookups below see this one draw() call.
    drawntext::forget();
    scene->draw();

    std::vector<const host::HeadlessGpu::Draw*> highlights;
    // The highlights are picked out by their state: untextured strips blended additively, which
    // sets them apart from the text and the background.
    for (const auto& d : drawntext::gpu().draws)
        if (d.texture == nullptr && d.type == host::Primitive::TriangleStrip && d.renderState(host::rs::DestBlend) == host::blend::One)
            highlights.push_back(&d);
    ASSERT_GE(highlights.size(), 2u);
    struct Box {
        float x0, y0, x1, y1;
    } boxes[] = {{86 + 54, 343, 104 + 54, 367}, {208 + 28, 280, 226 + 28, 304}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Vertices 0 and 3 of a four-vertex strip are opposite corners, enough to fix the box and
        // both ends of its colour gradient.
        const auto tl = highlights[i]->vertex<ScreenVertex>(0), br = highlights[i]->vertex<ScreenVertex>(3);
        EXPECT_EQ(tl.x, boxes[i].x0);
        EXPECT_EQ(tl.y, boxes[i].y0);
        EXPECT_EQ(br.x, boxes[i].x1);
        EXPECT_EQ(br.y, boxes[i].y1);
        EXPECT_EQ(tl.diffuse, 0x18FFFFFFu);
        EXPECT_EQ(br.diffuse, 0x30FFFFFFu);
        EXPECT_EQ(highlights[i]->renderState(host::rs::SrcBlend), host::blend::SrcAlpha);
    }
    EXPECT_EQ(drawntext::gpu().state.render[host::rs::DestBlend], host::blend::InvSrcAlpha) << "blending put back";

    struct Line {
        float x, y;
        const char* text;
        uint32_t colour;
    } lines[] = {
        {144, 30, "Congratulations!", 0xFF404010u},
        {208, 280, "Ab", 0xFF300000u},
        {86, 320, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0xFF300030u},
        {86, 389, "@!\"#$%&'()[]{}<>\x83\x84\x85\x86   \x82\x81\x80", 0xFF300030u},
        {96, 90, "TotalScore:            123456789", 0xFF000030u},
        {96, 228, "   stage 6:                58.33", 0xFF000030u},
    };
    for (const Line& l : lines) {
        const drawntext::Text t = drawntext::at(l.x, l.y);
        EXPECT_EQ(t.text, l.text);
        EXPECT_EQ(t.colour, l.colour) << l.text;
    }
}

TEST_F(ResultTest, TheFinalPageDrawsTheSummary) {
    openWith(kAllCleared, 5);
    skipFade();
    // The first call passes the rankings and the second the replay page, both with an empty name.
    confirm();
    confirm();
    ASSERT_EQ(scene->mode, 2u);
    drawntext::forget();
    scene->draw();
    EXPECT_EQ(drawntext::at(254, 30).text, "Result");
    EXPECT_EQ(drawntext::at(96, 120).text, "TotalScore:                    5");
    EXPECT_EQ(drawntext::at(96, 150).text, "   stage 1:                50.00");
    EXPECT_EQ(drawntext::at(86, 320).text, "") << "no keyboard on the final page";
}

TEST_F(ResultTest, ARefusedReplayLeavesItsEntriesNamingNoOtherPlay) {
    std::filesystem::create_directories("./record");
    // This is the name stage 2's replay will get under the fixture's fixed time, so that save
    // meets an existing file.
    const std::string taken = "./record/220261218200507.kvr";
    testsupport::writeFile(taken, "another play");
    openWith(kAllCleared, 123456789);
    skipFade();
    confirm();
    EXPECT_EQ(read(taken), "another play");
    EXPECT_NE(read("./log.txt").find(taken + " : 同名レコードファイルが存在"), std::string::npos);
    // Both entries drop the replay's name. If they kept it, the rankings would refer to the other
    // play's file as if it belonged to this result.
    EXPECT_STREQ(database()->getStageTable(2)->select(0)->getReplayData()->name, "");
    EXPECT_STREQ(database()->getScoreTable()->select(0)->replays[1]->name, "");
    EXPECT_FALSE(database()->namesReplay(taken.c_str()));
    // The other stages are saved and named as usual.
    EXPECT_STREQ(database()->getScoreTable()->select(0)->replays[0]->name, "./record/120261218200507.kvr");
    EXPECT_EQ(read(recordtable::stageTablePath(1)), database()->getStageTable(2)->fileBytes());
}

TEST_F(ResultTest, TheScreensMusicPlaysAtFullVolumeUntilItCloses) {
    std::error_code ignored;
    std::filesystem::create_directory_symlink(std::filesystem::path(QS_GAME_DIR) / "bgm", "bgm", ignored);
    StagePlay none[6] = {kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable};
    startEngine(none, 1);
    // The volume is lowered before the screen opens, so the 0 found afterwards must have been set
    // by the screen itself.
    singleton<CSound>::get()->setBgmVolume(-3000);
    open();
    const host::Audio::Status playing = host::audio().status();
    EXPECT_EQ(playing.musicVolume, 0);
    ASSERT_TRUE(playing.musicPlaying);
    const host::Sound bgm002 = host::audio().load("./bgm/bgm002.wav", nullptr);
    ASSERT_TRUE(bgm002);
    EXPECT_EQ(playing.musicPlaying->frameCount(), bgm002->frameCount()) << "the one file of the track repeats";
    scene.reset();
    EXPECT_FALSE(host::audio().status().musicPlaying) << "stopped with the screen";
}

TEST_F(ResultTest, ThroughTheSceneManagerTheTitleComesBack) {
    StagePlay none[6] = {kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable, kNotSavable};
    startEngine(none, 1);
    SceneManager& stack = *manager;
    // One frame as the manager runs it. The result is true on the frame in which a requested scene
    // change is carried out.
    auto run = [&] {
        stack.poll();
        stack.update();
        return stack.applyRequest();
    };
    stack.changeScene(SceneTitle);
    ASSERT_TRUE(stack.applyRequest());
    stack.changeScene(SceneResult);
    ASSERT_TRUE(stack.applyRequest());
    ASSERT_EQ(stack.getSceneStack().back().id, SceneResult);
    ASSERT_FALSE(stack.getSceneStack().back().scene.isNull()) << "the factory builds the result screen";
    // Eighty frames let the fade-in end, as input before that is ignored, and show that the screen
    // does not leave by itself.
    for (int i = 0; i < 80; ++i) ASSERT_FALSE(run());
    engine->input().press(kStart);
    int frames = 0;
    while (!run() && frames < 100) ++frames;
    // The loop counts the frames without a change, so the fade-out takes 60 frames and the title
    // is back on the next one.
    EXPECT_EQ(frames, 60);
    ASSERT_EQ(stack.getSceneStack().size(), 2u);
    EXPECT_EQ(stack.getSceneStack().back().id, SceneTitle);
    EXPECT_FALSE(stack.getSceneStack().back().scene.isNull()) << "the released title is rebuilt";
    EXPECT_EQ(manager->returnedTo, std::vector<int32_t>{SceneTitle});
}

TEST_F(ResultTest, ARecordDirectoryRemovedWhileTheScreenIsOpenIsMadeAgain) {
    openWith(kAllCleared, 123456789);
    skipFade();
    // Opening has already created the directory and written the title flags, so the saves that
    // follow cannot rely on it and must create it again themselves.
    std::filesystem::remove_all("./record");
    typeLetters("Lize");
    confirm();
    EXPECT_EQ(read(ScoreRecord::kFileName), database()->getScoreTable()->fileBytes());
    EXPECT_EQ(read("./record/620261218200507.kvr"), game()->getReplayData(6)->fileBytes());
    typeLetters("Lize");
    confirm();
    EXPECT_EQ(scene->mode, 2u);
    EXPECT_EQ(read("./record/Lize.kvu"), game()->getUserRecord()->fileBytes());
    // User record files number the stages from 0, so stage 6 is Lize_5, while the automatic
    // ranking names above begin with the stage counted from 1.
    EXPECT_EQ(read("./record/Lize_5.kvr"), game()->getReplayData(6)->fileBytes());
}
