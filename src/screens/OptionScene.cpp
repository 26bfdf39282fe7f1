/*
 * Edits the starting life, the warning beep and the key bindings on one screen. update first runs
 * timers and fades, then hands the frame to the menu or, when mode is 1, to the key capture. Life
 * and beep are worked on as copies and stored by the destructor, while new bindings are gathered
 * in captured and applied together after the last one. waitRelease links the two modes: it keeps
 * one held press from acting twice.
 */
#include "screens/OptionScene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Settings.h"
#include "core/Singleton.h"
#include "platform/DG.h"
#include "platform/GlyphText.h"
#include "platform/SoundEffectTable.h"
#include "platform/ViewText.h"
#include "scene/SceneManager.h"

namespace {
// Raw keyboard codes the screen reads past the bindings.
constexpr uint8_t kEsc = 1, kEnter = 28, kUp = 200, kDown = 208, kLeft = 203, kRight = 205;

// Indexed by the VK_ values, like the help texts, keyColours and captured, so all of them share
// one order.
constexpr const char* kKeyLabels[VK_COUNT] = {"UP", "DOWN", "LEFT", "RIGHT", "SHOT", "SUB-SHOT", "BOMB", "WPN-SWAP", "START"};
constexpr const char* kKeyHelp[VK_COUNT] = {
    "方向キー　上", "方向キー　下", "方向キー　左", "方向キー　右", "ショット／各種決定",
    "サブウェポンショット", "ボム／各種キャンセル", "サブウェポン切り替え", "ポーズ／各種決定"};

void playSound(SoundEffectId id) { singleton<CSoundEffectTable>::get()->play(id); }

bool rawDown(uint8_t code) { return (singleton<CInput>::get()->keyState[code] & 0x80) != 0; }

// A direction acts when its counter is free; held, it acts again every 15 frames.
bool repeatAct(bool active, uint32_t& counter) {
    if (!active) {
        // Freeing the counter on release lets a fresh tap act at once instead of waiting out the
        // old delay.
        counter = 0;
        return false;
    }
    if (counter != 0) return false;
    // Only update counts this down, once a frame before the menu runs, so the counter reaches zero
    // 15 frames later.
    counter = 15;
    return true;
}

// Counts 8 pixels a byte on the 640-pixel screen: 40 bytes start at x 160.
void drawCentred(CGlyphText* glyphs, const char* text, int y) {
    glyphs->drawString(text, static_cast<int>((640.0 - 8.0 * static_cast<double>(std::strlen(text))) * 0.5), y);
}
} // namespace

OptionScene::OptionScene() : background(new CTexture("./img/t04.tex", 1, 1, 1, 0, 0, 0), true) {
    fade.fadeIn(60, 2);
    const CustomOption* options = singleton<CustomOption>::get();
    life = options->initLife;
    beep = options->beep;
    std::fill(std::begin(itemColours), std::end(itemColours), kDim);
    itemColours[0] = kHighlight;
    std::fill(std::begin(keyColours), std::end(keyColours), kDim);
    singleton<CGlyphText>::get()->setColor(0xffffffffu, 0xffffa0ddu);
}

OptionScene::~OptionScene() {
    // Runs on every way out, changed or not. The exists checks skip a singleton that is already
    // gone when the scene is destroyed.
    if (singleton<CustomOption>::exists()) singleton<CustomOption>::get()->store(life, beep);
    if (singleton<CGlyphText>::exists()) singleton<CGlyphText>::get()->setColor(0xffffffffu);
}

// Returns the shared nameBuffer, which the next call overwrites, so use the text before asking for
// another name. A key without a name is shown as its number.
const char* OptionScene::inputName(const InputCode& code) {
    if (code.device == CDI::keyboardDevice) {
        const char* name = keyNames.get(code.code);
        if (*name) std::snprintf(nameBuffer, sizeof nameBuffer, "%s", name);
        else std::snprintf(nameBuffer, sizeof nameBuffer, "%d", code.code);
        return nameBuffer;
    }
    // Picked by the distance from stickLeft, so the order must be that of the stick codes.
    static constexpr const char* stickNames[4] = {"JS%d-Left", "JS%d-Right", "JS%d-Up", "JS%d-Down"};
    if (code.code >= CDI::stickLeft && code.code <= CDI::stickDown)
        std::snprintf(nameBuffer, sizeof nameBuffer, stickNames[code.code - CDI::stickLeft], code.device);
    else
        std::snprintf(nameBuffer, sizeof nameBuffer, "JS%d-Btn%d", code.device, code.code);
    return nameBuffer;
}

void OptionScene::update() {
    for (uint32_t* counter : {&repeatLeft, &repeatRight, &repeatUp, &repeatDown})
        if (*counter) --*counter;
    // Runs from 23 down to 0 and round again, a cycle of 24 frames for the pulsing colour.
    pulse = pulse == 0 ? 23 : pulse - 1;

    // Input is ignored during a fade, so nothing can be changed while the screen comes or goes.
    if (fade.isRunning()) {
        fade.step();
        // Only Return to Title fades out; the fade-in always ends with the cursor on Life.
        if (cursor == 3) {
            itemColours[3] = pulseColour();
            if (!fade.isRunning()) getSceneManager()->returnScene();
        }
        return;
    }

    InputCode input{};
    const bool found = singleton<CInput>::get()->findPressed(&input);
    // The block is lifted on the first frame in which no input is found.
    if (!found) waitRelease = false;

    if (mode == 1) updateKeyConfig(found, input);
    else updateMenu();
}

// Takes one new input per action in VK_ order. The controller is untouched until the last is
// accepted, so Esc can drop a half-finished set simply by clearing captured.
void OptionScene::updateKeyConfig(bool found, const InputCode& input) {
    // Tested before waitRelease so that cancelling works even while another key is still held.
    if (rawDown(kEsc)) {
        mode = 0;
        playSound(SoundEffectId::Cancel);
        headingColour = kDim;
        itemColours[2] = kHighlight;
        keyColours[keyIndex] = kDim;
        captured.clear();
        return;
    }
    // Without this, the press that opened the mode or set the previous action would be taken for
    // the next one as well.
    if (waitRelease) return;
    keyColours[keyIndex] = pulseColour();
    if (!found) return;

    // One input cannot serve two actions within the new set.
    const bool taken = std::find(captured.begin(), captured.end(), input) != captured.end();
    // Directions must leave Enter and Esc to the menus, the buttons must leave the arrows.
    const bool refused = keyIndex <= VK_RIGHT ? rawDown(kEnter) || rawDown(kEsc)
                                              : rawDown(kUp) || rawDown(kDown) || rawDown(kLeft) || rawDown(kRight);
    if (taken || refused) {
        playSound(SoundEffectId::Cancel);
        // Makes a refused key sound once instead of on each frame it is held.
        waitRelease = true;
        return;
    }

    playSound(keyIndex == VK_START ? SoundEffectId::Define6 : SoundEffectId::Select3);
    captured.push_back(input);
    keyColours[keyIndex] = kDim;
    ++keyIndex;
    if (keyIndex < VK_COUNT) {
        keyColours[keyIndex] = kHighlight;
        waitRelease = true;
        return;
    }
    itemColours[2] = kHighlight;
    headingColour = kDim;
    smart_ptr<CControler> controler = singleton<CInput>::get()->getControler();
    // By now captured holds exactly VK_COUNT entries, one for each index. The set is applied in
    // full before it is saved.
    for (int i = 0; i < static_cast<int>(VK_COUNT); ++i) controler->setKey(i, captured[static_cast<size_t>(i)]);
    controler->save();
    captured.clear();
    mode = 0;
    // The cursor is still on the key configuration item, so a last key that also means decide
    // would open it again at once.
    waitRelease = true;
}

void OptionScene::moveCursor(uint32_t to) {
    playSound(SoundEffectId::Select3);
    itemColours[cursor] = kDim;
    cursor = to;
    itemColours[cursor] = kHighlight;
}

// Arrows and Enter are read raw next to the bindings, so the menu stays usable with whatever keys
// are bound. A value change returns early, which keeps the same frame from also moving the cursor.
void OptionScene::updateMenu() {
    smart_ptr<CControler> controler = singleton<CInput>::get()->getControler();
    const uint32_t pressed = controler->pressed;
    const bool left = repeatAct((pressed & InputBits::Left) || rawDown(kLeft), repeatLeft);
    const bool right = repeatAct((pressed & InputBits::Right) || rawDown(kRight), repeatRight);
    const bool up = repeatAct((pressed & InputBits::Up) || rawDown(kUp), repeatUp);
    const bool down = repeatAct((pressed & InputBits::Down) || rawDown(kDown), repeatDown);
    const bool decide = (pressed & (InputBits::Shot | InputBits::Start)) || rawDown(kEnter);

    switch (cursor) {
    case 0:
        // At a limit the press falls through, so Up or Down in the same frame still works.
        if (left && life > 1) {
            --life;
            playSound(SoundEffectId::Select3);
            return;
        }
        if (right && life < 5) {
            ++life;
            playSound(SoundEffectId::Select3);
            return;
        }
        break;
    case 1:
        // Left means On and Right means Off, matching their places on the screen.
        if (left && beep == 0) {
            beep = 1;
            playSound(SoundEffectId::Select3);
            return;
        }
        if (right && beep == 1) {
            beep = 0;
            playSound(SoundEffectId::Select3);
            return;
        }
        break;
    case 2:
        if ((decide || right) && !waitRelease) {
            playSound(SoundEffectId::Select3);
            mode = 1;
            keyIndex = 0;
            itemColours[2] = kDim;
            headingColour = kHighlight;
            keyColours[0] = kHighlight;
            waitRelease = true;
            captured.clear();
            return;
        }
        break;
    default:
        if (decide) {
            playSound(SoundEffectId::Define6);
            fade.fadeOut(60, 2);
            // Leaving here keeps the cursor on 3 when Up or Down is held too. update returns to
            // the title after the fade only for that position.
            return;
        }
        break;
    }
    // Adding 3 steps back by one without going below zero: 0 becomes 3. Up wins when both act.
    if (up) moveCursor((cursor + 3) % 4);
    else if (down) moveCursor((cursor + 1) % 4);
}

void OptionScene::draw() {
    CDG* dg = singleton<CDG>::get();
    dg->device->setRenderState(host::rs::ZEnable, 0);
    dg->device->setRenderState(host::rs::ZWriteEnable, 0);
    dg->setFVF(host::fvf::Screen);
    dg->setTexture(background);
    const ScreenVertex quad[4] = {
        {0, 0, 0, 1, 0xff000000u, 0, 0},
        {640, 0, 0, 1, 0xff000000u, 1, 0},
        {0, 480, 0, 1, 0xff000000u, 0, 1},
        {640, 480, 0, 1, 0xff000000u, 1, 1},
    };
    dg->device->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, quad, sizeof(ScreenVertex));

    CViewText* text = singleton<CViewText>::get();
    text->cellWidth = 30;
    text->cellHeight = 40;
    text->spacing = -8;
    text->setColor(0xff404010u);
    text->print("Option", 256, 30);

    text->cellWidth = 15;
    text->cellHeight = 20;
    text->spacing = -3;
    text->setColor(itemColours[0]);
    text->print("Life", 50, 140);
    for (int32_t n = 1; n <= 5; ++n) {
        // The digits stand 20 pixels apart from x 170 to 250, and the one equal to life is lit.
        text->setColor(static_cast<uint32_t>(n) == life ? kHighlight : kDim);
        text->printNumber(n, static_cast<float>(150 + 20 * n), 140);
    }
    text->setColor(itemColours[1]);
    text->print("Beep", 50, 188);
    text->setColor(beep ? kHighlight : kDim);
    text->print("On", 158, 188);
    text->setColor(beep ? kDim : kHighlight);
    text->print("Off", 200, 188);
    text->setColor(itemColours[2]);
    text->print("KeyConfig...", 50, 236);
    text->setColor(itemColours[3]);
    text->print("Return to Title", 50, 308);
    text->setColor(headingColour);
    text->print("Key Configuration", 365, 94);

    smart_ptr<CControler> controler = singleton<CInput>::get()->getControler();
    for (uint32_t i = 0; i < VK_COUNT; ++i) {
        const float y = static_cast<float>(140 + 24 * i);
        text->setColor(keyColours[i]);
        text->print(kKeyLabels[i], 375, y);
        // During capture the actions already done show their new input and the rest still show the
        // current binding.
        const InputCode code = mode == 1 && i < captured.size() ? captured[i] : controler->getKey(static_cast<int>(i));
        text->print(inputName(code), 500, y);
    }
    text->spacing = 0;

    CGlyphText* glyphs = singleton<CGlyphText>::get();
    static constexpr const char* itemHelp[4][2] = {
        {"初期ライフ(初期値は３)", "左右キーで設定を変更できます。"},
        {"魔力不足時の警告音のON／OFF", "左右キーで設定を変更できます。"},
        {"RETURNキー／Shotボタン／Startボタンで", "キー配置変更モードに移ります。"},
        {"RETURNキー／Shotボタン／Startボタンで", "タイトル画面に戻ります。"},
    };
    if (mode == 1) {
        // keyIndex goes one past the table once the last key is taken; the clamp keeps the lookup
        // inside.
        drawCentred(glyphs, kKeyHelp[keyIndex < VK_COUNT ? keyIndex : VK_COUNT - 1], 400);
        drawCentred(glyphs, "ESCキーで変更を取り消します。", 419);
    } else {
        drawCentred(glyphs, itemHelp[cursor][0], 400);
        drawCentred(glyphs, itemHelp[cursor][1], 419);
    }
    // Drawn last so that the fade covers the whole screen, text included.
    fade.draw();
}
