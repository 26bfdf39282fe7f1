/*
 * Plays stage 1 live with scripted keys, keeps a digest of the game state after each frame, then
 * feeds the recorded bytes to a replay scene and demands the same digest frame by frame. Both runs
 * go through frameWith(), and both scenes work on the shared TemporaryRecordData singleton, so the
 * live scene ends before the loaded records take its place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "records/RecordDatabase.h"
#include "screens/NormalGameScene.h"
#include "screens/PlaySettings.h"
#include "screens/ReplayScene.h"

namespace {
using playtest::Playground;

// What must come out the same when a recorded stage is watched again.
struct Digest {
    int32_t x, y;
    uint64_t score;
    uint32_t lives, bombs, gauge, rate, stageFrames;
    uint16_t enemies, bullets, shots, items;
    // Compares each member, so a field added here is checked as soon as digest() fills it.
    bool operator==(const Digest&) const = default;
};

TemporaryRecordData& records() { return *singleton<TemporaryRecordData>::get(); }

Digest digest(const GameScene& scene) {
    const Stage& s = *scene.stage;
    return Digest{s.player.x, s.player.y, scene.status.scoreCounter.score, scene.status.lives.count,
                  scene.status.bombStock.count, scene.status.magicGauge.value, scene.status.rate.rate, s.stageFrames,
                  s.enemies.count, s.bullets.count, s.myBullets.count, s.items.count};
}

// Keys a player might hold at frame i: weaving left and right with the shot held, the sub-shot in
// bursts, a bomb and a weapon swap now and then.
std::vector<uint8_t> keysAt(int i) {
    std::vector<uint8_t> keys{playtest::kShotKey};
    // Key 203 for frames 0 to 39, 205 for 40 to 79, then 203 again.
    keys.push_back((i / 40) % 2 ? 205 : 203);
    if ((i / 25) % 3 == 0) keys.push_back(playtest::kUpKey);
    if ((i / 60) % 4 == 1) keys.push_back(playtest::kSubShotKey);
    if (i % 300 == 150) keys.push_back(playtest::kBombKey);
    if (i % 200 == 99) keys.push_back(playtest::kSwapKey);
    return keys;
}

void press(Playground& play, const std::vector<uint8_t>& keys) {
    // Releasing first drops the previous frame's keys, so exactly the given set is held.
    play.engine->input().releaseAll();
    for (uint8_t k : keys) play.engine->input().press(k);
}

template <class S>
void frameWith(Playground& play, S& scene, const std::vector<uint8_t>& keys) {
    press(play, keys);
    CInput* input = singleton<CInput>::get();
    // The keys must be polled and passed to the controller before the scene updates, or the scene
    // would act on the previous frame's input.
    input->poll();
    input->getControler()->update();
    scene.update();
    singleton<CSoundEffectTable>::get()->update();
}
} // namespace

TEST(ReplayRoundTripTest, AStageRecordedLiveAndSavedPlaysBackTheSame) {
    Playground play("round-trip");
    constexpr int kFrames = 1500;
    std::vector<Digest> live;
    std::string file;
    {
        NormalGameScene scene;
        // This keyless frame takes the scene into kPlay; without it the loop condition would fail
        // at once. Its digest is not kept, and the replay scene gets a matching frame below.
        frameWith(play, scene, {});
        for (int i = 0; i < kFrames && scene.state == GameScene::kPlay; ++i) {
            frameWith(play, scene, keysAt(i));
            live.push_back(digest(scene));
        }
        file = records().getReplayData(1)->fileBytes();
    }
    ASSERT_GT(live.size(), 1000u) << "the scripted play stays alive long enough to mean something";
    EXPECT_GT(live.back().score, 0u);

    smart_ptr<ReplayData> loaded(new ReplayData(nullptr));
    ASSERT_TRUE(loaded->readFileBytes(file));
    PlaySettings::stage = 1;
    singleton<TemporaryRecordData>::replace(new TemporaryRecordData(loaded));
    ReplayScene scene;
    frameWith(play, scene, {});
    for (size_t i = 0; i < live.size(); ++i) {
        // Keys held on the live controller while watching steer nothing.
        frameWith(play, scene, {playtest::kShotKey, playtest::kUpKey});
        // The live run may have left kPlay on its last frame, so that frame is exempt from the
        // state check.
        if (i + 1 < live.size()) {
            ASSERT_EQ(scene.state, GameScene::kPlay) << "frame " << i;
        }
        ASSERT_TRUE(digest(scene) == live[i]) << "frame " << i << ": player " << scene.stage->player.x << ","
                                              << scene.stage->player.y << " against " << live[i].x << "," << live[i].y;
    }
}
