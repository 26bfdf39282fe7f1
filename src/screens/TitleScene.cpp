/*
 * Runs the menu as two handlers behind one member function pointer, the main list and the stage
 * list. Each frame, update reads the input, thins out held keys, eases the positions and steps the
 * fade, and calls the handler only when no fade is running. A choice therefore takes two passes:
 * the first sets a flag and usually starts a fade-out, and the second, once the fade is over,
 * finds the flag and changes the scene. draw only reads what update left behind.
 */
#include "screens/TitleScene.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/Singleton.h"
#include "platform/DG.h"
#include "platform/GlyphText.h"
#include "platform/Input.h"
#include "platform/SoundEffectTable.h"
#include "platform/ViewText.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"
#include "screens/PlaySettings.h"
#include "screens/SceneId.h"

namespace {
// Keyboard codes read raw, beside the controller's bindings.
constexpr uint8_t keyEscape = 0x01;
constexpr uint8_t keyReturn = 0x1C;
constexpr uint8_t keyUpArrow = 0xC8;
constexpr uint8_t keyDownArrow = 0xD0;

constexpr uint32_t repeatFrames = 15;
constexpr long silentVolume = -9600;
constexpr uint32_t musicFadeMilliseconds = 1000;

struct MainItemStart {
    int32_t target;
    int32_t delay;
    float x;
};
// The negative delays stagger the exit: while the menu is being left, each unchosen item counts up
// by one per frame, and its bar changes only above zero. Item 3 starts at -15 and so begins to
// change 15 frames after item 0 would.
constexpr MainItemStart mainItemStarts[TitleScene::itemCount] = {
    {SceneNormalGame, 0, -300.0f}, {SceneTimeAttack, -5, -280.0f}, {SceneHistory, -10, -260.0f},
    {SceneMusicRoom, -15, -240.0f}, {SceneOption, -20, -220.0f},   {SceneExit, -25, -200.0f},
};

// A held key acts on its first frame, then on every 16th.
uint32_t applyRepeat(uint32_t word, uint32_t bit, uint32_t& counter) {
    if (!(word & bit)) {
        // Letting go clears the wait, so the next press acts at once however soon it comes.
        counter = 0;
        return word;
    }
    // With 15 loaded here, a key held from frame 1 passes on frames 1, 17 and 33, and its bit is
    // removed on the frames between.
    if (counter == 0) {
        counter = repeatFrames;
        return word;
    }
    --counter;
    return word & ~bit;
}

// Covers 3 percent of the remaining distance per frame, so the motion starts fast and slows down:
// from -300 towards 0 the first step reaches -291, and after 60 frames about -48 is left.
void ease(float& value, float target) { value += (target - value) * 0.03; }

uint32_t alphaOnly(int32_t alpha) { return static_cast<uint32_t>(alpha & 0xff) << 24; }

void drawQuad(CDG* dg, float x0, float y0, float x1, float y1, float v0, float v1, uint32_t colour) {
    const ScreenVertex quad[4] = {
        {x0, y0, 0.0f, 1.0f, colour, 0.0f, v0},
        {x1, y0, 0.0f, 1.0f, colour, 1.0f, v0},
        {x0, y1, 0.0f, 1.0f, colour, 0.0f, v1},
        {x1, y1, 0.0f, 1.0f, colour, 1.0f, v1},
    };
    dg->device->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, quad, sizeof(ScreenVertex));
}

CSoundEffectTable* effects() { return singleton<CSoundEffectTable>::get(); }
void fadeMusicOut() { singleton<CSound>::get()->setBgmVolume(silentVolume, musicFadeMilliseconds); }
} // namespace

TitleScene::TitleScene() {
    resetMenu();
    fade.fadeIn(60, 2);
    // Must come after resetMenu, which puts lastStage back to 5 and would undo the limit worked
    // out here.
    buildRecordLines();
    logo = smart_ptr<CTexture>(new CTexture("./img/t02.tex", 1, 1, 1, 0, 0, 0));
    bars = smart_ptr<CTexture>(new CTexture("./img/t03.tex", 1, 1, 1, 0, 0, 0));
    picture = smart_ptr<CTexture>(new CTexture("./img/t01.tex", 1, 1, 1, 0, 0, 0));
    music = std::make_unique<CBgm>(L"./bgm/bgm000.wav", L"./bgm/bgm001.wav");
    music->play();
}

TitleScene::~TitleScene() {
    if (music) music->stop();
}

// Rewinds the whole menu to its opening state. It serves the constructor, the return from the
// option screen and backing out of the stage list, so any new menu state has to be reset here as
// well.
void TitleScene::resetMenu() {
    lastStage = 5;
    handler = &TitleScene::updateMainMenu;
    downRepeat = upRepeat = decideRepeat = 0;
    idle = 0;
    cursor = 0;
    stageCursor = 0;
    leaving = false;
    stageChosen = false;
    for (int i = 0; i < itemCount; ++i) {
        mainItems[i] = MenuItem{mainItemStarts[i].target, mainItemStarts[i].delay, mainItemStarts[i].x, 0.0f};
        stageItems[i] = MenuItem{i + 1, 0, -300.0f - 20.0f * i, 50.0f};
    }
    titleAlpha = 0.0f;
    targetTitleAlpha = 255.0f;
    singleton<CDG>::get()->clearColour = 0xffffffff;
    PlaySettings::reset();
    singleton<CSound>::get()->setBgmVolume(0);
}

void TitleScene::buildRecordLines() {
    RecordDatabase* database = singleton<RecordDatabase>::get();
    int32_t last = 6;
    // Going down from stage 6, the last write to last comes from the lowest stage without a time.
    // With times for stages 1, 2, 3 and 5, stage 6 sets it to 5 and stage 4 then to 3, so the time
    // of stage 5 opens nothing.
    for (int stage = 6; stage >= 1; --stage) {
        const uint32_t time = database->getStageTable(static_cast<uint16_t>(stage))->select(0)->time;
        char* line = recordLines[stage - 1];
        // A time from a damaged table that is not below the "none" mark counts as none.
        if (time < StageTimeRecord::kNoTime) {
            // Times are counted in frames at 60 per second: 4530 frames are 75 seconds and 30
            // frames, shown as 75.50.
            std::snprintf(line, sizeof recordLines[0], "Stage%d -%4d.%02d", stage, static_cast<int>(time / 60),
                          static_cast<int>(time % 60 * 100 / 60));
        } else {
            std::snprintf(line, sizeof recordLines[0], "Stage%d - ---.--", stage);
            last = stage - 1;
        }
    }
    // Turns a count of stages into a list index: 3 gives 2, so stages 1 to 3 can be chosen. Counts
    // of 0 and 1 both give 0, which keeps stage 1 open without any record.
    lastStage = static_cast<uint16_t>(last > 1 ? last - 1 : 0);
}

uint32_t TitleScene::readMenuInput() const {
    CInput* input = singleton<CInput>::get();
    const smart_ptr<CControler> pad = input->getControler();
    const uint8_t* keys = input->keyState;
    uint32_t word = 0;
    if ((pad->held & InputBits::Up) || (keys[keyUpArrow] & 0x80)) word |= inputUp;
    if ((pad->held & InputBits::Down) || (keys[keyDownArrow] & 0x80)) word |= inputDown;
    // The raw key bit says that the key is down, not that it has just gone down, so update passes
    // the decide bit through applyRepeat too. Cancel can do without, as the main menu it leads
    // back to ignores that bit.
    if ((pad->pressed & (InputBits::Start | InputBits::Shot)) || (keys[keyReturn] & 0x80)) word |= inputDecide;
    if ((pad->pressed & (InputBits::SubShot | InputBits::Bomb)) || (keys[keyEscape] & 0x80)) word |= inputCancel;
    return word;
}

void TitleScene::update() {
    uint32_t input = readMenuInput();
    // Tested before the repeat filter, so a key that is held down counts as activity even on
    // frames where its bit is removed.
    if (input) idle = 0;
    input = applyRepeat(input, inputDown, downRepeat);
    input = applyRepeat(input, inputUp, upRepeat);
    input = applyRepeat(input, inputDecide, decideRepeat);
    for (int i = 0; i < itemCount; ++i) {
        MenuItem& item = mainItems[i];
        // The bar is invisible long before the count could run out; it stops there all the same.
        if (leaving && i != cursor && item.delay < std::numeric_limits<int32_t>::max()) ++item.delay;
        ease(item.x, item.targetX);
    }
    ease(titleAlpha, targetTitleAlpha);
    fade.step();
    // Holding the handler back during a fade does two jobs: input cannot act under the cover, and
    // the leaving and stageChosen branches run only after the fade-out is done.
    if (!fade.isRunning()) (this->*handler)(input);
}

void TitleScene::updateMainMenu(uint32_t input) {
    ++idle;
    if (leaving) {
        // The fade-out that followed the choice has ended.
        const int32_t target = mainItems[cursor].target;
        if (target == SceneOption) {
            PlaySettings::reset();
            getSceneManager()->callScene(SceneOption);
            // Shown when the option screen returns; the music plays on meanwhile.
            resetMenu();
            fade.fadeIn(60, 2);
        } else if (target == SceneTimeAttack) {
            // Needed at every entry to the stage list, because a resetMenu since the last build
            // has put lastStage back to 5.
            buildRecordLines();
            handler = &TitleScene::updateStageMenu;
        } else {
            music->stop();
            getSceneManager()->changeScene(target);
        }
        return;
    }
    // Any input on this frame would have cleared idle, so when this fires the word is empty and
    // the tests below do nothing.
    if (idle > idleLimit) getSceneManager()->changeScene(SceneDemo);
    if (input & inputUp) {
        effects()->play(SoundEffectId::Select3);
        // Adding 5 modulo 6 is one step up without a negative value: 0 becomes 5, and 3 becomes 2.
        cursor = (cursor + 5) % itemCount;
    }
    if (input & inputDown) {
        effects()->play(SoundEffectId::Select3);
        cursor = (cursor + 1) % itemCount;
    }
    if (input & inputDecide) {
        const int32_t target = mainItems[cursor].target;
        if (target == SceneNormalGame) {
            effects()->play(SoundEffectId::Define4);
            fade.fadeOut(60, 1);
            fadeMusicOut();
        } else if (target == SceneTimeAttack) {
            // No fade is started here, so the handler runs again on the next frame and goes
            // straight on to the stage list.
            effects()->play(SoundEffectId::Define6);
        } else {
            effects()->play(SoundEffectId::Define6);
            fade.fadeOut(60, 2);
            if (target == SceneExit || target == SceneHistory) fadeMusicOut();
        }
        leaving = true;
        // Besides the logo this fades the Time Attack bar, which draw gives the same alpha while
        // the cursor is on it.
        targetTitleAlpha = 0.0f;
    }
}

void TitleScene::updateStageMenu(uint32_t input) {
    if (stageChosen) {
        // Its fade to black has ended.
        PlaySettings::stage = static_cast<uint16_t>(stageCursor + 1);
        music->stop();
        getSceneManager()->changeScene(mainItems[cursor].target);
        return;
    }
    for (MenuItem& item : stageItems) ease(item.x, item.targetX);
    const int32_t last = lastStage;
    if (input & inputUp) {
        effects()->play(SoundEffectId::Select3);
        stageCursor = (stageCursor + 5) % itemCount;
        // With last at 2, going up from 0 gives 5 and is cut to 2, while going down from 2 gives 3
        // and wraps to 0.
        if (stageCursor > last) stageCursor = last;
    }
    if (input & inputDown) {
        effects()->play(SoundEffectId::Select3);
        stageCursor = (stageCursor + 1) % itemCount;
        if (stageCursor > last) stageCursor = 0;
    }
    if (input & inputDecide) {
        effects()->play(SoundEffectId::Define4);
        fade.fadeOut(60, 1);
        fadeMusicOut();
        stageChosen = true;
    }
    // A stage chosen in this very frame stands: backing out now would leave the menu under the black
    // cover of the fade that has just begun.
    if ((input & inputCancel) && !stageChosen) {
        // resetMenu puts the cursor on item 0; it is then moved to item 1, Time Attack, which the
        // player is backing out of.
        resetMenu();
        cursor = 1;
    }
}

void TitleScene::draw() {
    CGlyphText* glyphs = singleton<CGlyphText>::get();
    glyphs->setColor(0xffa0a0a0);
    glyphs->drawStringAt("ver 1.02", 10, 460);

    CDG* dg = singleton<CDG>::get();
    dg->device->setRenderState(host::rs::ZEnable, 0);
    dg->device->setRenderState(host::rs::ZWriteEnable, 0);
    dg->setFVF(host::fvf::Screen);
    dg->device->setTextureStageState(0, host::tss::AddressU, host::address::Clamp);
    dg->device->setTextureStageState(0, host::tss::AddressV, host::address::Clamp);

    // Left of the picture the white clear colour shows.
    dg->setTexture(picture);
    drawQuad(dg, 160.0f, 0.0f, 640.0f, 480.0f, 0.0f, 1.0f, 0xff000000);

    const int32_t title = static_cast<int32_t>(titleAlpha);
    dg->setTexture(logo);
    drawQuad(dg, 10.0f, 10.0f, 266.0f, 256.0f, 0.0f, 1.0f, alphaOnly(title));

    dg->setTexture(bars);
    for (int i = 0; i < itemCount; ++i) {
        const MenuItem& item = mainItems[i];
        // At d = 0 the bar is 256 wide and 42.667 high. At d = 10 its left edge has moved 80 to
        // the left and its right edge 80 to the right, its height is 22.667 and its alpha 66. The
        // squeeze stops at 20, before the height could turn negative, and the alpha reaches 0 at
        // 32.
        const float d = static_cast<float>(std::max(item.delay, 0));
        const float squeeze = std::min(d, 20.0f);
        const float shift = 5.0f * i;
        int32_t alpha;
        if (i != cursor) alpha = 96 - 3 * static_cast<int32_t>(std::min(d, 32.0f));
        else if (item.target == SceneTimeAttack) alpha = title;
        else alpha = 255;
        drawQuad(dg, item.x + (8.0f - d) * 8.0f - shift, 200.0f + 40.0f * i + squeeze, item.x + 8.0f * d + 320.0f - shift,
                 242.667f + 40.0f * i - squeeze, static_cast<float>(i) / 6.0f, static_cast<float>(i + 1) / 6.0f,
                 alphaOnly(alpha));
    }

    // leaving is set for the other items too, but their lines stay at the start positions, x -300
    // and less, since only updateStageMenu eases them in.
    if (leaving) {
        CViewText* text = singleton<CViewText>::get();
        text->cellWidth = 15.0f;
        text->cellHeight = 24.0f;
        text->spacing = -4.0f;
        text->setColor(0xff000000, 0xff404080);
        text->print(" Time Attack   record", stageItems[0].x, 120.0f);
        text->cellWidth = 20.0f;
        text->cellHeight = 32.0f;
        text->spacing = -4.0f;
        for (int s = 0; s < itemCount; ++s) {
            text->setColor(0xff000000, s == stageCursor ? 0xff803060 : 0x50582040);
            text->print(recordLines[s], stageItems[s].x, 150.0f + 36.0f * s);
        }
    }
    // Comes last so that the fade covers everything drawn above.
    fade.draw();
}
