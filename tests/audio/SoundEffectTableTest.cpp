// The sound-effect table: its 27 entries and the request / update protocol with repeat intervals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "WavFixture.h"
#include "core/Exception.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/audio/MixerAudio.h"
#include "platform/SoundEffectTable.h"
#include "support/TestSupport.h"

namespace {
host::HeadlessAudio& card() { return dynamic_cast<host::HeadlessAudio&>(host::audio()); }

// Counts the starts of one entry, frame by frame.
struct Starts {
    std::vector<int> frames;
    std::vector<bool> paths;
    int stops = 0;
};
// Notes calls instead of making sound. It borrows both pointers, which must outlive the table,
// whose destructor calls stop. The frame counter is read through now at each start, so one object
// can follow a whole run.
class CountingEffect : public CSoundEffect {
public:
    CountingEffect(Starts* s, const int* frame) : CSoundEffect(L"./snd/none.wav"), starts(s), now(frame) {}
    void play(bool onPath2) override {
        starts->frames.push_back(*now);
        starts->paths.push_back(onPath2);
    }
    void stop() override { ++starts->stops; }
    Starts* starts;
    const int* now;
};

class SoundEffectTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        singleton<CSound>::replace(new CSound());
        table = std::make_unique<CSoundEffectTable>();
    }
    void TearDown() override {
        // Deleted by hand, before the sound service is released. Left to the fixture's own end it
        // would come too late: members are destroyed in reverse order, so starts would be gone
        // when the table's destructor calls stop on the counting effects.
        table.reset();
        singleton<CSound>::release();
    }
    // Swaps in a counting effect but leaves the entry's interval, countdown and request alone. All
    // watched entries write to the one starts, so watching two ids mixes their figures.
    Starts& watch(SoundEffectId id) {
        table->entries[uint32_t(id)].effect = smart_ptr<CSoundEffect>(new CountingEffect(&starts, &frame));
        return starts;
    }
    // Runs frames 0..count-1, requesting in the frames `requestIn` says yes to.
    template <class F>
    void run(SoundEffectId id, int count, F requestIn) {
        // frame is the fixture's member, which the counting effects read, so it must not become a
        // local. The request precedes the update of its frame, and update also runs in frames
        // without a request, since those can clear a countdown.
        for (frame = 0; frame < count; ++frame) {
            if (requestIn(frame)) table->play(id);
            table->update();
        }
    }
    std::unique_ptr<CSoundEffectTable> table;
    Starts starts;
    int frame = 0;
};
} // namespace

TEST(SoundEffectTableEntries, FilesAndIntervalsInIdOrder) {
    struct Case {
        SoundEffectId id;
        const wchar_t* file;
        uint32_t interval;
    } cases[] = {
        {SoundEffectId::Shot, L"./snd/shot.wav", 0},          {SoundEffectId::Defeat, L"./snd/defeat.wav", 0},
        {SoundEffectId::Laser, L"./snd/laser.wav", 0},        {SoundEffectId::FireShot, L"./snd/fshot.wav", 0},
        {SoundEffectId::Fire, L"./snd/fire.wav", 0},          {SoundEffectId::Wind, L"./snd/wind.wav", 0},
        {SoundEffectId::Lightning, L"./snd/lightning.wav", 30}, {SoundEffectId::BombFire, L"./snd/bombf.wav", 0},
        {SoundEffectId::BombWind, L"./snd/bombw.wav", 0},     {SoundEffectId::BombLightning, L"./snd/bombl.wav", 0},
        {SoundEffectId::Boo, L"./snd/boo.wav", 5},            {SoundEffectId::Graze, L"./snd/graze.wav", 3},
        {SoundEffectId::EnemyShot0, L"./snd/shote0.wav", 3},  {SoundEffectId::EnemyShot1, L"./snd/shote1.wav", 5},
        {SoundEffectId::EnemyShot2, L"./snd/shote2.wav", 5},  {SoundEffectId::Effect0, L"./snd/effect0.wav", 5},
        {SoundEffectId::Item0, L"./snd/item0.wav", 3},        {SoundEffectId::Down, L"./snd/down.wav", 0},
        {SoundEffectId::WeaponSwap, L"./snd/wpnswp.wav", 0},  {SoundEffectId::Select, L"./snd/select.wav", 0},
        {SoundEffectId::Select3, L"./snd/select3.wav", 0},    {SoundEffectId::Define, L"./snd/define.wav", 0},
        {SoundEffectId::Define4, L"./snd/define4.wav", 0},    {SoundEffectId::Define6, L"./snd/define6.wav", 0},
        {SoundEffectId::Charge, L"./snd/charge.wav", 0},      {SoundEffectId::OneUp, L"./snd/1up.wav", 0},
        {SoundEffectId::Cancel, L"./snd/cancel.wav", 0},
    };
    // The loops below index cases by id up to soundEffectCount, so a difference in size has to end
    // the test here before they read past the array.
    ASSERT_EQ(std::size(cases), soundEffectCount);
    for (uint32_t i = 0; i < soundEffectCount; ++i) {
        EXPECT_EQ(uint32_t(cases[i].id), i);
        EXPECT_STREQ(CSoundEffectTable::fileName(i), cases[i].file) << i;
        EXPECT_EQ(CSoundEffectTable::repeatInterval(i), cases[i].interval) << i;
    }

    // Built in a directory without ./snd: every effect is logged missing but keeps its entry.
    std::filesystem::remove("log.txt");
    singleton<CSound>::replace(new CSound());
    {
        CSoundEffectTable table;
        ASSERT_EQ(table.entries.size(), soundEffectCount);
        for (uint32_t i = 0; i < soundEffectCount; ++i) {
            const SoundEffectEntry& e = table.entry(i);
            EXPECT_FALSE(e.effect->isLoaded()) << i;
            EXPECT_EQ(e.interval, cases[i].interval) << i;
            EXPECT_FALSE(e.requested || e.onPath2 || e.countdown) << i;
        }
        EXPECT_FALSE(table.forcePath2);
        std::string log = testsupport::readFile("log.txt");
        EXPECT_NE(log.find("./snd/shot.wavが見つかりません\r\n"), std::string::npos);
        EXPECT_NE(log.find("./snd/cancel.wavが見つかりません\r\n"), std::string::npos);
        table.play(SoundEffectId::Graze);
        table.update();  // silent, and no harm
    }
    singleton<CSound>::release();
}

TEST_F(SoundEffectTableTest, RequestedEveryFramePlaysOncePerIntervalPlusOne) {
    // An interval of 3 holds back the three frames after a start: Graze starts in frame 0, waits
    // in 1, 2 and 3, and starts again in 4. Lightning, with 30, needs the longer run below to show
    // its starts in 31 and 62.
    struct Case {
        SoundEffectId id;
        std::vector<int> expected;
    } cases[] = {
        {SoundEffectId::Shot, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {SoundEffectId::Graze, {0, 4, 8}},
        {SoundEffectId::Boo, {0, 6}},
        {SoundEffectId::Lightning, {0}},
    };
    for (const Case& c : cases) {
        // A new table clears the countdown but also drops the counting effect, so watch must
        // follow. starts is emptied after the old table is gone, because its destructor adds to
        // stops.
        table = std::make_unique<CSoundEffectTable>();
        starts = {};
        watch(c.id);
        run(c.id, 10, [](int) { return true; });
        EXPECT_EQ(starts.frames, c.expected) << uint32_t(c.id);
    }
    table = std::make_unique<CSoundEffectTable>();
    starts = {};
    watch(SoundEffectId::Lightning);
    run(SoundEffectId::Lightning, 70, [](int) { return true; });
    EXPECT_EQ(starts.frames, (std::vector<int>{0, 31, 62}));
}

TEST_F(SoundEffectTableTest, PendingRequestsAndQuietFrames) {
    // A request in frame 1 stays pending through 2 and 3 and starts in 4. Without it, frame 1 is
    // quiet and drops the countdown, so a request in 2 starts at once. After a start in 5, the
    // request in 6 waits until 9.
    struct Case {
        const char* name;
        std::vector<int> requests;
        std::vector<int> expected;
    } cases[] = {
        // Graze, interval 3.
        {"a request in the countdown waits for it, unrenewed", {0, 1}, {0, 4}},
        {"a quiet frame clears the countdown", {0, 2}, {0, 2}},
        {"a request right after a play waits out the interval", {0, 5, 6}, {0, 5, 9}},
        {"two in the countdown are one", {0, 1, 2}, {0, 4}},
    };
    for (const Case& c : cases) {
        starts = {};
        watch(SoundEffectId::Graze);
        // One table serves all the cases, so a countdown or request left by the case before is
        // cleared by hand.
        table->entries[uint32_t(SoundEffectId::Graze)].countdown = 0;
        table->entries[uint32_t(SoundEffectId::Graze)].requested = false;
        run(SoundEffectId::Graze, 12, [&](int f) { return std::find(c.requests.begin(), c.requests.end(), f) != c.requests.end(); });
        EXPECT_EQ(starts.frames, c.expected) << c.name;
    }
}

TEST_F(SoundEffectTableTest, SeveralRequestsInOneFrameAreOne) {
    watch(SoundEffectId::Defeat);
    for (int i = 0; i < 5; ++i) table->play(SoundEffectId::Defeat);
    table->update();
    // Defeat has interval 0, so a request that outlived the first update would start at once in
    // this one.
    table->update();
    EXPECT_EQ(starts.frames.size(), 1u);
}

TEST_F(SoundEffectTableTest, PathOfTheRequest) {
    watch(SoundEffectId::Item0);
    table->play(uint32_t(SoundEffectId::Item0), true);
    table->update();
    table->forcePath2 = true;
    table->play(SoundEffectId::Item0);
    // Item0 has interval 3 and has just started, so the new request waits through three updates
    // and starts in the fourth.
    for (int i = 0; i < 4; ++i) table->update();
    table->forcePath2 = false;
    table->play(SoundEffectId::Item0);
    for (int i = 0; i < 4; ++i) table->update();
    EXPECT_EQ(starts.paths, (std::vector<bool>{true, true, false}));
}

TEST_F(SoundEffectTableTest, IdsOutsideTheTableAreIgnored) {
    // 27 is the first id past the end; 0xFFFFFFFF, read as a signed -1, would slip through a check
    // against the upper bound alone.
    for (uint32_t id : {27u, 100u, 0xFFFFFFFFu}) table->play(id, false);
    for (const SoundEffectEntry& e : table->entries) EXPECT_FALSE(e.requested);
}

TEST_F(SoundEffectTableTest, StopAllStopsEveryEffectAndTheDestructorToo) {
    for (uint32_t i = 0; i < soundEffectCount; ++i)
        table->entries[i].effect = smart_ptr<CSoundEffect>(new CountingEffect(&starts, &frame));
    table->stopAll();
    EXPECT_EQ(starts.stops, 27);
    // Deleting the table stops all 27 again, even right after stopAll.
    table.reset();
    EXPECT_EQ(starts.stops, 54);
}

TEST_F(SoundEffectTableTest, AnEntryWithoutItsEffectIsTheNullPointerError) {
    table->entries[3].effect = smart_ptr<CSoundEffect>();
    table->update();  // not requested: never touched
    table->play(3, false);
    try {
        table->update();
        FAIL() << "no error";
    } catch (const VKT::CException& e) {
        EXPECT_EQ(e.getMessage(), "error@smart_ptr  Nullポインタから取得しようとした");
    }
    // stopAll reaches entries that were not requested, so it meets the empty one. TearDown deletes
    // the table in this state, and an exception leaving its destructor would end the program, as
    // destructors are noexcept by default.
    EXPECT_THROW(table->stopAll(), VKT::CException);
}

TEST_F(SoundEffectTableTest, RealEffectsReachTheirBus) {
    std::filesystem::create_directories("snd");
    testsupport::writeFile("snd/graze.wav", wavfixture::wav16(1, 44100, std::vector<int16_t>(100, 1000)));
    // Built again because the files are loaded during construction, and the fixture's table was
    // made before this graze.wav was written.
    table = std::make_unique<CSoundEffectTable>();
    table->play(SoundEffectId::Graze);
    table->update();
    EXPECT_EQ(card().status().voices[0], 1u);
    table->forcePath2 = true;
    // The interval holds back three requests and the fourth starts, so the second bus has exactly
    // one voice. Nothing pulls the audio here, so the voices do not run out by themselves.
    for (int i = 0; i < 4; ++i) {
        table->play(SoundEffectId::Graze);
        table->update();
    }
    EXPECT_EQ(card().status().voices[1], 1u);
    table.reset();  // stops them
    EXPECT_EQ(card().status().voices[0] + card().status().voices[1], 0u);
    // The entries test expects no ./snd in its working directory; a graze.wav left there would
    // count as loaded.
    std::filesystem::remove_all("snd");
}
