/*
 * Lists the pieces on a slanted menu and plays the one under the cursor. The constructor fills the
 * track table; update turns the repeated directions into cursor moves, starts a piece or returns
 * to the calling scene; draw places the bar and titles from the same cursor and table. At most one
 * CBgm is held at a time, and both a new choice and the destructor go through stopMusic, so no
 * piece outlives the screen.
 */
#include "screens/MusicRoomScene.h"

#include <cwchar>

#include "core/Singleton.h"
#include "platform/DG.h"
#include "platform/GlyphText.h"
#include "platform/ViewText.h"
#include "scene/SceneManager.h"
#include "screens/MenuInput.h"

namespace {
// A null path becomes an empty one, and a longer path is cut to 259 characters. wcsncpy writes no
// terminator when it fills its limit, so the last element is set by hand.
void copyPath(wchar_t (&out)[MusicTrack::kPathSize], const wchar_t* in) {
    std::wcsncpy(out, in ? in : L"", MusicTrack::kPathSize - 1);
    out[MusicTrack::kPathSize - 1] = L'\0';
}

void drawStrip(CDG* dg, float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
    const ScreenVertex quad[4] = {
        {x0, y0, 0.0f, 1.0f, top, 0.0f, 0.0f},
        {x1, y0, 0.0f, 1.0f, top, 1.0f, 0.0f},
        {x0, y1, 0.0f, 1.0f, bottom, 0.0f, 1.0f},
        {x1, y1, 0.0f, 1.0f, bottom, 1.0f, 1.0f},
    };
    dg->device->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, quad, sizeof(ScreenVertex));
}
} // namespace

MusicTrack::MusicTrack(const wchar_t* intro, const wchar_t* loop, const char* title) : trackTitle(title) {
    copyPath(introPath, intro);
    copyPath(loopPath, loop);
}

MusicRoomScene::MusicRoomScene() {
    // The order here is the order on screen. The number of entries must stay equal to kTrackCount,
    // because the cursor wraps by that constant and play indexes the table without a check.
    tracks.emplace_back(L"./bgm/bgm000.wav", L"./bgm/bgm001.wav", "タイトル");
    tracks.emplace_back(L"./bgm/bgm002.wav", L"", "まったり");
    tracks.emplace_back(L"./bgm/bgm010.wav", L"./bgm/bgm011.wav", "出発は晴れの日");
    tracks.emplace_back(L"./bgm/bgm020.wav", L"./bgm/bgm021.wav", "風のようにさわやかに");
    tracks.emplace_back(L"./bgm/bgm030.wav", L"./bgm/bgm031.wav", "さざめく水面");
    tracks.emplace_back(L"./bgm/bgm040.wav", L"./bgm/bgm041.wav", "幽暗の深緑");
    tracks.emplace_back(L"./bgm/bgm050.wav", L"./bgm/bgm051.wav", "ヴィシェット山に向かう");
    tracks.emplace_back(L"./bgm/bgm060.wav", L"./bgm/bgm061.wav", "危機の予感");
    tracks.emplace_back(L"./bgm/bgm110.wav", L"", "危機一髪");
    tracks.emplace_back(L"./bgm/bgm140.wav", L"./bgm/bgm141.wav", "日本バトル");
    tracks.emplace_back(L"./bgm/bgm150.wav", L"", "キチとの遭遇");
    tracks.emplace_back(L"./bgm/bgm160.wav", L"", "最後の決戦");
    tracks.emplace_back(L"./bgm/bgm003.wav", L"", "ゲームオーバー");
    tracks.emplace_back(L"./bgm/bgm004.wav", L"", "ささやかなご褒美");
    background = smart_ptr<CTexture>(new CTexture("./img/t07.tex", 1, 1, 1, 0, 0, 0), true);
}

MusicRoomScene::~MusicRoomScene() { stopMusic(); }

void MusicRoomScene::update() {
    uint32_t word = menuinput::frameWord();
    menuinput::repeat(word, InputBits::Up, repeatUp, 8);
    menuinput::repeat(word, InputBits::Down, repeatDown, 8);
    menuinput::repeat(word, InputBits::Left, repeatLeft, 20);
    menuinput::repeat(word, InputBits::Right, repeatRight, 20);

    if (word & InputBits::Up) --trackCursor;
    if (word & InputBits::Down) ++trackCursor;
    // Left and Right move within a pair of an even track and the odd one after it: Left takes 5 to
    // 4 but leaves 4 alone, and Right does the reverse.
    if ((word & InputBits::Left) && (trackCursor & 1)) --trackCursor;
    if ((word & InputBits::Right) && !(trackCursor & 1)) ++trackCursor;
    // Wrapping comes after all moves, so that the cursor is back in range before play and draw use
    // it.
    if (trackCursor < 0) trackCursor = kTrackCount - 1;
    if (trackCursor >= kTrackCount) trackCursor = 0;

    if (word & (InputBits::Shot | InputBits::Start)) play();
    if ((word & (InputBits::SubShot | InputBits::Bomb)) || menuinput::escapeDown()) getSceneManager()->returnScene();
}

// Stopping first means that choosing the piece already playing starts it again from the beginning.
void MusicRoomScene::play() {
    stopMusic();
    const MusicTrack& track = tracks[static_cast<size_t>(trackCursor)];
    // A piece without a loop file passes null, not an empty path.
    bgm = std::make_unique<CBgm>(track.introPath, track.loopPath[0] != L'\0' ? track.loopPath : nullptr);
    bgm->play();
}

void MusicRoomScene::stopMusic() {
    // With nothing playing this does nothing, so callers need not check.
    if (!bgm) return;
    bgm->stop();
    bgm.reset();
}

void MusicRoomScene::draw() {
    CDG* dg = singleton<CDG>::get();
    // The title leaves depth off; set it here too, so the text is never hidden behind the backdrop's depth.
    dg->device->setRenderState(host::rs::ZEnable, 0);
    dg->device->setRenderState(host::rs::ZWriteEnable, 0);
    dg->setFVF(host::fvf::Screen);
    dg->setTexture(background);
    drawStrip(dg, 160, 0, 640, 480, 0xFF000000, 0xFF000000);

    // Without a texture the bar is drawn in its plain vertex colours.
    dg->setTexture(static_cast<host::Texture*>(nullptr));
    const float c = static_cast<float>(trackCursor);
    // Shifts 2.5 pixels right and 23 down per track, the same slope as the titles: for track 4 the
    // bar starts at 55, 182 and the title at 65, 182. Change both together.
    drawStrip(dg, 2.5f * c + 45, 23 * c + 90, 2.5f * c + 285, 23 * c + 110, 0x3070E0E0, 0x6070E0E0);

    CGlyphText* glyphs = singleton<CGlyphText>::get();
    glyphs->setColor(0xFFFFFFFF, 0xFFD070D0);
    for (int32_t i = 0; i < static_cast<int32_t>(tracks.size()); ++i)
        glyphs->drawString(tracks[static_cast<size_t>(i)].trackTitle, static_cast<int>(55 + 2.5 * i), 90 + 23 * i);
    glyphs->setColor(0xFFFFF0FF, 0xFFD0D070);
    glyphs->drawString("Shot：選択中の曲を再生します。", 200, 426);
    glyphs->drawString("Sub or Esc：タイトル画面に戻ります。", 178, 448);

    CViewText* text = singleton<CViewText>::get();
    text->setColor(0xFF400030);
    text->cellWidth = 22;
    text->cellHeight = 34;
    text->spacing = -3;
    text->print("Music Room", 48, 32);
}
