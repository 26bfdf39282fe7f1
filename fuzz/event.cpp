// A dialogue event file ./dat/ev01.ev as anything: loading and paging it to its end never crashes or
// hangs; a failure is the event player's script error.
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "core/Exception.h"
#include "core/Log.h"
#include "stage/event/EventPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        logfile::setPath("/dev/null");
        std::filesystem::create_directories("dat");
        return true;
    }();
    (void)ready;
    if (FILE* f = std::fopen("dat/ev01.ev", "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    EventPlayer player;
    try {
        player.load(1);
    } catch (const VKT::CExceptionCode&) {
        return 0;
    }
    // Every page, then the slide-out: a page per press, so the lines bound the presses.
    const uint32_t none = 0, shot = 0x10;
    for (size_t i = 0; i < player.lines.size() + 2 && player.state == EventPlayer::kRunning; ++i) {
        player.update(&none);
        player.update(&shot);
    }
    for (int i = 0; i < 61; ++i) player.update(&none);
    if (player.state != EventPlayer::kIdle) __builtin_trap();
    return 0;
}
