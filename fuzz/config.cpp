// ./config.dat as anything: loading, reading the bindings against live devices and saving them again
// must neither crash nor read outside the snapshots, and a save must read back as what was loaded.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "host/Host.h"
#include "host/Input.h"
#include "platform/Input.h"

// The host's font lookup keeps fontconfig's parsed configuration for the whole run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CInput* input = [] {
        host::install(host::Mode::Headless);
        auto& in = static_cast<host::HeadlessInput&>(host::input());
        in.sticks = {{"pad", "maker", 2}, {"pad", "maker", 2}};
        in.stickStates.assign(2, host::JoystickState{});
        return new CInput();
    }();
    auto& in = static_cast<host::HeadlessInput&>(host::input());
    // Everything down, so every binding is looked up.
    in.keys.fill(0x80);
    for (host::JoystickState& s : in.stickStates) {
        s.buttons.fill(0x80);
        s.x = 1000;
        s.y = -1000;
    }
    if (std::FILE* f = std::fopen(CControler::fileName, "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CControler& c = *input->getControler();
    c.load();
    input->poll();
    c.update();
    if (c.held & ~0x1FFu) __builtin_trap();
    InputCode loaded[VK_COUNT];
    std::memcpy(loaded, c.bindings, sizeof loaded);
    c.save();
    c.setKey(0, InputCode{1, 1});
    c.load();
    if (std::memcmp(loaded, c.bindings, sizeof loaded) != 0) __builtin_trap();
    return 0;
}
