// ./dat/ed.dat as anything: reading it, stepping through every line it holds and drawing each one on the
// headless device never crashes, and the script always runs out into the staff roll.
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "HeadlessRecord.h"
#include "app/App.h"
#include "core/Log.h"
#include "host/Host.h"
#include "screens/EndingScene.h"
#include "screens/PlaySettings.h"

// Fontconfig keeps what it found for the glyph text's font to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        logfile::setPath("/dev/null");
        std::filesystem::create_directories("dat");
        host::install(host::Mode::Headless);
        createServices(AppArguments{});
        return true;
    }();
    (void)ready;
    fuzzing::startWithEmptyRecord();
    if (FILE* f = std::fopen("dat/ed.dat", "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // The last byte picks whether the continue blocks are shown.
    PlaySettings::noContinue = size > 0 && (data[size - 1] & 1) ? 1 : 0;
    EndingScene scene;
    for (int i = 0; i < 61 && scene.fade.isRunning(); ++i) scene.update();
    // Each text line takes one frame here: the counter is put at its limit before every update.
    const size_t lines = scene.lines.size();
    for (size_t step = 0; step <= lines && scene.current < lines; ++step) {
        scene.counter = 200;
        const size_t before = scene.current;
        scene.update();
        if (scene.current <= before || scene.current > lines) __builtin_trap();
        scene.draw();
    }
    if (scene.current != lines || scene.page != 0) __builtin_trap();
    scene.update();
    scene.draw();
    return 0;
}
