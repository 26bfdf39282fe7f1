// A frame of the story game on the recording device: the scene's update (input, recording, the
// stage) and its whole draw with the stage-start intro sheet and the title card over the stage.
#include <benchmark/benchmark.h>

#include "core/Singleton.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "platform/Input.h"
#include "platform/SoundEffectTable.h"
#include "scene/SceneManager.h"
#include "screens/NormalGameScene.h"
#include "stage/background/BackField.h"
#include "Guarded.h"
#include "Services.h"
#include "WorkDirectory.h"

namespace {

// The game's data, linked into a fresh directory of its own.
bool layOut(bench::WorkDirectory& place) {
    if (!place.entered()) return false;
    for (const char* sub : {"img", "snd", "bgm", "dat"}) place.linkGameData(sub);
    return true;
}

host::HeadlessGpu& recorder() { return static_cast<host::HeadlessGpu&>(host::gpu()); }

void StoryGameIntroFrame(benchmark::State& state) {
    bench::WorkDirectory place("play");
    if (!layOut(place)) {
        state.SkipWithError("no game directory");
        return;
    }
    bench::Services services;
    services.createAll();
    {
        SceneManager manager;
        NormalGameScene scene;
        CDG& dg = *singleton<CDG>::get();
        CInput* input = singleton<CInput>::get();
        for (auto _ : state) {
            input->poll();
            input->getControler()->update();
            scene.update();
            singleton<CSoundEffectTable>::get()->update();
            // Stay within the intro: the sheet and the card are what this frame adds to the stage.
            if (scene.frame >= 150) scene.frame = 0;
            if (dg.beginScene()) scene.draw();
            dg.endScene();
            recorder().clearRecord();
        }
    }
}
QS_BENCHMARK(StoryGameIntroFrame)->Unit(benchmark::kMicrosecond);

// The intro alone: ten matrix products and ten draws of one or two triangles.
void IntroSheet(benchmark::State& state) {
    bench::WorkDirectory place("play");
    if (!layOut(place)) {
        state.SkipWithError("no game directory");
        return;
    }
    bench::Services services;
    services.createAll();
    {
        BackField field;
        for (auto _ : state) {
            if (field.frame >= 199) field.reset();
            field.update();
            field.draw();
            recorder().clearRecord();
        }
    }
}
QS_BENCHMARK(IntroSheet)->Unit(benchmark::kMicrosecond);
} // namespace
