// The game's 27 sound effects and when each starts: game code requests an effect by its id any number
// of times a frame; once a frame (after the top scene's update) update() starts the requested ones,
// each no more often than its minimum repeat interval allows.
#pragma once
#include <cstdint>
#include <vector>

#include "core/SmartPtr.h"
#include "platform/Sound.h"

enum class SoundEffectId : uint32_t {
    Shot = 0,        // ./snd/shot.wav
    Defeat = 1,      // defeat.wav
    Laser = 2,       // laser.wav
    FireShot = 3,    // fshot.wav
    Fire = 4,        // fire.wav
    Wind = 5,        // wind.wav
    Lightning = 6,   // lightning.wav
    BombFire = 7,    // bombf.wav
    BombWind = 8,    // bombw.wav
    BombLightning = 9,  // bombl.wav
    Boo = 10,        // boo.wav: refused
    Graze = 11,      // graze.wav
    EnemyShot0 = 12, // shote0.wav
    EnemyShot1 = 13, // shote1.wav
    EnemyShot2 = 14, // shote2.wav
    Effect0 = 15,    // effect0.wav
    Item0 = 16,      // item0.wav
    Down = 17,       // down.wav
    WeaponSwap = 18, // wpnswp.wav
    Select = 19,     // select.wav: an in-play prompt
    Select3 = 20,    // select3.wav: a menu cursor moves
    Define = 21,     // define.wav: an in-play prompt
    Define4 = 22,    // define4.wav: a game starts
    Define6 = 23,    // define6.wav: confirm
    Charge = 24,     // charge.wav
    OneUp = 25,      // 1up.wav
    Cancel = 26,     // cancel.wav: back out
};

constexpr uint32_t soundEffectCount = 27;

struct SoundEffectEntry {
    smart_ptr<CSoundEffect> effect;
    bool requested = false;
    uint32_t interval = 0;   // minimum repeat interval in frames
    uint32_t countdown = 0;  // frames still to wait before a pending request may play
    bool onPath2 = false;    // path of the pending request
};

class CSoundEffectTable {
public:
    // The file and the minimum repeat interval of an effect.
    static const wchar_t* fileName(uint32_t id);
    static uint32_t repeatInterval(uint32_t id);

    // Loads the 27 effects in id order (needs the CSound singleton).
    CSoundEffectTable();
    // stopAll, then releases the entries.
    virtual ~CSoundEffectTable();

    // A request costs one store; several in one frame are one. Ids outside 0..26 are ignored.
    void play(uint32_t id, bool onPath2);
    void play(SoundEffectId id, bool onPath2 = false) { play(static_cast<uint32_t>(id), onPath2); }
    // Once a frame: starts the pending requests whose countdown has run out.
    void update();
    void stopAll();

    const SoundEffectEntry& entry(uint32_t id) const { return entries.at(id); }

    std::vector<SoundEffectEntry> entries;
    // Every request goes to the second effect path (set while a stage 6 exists).
    bool forcePath2 = false;
};
