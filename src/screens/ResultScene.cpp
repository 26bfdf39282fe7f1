/*
 * Shows the outcome of a finished game in up to three pages and stores what the player names. The
 * constructor works out which stages are savable and ranked and picks the first page: mode 0 asks
 * for a ranking name, mode 1 for a replay name, and mode 2 lists the results and fades out to the
 * title. Modes only move forward. update turns the controller into one action word for the current
 * page's handler; both name handlers share cursor, nameText and length, which must be cleared
 * between them. The pages also share lines, so each one is rebuilt when it opens.
 */
#include "screens/ResultScene.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/Singleton.h"
#include "platform/DG.h"
#include "platform/GlyphText.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "platform/SoundEffectTable.h"
#include "platform/ViewText.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/SceneId.h"

namespace {
constexpr uint32_t kDirections = InputBits::Up | InputBits::Down | InputBits::Left | InputBits::Right;

// Ranking keyboard, specials: the cursor skips the blanks 98 to 100.
constexpr int kRankSpace = 101, kRankDelete = 102, kRankEnd = 103;
// Replay keyboard: blanks 65 to 75.
constexpr int kReplayDelete = 76, kReplayEnd = 77;

void playSound(SoundEffectId id) { singleton<CSoundEffectTable>::get()->play(id); }

void drawScreenQuad(CDG* dg, float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
    const ScreenVertex quad[4] = {
        {x0, y0, 0.0f, 1.0f, top, 0.0f, 0.0f},
        {x1, y0, 0.0f, 1.0f, top, 1.0f, 0.0f},
        {x0, y1, 0.0f, 1.0f, bottom, 0.0f, 1.0f},
        {x1, y1, 0.0f, 1.0f, bottom, 1.0f, 1.0f},
    };
    dg->device->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, quad, sizeof(ScreenVertex));
}
} // namespace

ResultScene::ResultScene() {
    fillKeyboards();
    singleton<CGlyphText>::get()->setColor(0xFFFFFFFFu, 0xFFFFA0DDu);

    TemporaryRecordData* game = singleton<TemporaryRecordData>::get();
    RecordDatabase* database = singleton<RecordDatabase>::get();
    for (uint16_t s = 1; s <= 6; ++s) {
        smart_ptr<StageTimeRecord> entry = game->getStageTimeRecord(s);
        // A missing entry cannot be saved; an entry without its replay is a broken game record and throws.
        stageSavable[s - 1] = !entry.isNull() && entry->getReplayData()->notSavable == 0;
    }
    for (uint8_t savable : stageSavable) anySavable |= savable;
    bool allStagesRanked = true;
    for (uint16_t s = 1; s <= 6; ++s) {
        // The savable test comes first because it rules out a missing entry before the
        // dereference. A ranked stage is therefore savable too, so mode 0 can go on to mode 1
        // without looking at anySavable.
        stageRanked[s - 1] = stageSavable[s - 1] && game->getStageTimeRecord(s)->getReplayData()->stageCleared == 1;
        allStagesRanked = allStagesRanked && stageRanked[s - 1];
        anyRanked |= stageRanked[s - 1];
    }
    smart_ptr<ScoreRecord> score = game->getScoreRecord();
    // The total needs all six stages ranked and must beat the entry that select(19) gives; an
    // equal score does not count.
    scoreRanked = !score.isNull() && score->score > database->getScoreTable()->select(19)->score && allStagesRanked;
    anyRanked |= scoreRanked;

    if (anyRanked) {
        mode = 0;
        buildScorePage();
    } else if (anySavable) {
        mode = 1;
        buildReplayPage();
    } else {
        mode = 2;
        buildFinalPage();
    }

    // The title flags are rewritten every time the screen opens; a failure is silent.
    database->getTitleData()->save();
    fade.fadeIn(60, 1);
    background = smart_ptr<CTexture>(new CTexture("./img/t04.tex", 1, 1, 1, 0, 0, 0), true);
    singleton<CSound>::get()->setBgmVolume(0);
    bgm = new CBgm(L"./bgm/bgm002.wav", nullptr);
    bgm->play();
}

ResultScene::~ResultScene() {
    if (bgm) {
        bgm->stop();
        delete bgm;
    }
}

// Each row keeps its terminating zero from the member initialiser.
void ResultScene::fillKeyboards() {
    std::memcpy(rankingKeys[0], "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26);
    std::memcpy(rankingKeys[1], "abcdefghijklmnopqrstuvwxyz", 26);
    static const unsigned char row2[26] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0x2B, 0x2D, 0x2A,
                                           0x2F, 0x3D, 0x2C, 0x2E, 0x3A, 0x3B, 0x3F, 0x5F, 0x7C, 0x5C, 0x5E, 0x7E, 0x60};
    // The blanks in columns 20 to 22 are cells 3 * 26 + 20 = 98 to 100 and the last three columns
    // are cells 101 to 103, so this row must stay in step with the kRank constants.
    static const unsigned char row3[26] = {0x40, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x5B, 0x5D, 0x7B,
                                           0x7D, 0x3C, 0x3E, 0x83, 0x84, 0x85, 0x86, ' ',  ' ',  ' ',  0x82, 0x81, 0x80};
    std::memcpy(rankingKeys[2], row2, 26);
    std::memcpy(rankingKeys[3], row3, 26);

    std::memcpy(replayKeys[0], "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26);
    std::memcpy(replayKeys[1], "abcdefghijklmnopqrstuvwxyz", 26);
    // Thirteen characters fill cells 52 to 64 and blanks follow up to cell 75; the next two lines
    // overwrite cells 76 and 77.
    std::memcpy(replayKeys[2], "0123456789-_!             ", 26);
    replayKeys[2][24] = static_cast<char>(0x81);
    replayKeys[2][25] = static_cast<char>(0x80);
}

void ResultScene::buildScorePage() {
    TemporaryRecordData* game = singleton<TemporaryRecordData>::get();
    if (scoreRanked)
        std::snprintf(lines[0], sizeof lines[0], "TotalScore: %20" PRIu64, game->getScoreRecord()->score);
    else
        std::snprintf(lines[0], sizeof lines[0], "TotalScore:                -----");
    for (int s = 1; s <= 6; ++s) {
        if (stageRanked[s - 1]) {
            // Times are counted in frames, 60 to a second: 3725 frames give 62 seconds and 5 * 100
            // / 60 = 8 hundredths, shown as 62.08. Multiplying before dividing keeps the fraction.
            const uint32_t time = game->getStageTimeRecord(static_cast<uint16_t>(s))->time;
            std::snprintf(lines[s], sizeof lines[s], "   stage %d:              %4u.%02u", s, time / 60, time % 60 * 100 / 60);
        } else {
            std::snprintf(lines[s], sizeof lines[s], "   stage %d:               ---.--", s);
        }
    }
}

void ResultScene::buildReplayPage() {
    // lines[0] is left untouched here, and draw skips it in mode 1.
    for (int s = 1; s <= 6; ++s)
        std::snprintf(lines[s], sizeof lines[s], "        stage %d:     %s", s, stageSavable[s - 1] ? "OK" : "NG");
}

void ResultScene::buildFinalPage() { buildScorePage(); }

uint32_t ResultScene::actionWord(uint32_t pressed, uint32_t held) {
    struct Direction {
        uint32_t bit;
        int32_t* counter;
    } directions[] = {
        {InputBits::Up, &repeatUp}, {InputBits::Down, &repeatDown}, {InputBits::Left, &repeatLeft}, {InputBits::Right, &repeatRight}};
    // Direction bits from pressed are dropped; the loop sets them from held so that they can
    // repeat.
    uint32_t word = pressed & ~kDirections;
    for (const Direction& d : directions) {
        if (!(held & d.bit)) {
            *d.counter = 0;
        } else if (*d.counter == 0) {
            // First frame of a hold, then every ninth.
            word |= d.bit;
            *d.counter = 8;
        } else {
            // Eight frames bring the 8 down to 0, so a hold begun on frame 0 reports again on
            // frames 9 and 18.
            --*d.counter;
        }
    }
    return word;
}

void ResultScene::typeCharacter(char c) {
    // length is at most kMaxLength here, so a full name fills kMaxLength + 1 places and nameText
    // needs a zero byte after them.
    nameText[length] = c;
    ++length;
    // Past 14 the last place keeps being overwritten.
    if (length == kMaxLength + 1) length = kMaxLength;
}

void ResultScene::deleteCharacter() {
    // At full length the last place may hold a character that length does not count, so it is
    // cleared too.
    if (length >= kMaxLength) nameText[kMaxLength] = 0;
    if (length > 0) --length;
    nameText[length] = 0;
}

void ResultScene::update() {
    ++frame;
    if (fade.isRunning()) {
        fade.step();
        // The frame test tells the closing fade from the opening one: that is set to 60 and ends
        // before frame 100, so a screen that opens in mode 2 does not leave at once.
        if (frame > 100 && mode == 2 && !fade.isRunning()) getSceneManager()->returnToScene(SceneTitle);
        // No input is read during a fade, so another press cannot restart the closing one.
        return;
    }
    smart_ptr<CControler> controler = singleton<CInput>::get()->getControler();
    const uint32_t word = actionWord(controler->pressed, controler->held);
    switch (mode) {
    case 0: updateRankingName(word); break;
    case 1: updateReplayName(word); break;
    default:
        if (word & (InputBits::Shot | InputBits::SubShot | InputBits::Bomb | InputBits::Start)) {
            singleton<CSound>::get()->setBgmVolume(-9600, 1000);
            fade.fadeOut(60, 2);
        }
        break;
    }
}

void ResultScene::updateRankingName(uint32_t word) {
    // Steps back are written as steps forward around the 104 cells: 78 is one row up, 103 one cell
    // left. From cell 3, Up gives 81, the same column in the bottom row. The else chain takes one
    // direction per frame.
    if (word & InputBits::Up) cursor += 78;
    else if (word & InputBits::Down) cursor += 26;
    else if (word & InputBits::Left) cursor += 103;
    else if (word & InputBits::Right) cursor += 1;
    cursor %= kRankingKeys;
    if (word & kDirections) playSound(SoundEffectId::Select3);

    // Right from 97 lands on 98 and jumps to 101; Left from 101 lands on 100 and jumps to 97. Up
    // or Down ends on 97 from 98, and on 101 from 99 or 100.
    if (cursor == 98) cursor = (word & InputBits::Right) ? kRankSpace : 97;
    else if (cursor == 99 || cursor == 100) cursor = (word & InputBits::Left) ? 97 : kRankSpace;

    if (word & InputBits::Shot) {
        if (cursor == kRankDelete) {
            playSound(SoundEffectId::Select3);
            // Delete is passed on as a bomb press, so the block below removes the character.
            word |= InputBits::Bomb;
        } else if (cursor == kRankEnd) {
            playSound(SoundEffectId::Define6);
            confirmRankingName();
            // Leaves now, because cursor and name already belong to the next page and a bomb or
            // Start in the same word would act on them.
            return;
        } else if (cursor == kRankSpace) {
            playSound(SoundEffectId::Select3);
            typeCharacter(' ');
        } else {
            playSound(SoundEffectId::Select3);
            typeCharacter(rankingKeys[cursor / 26][cursor % 26]);
        }
    }
    if (word & (InputBits::SubShot | InputBits::Bomb)) {
        playSound(SoundEffectId::Select3);
        deleteCharacter();
    }
    if (word & InputBits::Start) {
        // Unless the cursor is already on End, the first Start only jumps there and a second one
        // confirms.
        if (cursor == kRankEnd) {
            playSound(SoundEffectId::Define6);
            confirmRankingName();
        } else {
            playSound(SoundEffectId::Select3);
            cursor = kRankEnd;
        }
    }
}

void ResultScene::updateReplayName(uint32_t word) {
    // The same ring with 78 cells: 52 is one row up, 77 one cell left.
    if (word & InputBits::Up) cursor += 52;
    else if (word & InputBits::Down) cursor += 26;
    else if (word & InputBits::Left) cursor += 77;
    else if (word & InputBits::Right) cursor += 1;
    cursor %= kReplayKeys;
    if (word & kDirections) playSound(SoundEffectId::Select3);

    // The blanks split at 70: Up or Down onto 65 goes to 64, onto 70 to 76. Right from 64 lands on
    // 65 and skips to 76; Left from 76 lands on 75 and skips to 64.
    if (cursor >= 65 && cursor <= 69) cursor = (word & InputBits::Right) ? kReplayDelete : 64;
    else if (cursor >= 70 && cursor <= 75) cursor = (word & InputBits::Left) ? 64 : kReplayDelete;

    if (word & InputBits::Shot) {
        if (cursor == kReplayDelete) {
            playSound(SoundEffectId::Select3);
            word |= InputBits::Bomb;
        } else if (cursor == kReplayEnd) {
            playSound(SoundEffectId::Define6);
            confirmReplayName();
            return;
        } else {
            playSound(SoundEffectId::Select3);
            typeCharacter(replayKeys[cursor / 26][cursor % 26]);
        }
    }
    if (word & (InputBits::SubShot | InputBits::Bomb)) {
        playSound(SoundEffectId::Select3);
        deleteCharacter();
    }
    if (word & InputBits::Start) {
        if (cursor == kReplayEnd) {
            playSound(SoundEffectId::Define6);
            confirmReplayName();
        } else {
            playSound(SoundEffectId::Select3);
            cursor = kReplayEnd;
        }
    }
}

void ResultScene::confirmRankingName() {
    if (nameText[0] == 0) std::snprintf(nameText, sizeof nameText, "no name");
    TemporaryRecordData* game = singleton<TemporaryRecordData>::get();
    RecordDatabase* database = singleton<RecordDatabase>::get();
    for (uint16_t s = 1; s <= 6; ++s) {
        if (!stageRanked[s - 1]) continue;
        smart_ptr<StageTimeRecord> entry = game->getStageTimeRecord(s);
        // Saved even when the time will not enter: the score entry may still name it. When the file
        // cannot be made (a file of that name holds another play), the entries name no file at all.
        smart_ptr<ReplayData> replay = entry->getReplayData();
        if (!replay->save()) replay->setName("");
        // Named before the insert, so that the table receives the entry with its name.
        entry->setName(nameText);
        database->getStageTable(s)->insert(*entry);
    }
    if (scoreRanked) {
        smart_ptr<ScoreRecord> score = game->getScoreRecord();
        score->setName(nameText);
        database->getScoreTable()->insert(*score);
    }
    mode = 1;
    buildReplayPage();
    cursor = 0;
    length = 0;
    // The replay page must start with an empty name, and "no name" may have been filled in above
    // without changing length.
    std::memset(nameText, 0, sizeof nameText);
}

void ResultScene::confirmReplayName() {
    // An empty name skips saving and goes straight to the results.
    if (nameText[0] != 0) {
        smart_ptr<UserRecord> user = singleton<TemporaryRecordData>::get()->getUserRecord();
        // A failed save keeps mode 1 and the typed name, so the player can edit it and try again;
        // the message stays up until a save succeeds or the page ends.
        if (!user->save(nameText)) {
            playSound(SoundEffectId::Boo);
            message = "既に同じ名前のデータが存在します。";
            return;
        }
        message.clear();
        singleton<RecordDatabase>::get()->getUserRecordList()->add(*user);
    }
    mode = 2;
    buildFinalPage();
}

void ResultScene::draw() {
    CDG* dg = singleton<CDG>::get();
    dg->device->setRenderState(host::rs::ZEnable, 0);
    dg->device->setRenderState(host::rs::ZWriteEnable, 0);
    dg->setFVF(host::fvf::Screen);
    dg->setTexture(background);
    drawScreenQuad(dg, 0, 0, 640, 480, 0xFF000000u, 0xFF000000u);

    CViewText* text = singleton<CViewText>::get();
    if (mode == 2) {
        text->setColor(0xFF404010u);
        text->cellWidth = 30;
        text->cellHeight = 40;
        text->spacing = -8;
        text->print("Result", 254, 30);
        text->cellWidth = 18;
        text->cellHeight = 24;
        text->spacing = -4;
        text->setColor(0xFF000030u);
        for (int k = 0; k < 7; ++k) text->print(lines[k], 96, static_cast<float>(120 + 30 * k));
    } else {
        dg->setTexture(static_cast<host::Texture*>(nullptr));
        dg->device->setRenderState(host::rs::SrcBlend, host::blend::SrcAlpha);
        dg->device->setRenderState(host::rs::DestBlend, host::blend::One);
        // The highlight follows the 18 by 23 pixel grid of the keyboard text: cell 30 is column 4,
        // row 1, at x 158 and y 343.
        const float column = static_cast<float>(cursor % 26), row = static_cast<float>(cursor / 26);
        drawScreenQuad(dg, 86 + 18 * column, 320 + 23 * row, 104 + 18 * column, 344 + 23 * row, 0x18FFFFFFu, 0x30FFFFFFu);
        // Name characters advance 18 - 4 = 14 pixels, so after three of them the caret stands at x
        // 250.
        const float at = static_cast<float>(length);
        drawScreenQuad(dg, 208 + 14 * at, 280, 226 + 14 * at, 304, 0x18FFFFFFu, 0x30FFFFFFu);
        // Ends the additive blending of the two highlights before the text is drawn.
        dg->device->setRenderState(host::rs::SrcBlend, host::blend::SrcAlpha);
        dg->device->setRenderState(host::rs::DestBlend, host::blend::InvSrcAlpha);

        text->setColor(0xFF404010u);
        text->cellWidth = 30;
        text->cellHeight = 40;
        text->spacing = -8;
        text->print(mode == 0 ? "Congratulations!" : "Save the Replay?", 144, 30);

        text->setColor(0xFF300000u);
        text->cellWidth = 18;
        text->cellHeight = 24;
        text->spacing = -4;
        text->print(nameText, 208, 280);

        text->spacing = 0;
        text->setColor(0xFF300030u);
        if (mode == 0)
            for (int r = 0; r < 4; ++r) text->print(rankingKeys[r], 86, static_cast<float>(320 + 23 * r));
        else
            for (int r = 0; r < 3; ++r) text->print(replayKeys[r], 86, static_cast<float>(320 + 23 * r));

        text->spacing = -4;
        text->setColor(0xFF000030u);
        for (int k = mode == 0 ? 0 : 1; k < 7; ++k) text->print(lines[k], 96, static_cast<float>(90 + 23 * k));

        if (mode == 1) {
            CGlyphText* glyphs = singleton<CGlyphText>::get();
            glyphs->setColor(0xFFFFFFFFu, 0xFFFFA0DDu);
            glyphs->drawString("今回のリプレイを保存できます。", 205, 420);
            glyphs->drawString("保存しない場合は何も入力せずにENDを選択してください。", 115, 440);
            if (!message.empty()) glyphs->drawString(message, 96, 460);
        }
    }
    // Drawn last, so that the fade covers the whole page.
    fade.draw();
}
