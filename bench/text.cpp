// Text and input costs per call on the headless device: a bitmap-font line and number, a glyph-text
// line (rendered, uploaded and drawn afresh each call, as every frame does), and one frame of input.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "core/Singleton.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "platform/GlyphText.h"
#include "platform/Input.h"
#include "platform/ViewText.h"
#include "Guarded.h"
#include "Services.h"
#include "WorkDirectory.h"

namespace {

// The font pictures from the game's data, linked into a fresh directory of its own, and the device,
// input and both fonts on the headless host.
struct TextServices {
    TextServices() : place("text") { place.linkGameData("img"); }
    void start() {
        if (!place.entered()) throw std::runtime_error("no directory of its own");
        services.createDevice();
        singleton<CInput>::replace(new CInput(nullptr));
        singleton<CViewText>::replace(new CViewText);
        singleton<CGlyphText>::replace(new CGlyphText);
    }
    // The recording device keeps every draw; forget them so memory stays flat.
    static void forget() { static_cast<host::HeadlessGpu&>(host::gpu()).clearRecord(); }
    bench::WorkDirectory place;
    bench::Services services;
};

void BM_ViewTextPrintLine(benchmark::State& state) {
    TextServices services;
    services.start();
    CViewText* text = singleton<CViewText>::get();
    for (auto _ : state) {
        text->print("Stage 1   \x87\x89\x8B-\x88\x8A\x8C-\x96\x97\x98 SCORE 0123456789", 10, 200);
        TextServices::forget();
    }
}
QS_BENCHMARK(BM_ViewTextPrintLine);

void BM_ViewTextPrintNumber(benchmark::State& state) {
    TextServices services;
    services.start();
    CViewText* text = singleton<CViewText>::get();
    int64_t score = 9876543210LL;
    for (auto _ : state) {
        text->printNumber(score++, 600, 20);
        TextServices::forget();
    }
}
QS_BENCHMARK(BM_ViewTextPrintNumber);

void BM_GlyphTextDrawLine(benchmark::State& state) {
    TextServices services;
    services.start();
    CGlyphText* text = singleton<CGlyphText>::get();
    for (auto _ : state) {
        text->drawString("上下：カーソル移動    左右：データテーブル切替", 128, 420);
        TextServices::forget();
    }
}
QS_BENCHMARK(BM_GlyphTextDrawLine);

void BM_InputFrame(benchmark::State& state) {
    TextServices services;
    services.start();
    CInput* input = singleton<CInput>::get();
    CControler* controler = input->getControler().get();
    for (auto _ : state) {
        input->poll();
        controler->update();
        benchmark::DoNotOptimize(controler->held);
    }
}
QS_BENCHMARK(BM_InputFrame);

} // namespace
