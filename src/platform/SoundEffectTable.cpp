/*
 * Loads a fixed list of effects and separates asking for one from starting it. play() only marks
 * an entry and notes its path; update() starts the marked entries and counts down the wait between
 * repeats. The id is the index into both the definitions and the entries, so the rows must stay in
 * the order of SoundEffectId.
 */
#include "platform/SoundEffectTable.h"

namespace {
struct Definition {
    const wchar_t* file;
    uint32_t interval;
};
// The array has a fixed size: a row left out would still compile and leave a null file name at the
// end.
const Definition definitions[soundEffectCount] = {
    {L"./snd/shot.wav", 0},     {L"./snd/defeat.wav", 0},  {L"./snd/laser.wav", 0},   {L"./snd/fshot.wav", 0},
    {L"./snd/fire.wav", 0},     {L"./snd/wind.wav", 0},    {L"./snd/lightning.wav", 30},
    {L"./snd/bombf.wav", 0},    {L"./snd/bombw.wav", 0},   {L"./snd/bombl.wav", 0},   {L"./snd/boo.wav", 5},
    {L"./snd/graze.wav", 3},    {L"./snd/shote0.wav", 3},  {L"./snd/shote1.wav", 5},  {L"./snd/shote2.wav", 5},
    {L"./snd/effect0.wav", 5},  {L"./snd/item0.wav", 3},   {L"./snd/down.wav", 0},    {L"./snd/wpnswp.wav", 0},
    {L"./snd/select.wav", 0},   {L"./snd/select3.wav", 0}, {L"./snd/define.wav", 0},  {L"./snd/define4.wav", 0},
    {L"./snd/define6.wav", 0},  {L"./snd/charge.wav", 0},  {L"./snd/1up.wav", 0},     {L"./snd/cancel.wav", 0},
};
} // namespace

const wchar_t* CSoundEffectTable::fileName(uint32_t id) { return id < soundEffectCount ? definitions[id].file : nullptr; }
uint32_t CSoundEffectTable::repeatInterval(uint32_t id) { return id < soundEffectCount ? definitions[id].interval : 0; }

CSoundEffectTable::CSoundEffectTable() {
    entries.reserve(soundEffectCount);
    for (const Definition& d : definitions) {
        SoundEffectEntry e;
        e.effect = smart_ptr<CSoundEffect>(new CSoundEffect(d.file));
        e.interval = d.interval;
        entries.push_back(e);
    }
}

CSoundEffectTable::~CSoundEffectTable() {
    try {
        stopAll();
    } catch (...) {
        // A destructor must not throw; an entry without its effect has nothing to stop.
    }
}

void CSoundEffectTable::play(uint32_t id, bool onPath2) {
    // An id from nowhere would write past the table.
    if (id >= entries.size()) return;
    SoundEffectEntry& e = entries[id];
    e.requested = true;
    // The last request before the start decides the path, even while an earlier one is still
    // waiting.
    e.onPath2 = onPath2 || forcePath2;
}

void CSoundEffectTable::update() {
    for (SoundEffectEntry& e : entries) {
        // A frame without a request clears the wait, so the next request starts at once.
        if (!e.requested) {
            e.countdown = 0;
        } else if (e.countdown > 0) {
            // The request stays pending while it waits. With interval 3 and a request in every
            // frame, the effect starts in frames 0, 4 and 8.
            --e.countdown;
        } else {
            e.requested = false;
            e.effect->play(e.onPath2);
            e.countdown = e.interval;
        }
    }
}

void CSoundEffectTable::stopAll() {
    for (SoundEffectEntry& e : entries) e.effect->stop();
}
