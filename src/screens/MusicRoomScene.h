// The music room: the game's 14 pieces by title, played from their beginning on SHOT; no fade, no
// sound effects.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SmartPtr.h"
#include "platform/Sound.h"
#include "platform/Texture.h"
#include "scene/Scene.h"

struct MusicTrack {
    static constexpr size_t kPathSize = 260;
    // An empty loop path makes a single-file piece that repeats on its own.
    MusicTrack(const wchar_t* intro, const wchar_t* loop, const char* title);

    wchar_t introPath[kPathSize];
    wchar_t loopPath[kPathSize];
    std::string trackTitle;
};

class MusicRoomScene : public Scene {
public:
    static constexpr int32_t kTrackCount = 14;

    MusicRoomScene();
    ~MusicRoomScene() override;
    void update() override;
    void draw() override;

    void play();
    void stopMusic();

    int32_t trackCursor = 0;
    uint32_t repeatDown = 0, repeatUp = 0, repeatLeft = 0, repeatRight = 0;
    std::unique_ptr<CBgm> bgm;
    std::vector<MusicTrack> tracks;
    smart_ptr<CTexture> background;
};
