/*
 * Runs the modal prompts: update reads the controller, then moves a two-line cursor or reports a
 * choice, and draw lays text over a dark band. The frame counter that update advances drives the
 * opening animation in draw, so a prompt that is drawn without being updated does not grow in.
 * Constructors and destructors change the music, so a prompt should live just as long as it is on
 * screen.
 */
#include "screens/Prompt.h"

#include <algorithm>
#include <cstdio>

#include "core/Singleton.h"
#include "platform/DG.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "platform/SoundEffectTable.h"
#include "platform/ViewText.h"

namespace {
constexpr uint32_t kUp = 0x1, kDown = 0x2, kShot = 0x10, kSubShot = 0x20, kBomb = 0x40, kStart = 0x100;
constexpr uint32_t kConfirmKeys = kStart | kShot | kBomb;
constexpr uint32_t kTitleColour = 0xff000030, kSelectedColour = 0xff300020, kIdleColour = 0x90000000;

uint32_t pressedKeys() { return singleton<CInput>::get()->getControler()->pressed; }

void playEffect(SoundEffectId id) {
    if (singleton<CSoundEffectTable>::exists()) singleton<CSoundEffectTable>::get()->play(id);
}

void slideMusic(long volume, uint32_t milliseconds) {
    if (singleton<CSound>::exists()) singleton<CSound>::get()->setBgmVolume(volume, milliseconds);
}

// A soft-edged black band across the middle of the play field.
void drawBand(uint32_t alpha) {
    CDG* dg = singleton<CDG>::get();
    dg->setTexture(static_cast<host::Texture*>(nullptr));
    dg->setFVF(kScreenVertexFVF);
    // The colours carry alpha over black: 0 at y 0, full between 192 and 288, 0 again at 480.
    // Callers pass at most 150; a value above 255 would not survive the shift.
    const uint32_t a = alpha << 24;
    const ScreenVertex band[8] = {
        {20, 0, 0, 1, 0, 0, 0},   {410, 0, 0, 1, 0, 0, 0},   {20, 192, 0, 1, a, 0, 0}, {410, 192, 0, 1, a, 0, 0},
        {20, 288, 0, 1, a, 0, 0}, {410, 288, 0, 1, a, 0, 0}, {20, 480, 0, 1, 0, 0, 0}, {410, 480, 0, 1, 0, 0, 0},
    };
    dg->device->drawPrimitiveUP(host::Primitive::TriangleStrip, 6, band, sizeof(ScreenVertex));
}

CViewText* font(float cellHeight) {
    CViewText* text = singleton<CViewText>::get();
    // A character advances 15 - 3 = 12 pixels, so "Pause" is centred on the band's middle, x 215,
    // by starting at 215 - 5 * 12 / 2 = 185.
    text->cellWidth = 15.0f;
    text->cellHeight = cellHeight;
    text->spacing = -3.0f;
    return text;
}

void printItem(CViewText* text, const char* line, float x, float y, bool selected) {
    text->setColor(selected ? kSelectedColour : kIdleColour);
    text->print(line, x, y);
}

// Up or down flips a two-line cursor, at most once every 15 frames. True when it consumed the frame.
bool moveCursor(uint32_t pressed, uint32_t& repeat, uint32_t& cursor) {
    if (!(pressed & (kUp | kDown))) return false;
    if (repeat == 0) {
        playEffect(SoundEffectId::Select);
        repeat = 15;
        cursor ^= 1u;
    }
    // A direction reported during the wait also returns true, so it holds back the confirm keys in
    // that frame.
    return true;
}
} // namespace

PauseMenu::PauseMenu() { slideMusic(-800, 500); }

PauseMenu::~PauseMenu() { slideMusic(0, 300); }

uint32_t PauseMenu::update() {
    const uint32_t pressed = pressedKeys();
    ++frame;
    if (repeat > 0) --repeat;
    if (!moveCursor(pressed, repeat, cursor)) {
        // Start confirms at once. The shot needs more than 30 frames and an earlier frame without
        // a confirm key, so a shot carried over from play cannot choose.
        if ((pressed & kStart) || ((pressed & kShot) && frame > 30 && armed)) {
            if (cursor == 0) {
                playEffect(SoundEffectId::Cancel);
                return kFirst;
            }
            playEffect(SoundEffectId::Define);
            return kSecond;
        }
        if (pressed & kBomb) {
            playEffect(SoundEffectId::Cancel);
            return kFirst;
        }
        // A frame without a direction drops the wait, so the opening 25 holds back only a
        // direction reported without a break since the prompt opened.
        repeat = 0;
    }
    if (!(pressed & kConfirmKeys)) armed = 1;
    return kOpen;
}

void PauseMenu::draw() {
    drawBand(5 * std::min<uint32_t>(frame, 30));
    CViewText* text = font(static_cast<float>(std::min<uint32_t>(frame, 20)));
    text->setColor(kTitleColour);
    text->print("Pause", 185, 190);
    printItem(text, "Continue", 165, 230, cursor == 0);
    printItem(text, "Retire", 179, 260, cursor == 1);
}

ContinuePrompt::ContinuePrompt(uint16_t left) : continues(left) { slideMusic(-9600, 500); }

ContinuePrompt::~ContinuePrompt() { slideMusic(0, 300); }

uint32_t ContinuePrompt::update() {
    const uint32_t pressed = pressedKeys();
    ++frame;
    if (repeat > 0) --repeat;
    if (!moveCursor(pressed, repeat, cursor)) {
        // Here armed holds back Start and bomb as well as the shot, and bomb takes the line under
        // the cursor instead of cancelling as in the pause menu.
        if ((pressed & kConfirmKeys) && armed) {
            playEffect(SoundEffectId::Define);
            return cursor == 0 ? kFirst : kSecond;
        }
        repeat = 0;
    }
    if (!(pressed & kConfirmKeys)) armed = 1;
    return kOpen;
}

void ContinuePrompt::draw() {
    drawBand(5 * std::min<uint32_t>(frame, 30));
    CViewText* text = font(static_cast<float>(std::min<uint32_t>(frame, 20)));
    text->setColor(kTitleColour);
    text->print("Retire?", 173, 190);
    char line[32];
    std::snprintf(line, sizeof line, "Continue  Rest %d", continues);
    printItem(text, line, 119, 230, cursor == 0);
    printItem(text, "Give Up", 173, 260, cursor == 1);
}

GameOverPrompt::GameOverPrompt() {
    if (singleton<CSound>::exists()) singleton<CSound>::get()->setBgmVolume(0);
    music = new CBgm(L"./bgm/bgm003.wav", nullptr);
    music->setNoRepeat();
    music->play();
}

GameOverPrompt::~GameOverPrompt() {
    music->stop();
    delete music;
}

uint32_t GameOverPrompt::update() {
    ++frame;
    // There is no armed flag here: one of the four keys closes the notice even on its first frame.
    return (pressedKeys() & (kStart | kShot | kSubShot | kBomb)) ? kSecond : kOpen;
}

void GameOverPrompt::draw() {
    drawBand(150);
    CViewText* text = font(20.0f);
    // Eight per frame reaches 248 at frame 31; 8 * 32 = 256 would overflow the alpha byte, hence
    // 255 from there.
    const uint32_t alpha = frame >= 32 ? 255u : 8 * frame;
    text->setColor(alpha << 24 | 0x000030u);
    text->print("Game Over", 161, 230);
}
