// .tex files as anything, in both texture formats, on the headless device: every load ends with a
// whole texture of the header's size or none, without reading past the file.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/Log.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "host/Window.h"
#include "host/headless/HeadlessGpu.h"
#include "platform/DG.h"
#include "platform/Texture.h"

// The host's font lookup keeps fontconfig's parsed configuration for the whole run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {
CDG* device() {
    static CDG* dg = [] {
        logfile::setPath("/dev/null");
        host::install(host::Mode::Headless);
        host::window().create(host::WindowDesc{"fuzz", 640, 480, false});
        DeviceSettings s;
        s.fullscreen = 0;
        singleton<CDG>::replace(new CDG(s));
        return singleton<CDG>::get();
    }();
    return dg;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDG* dg = device();
    const char* path = "fuzz-picture.tex";
    if (std::FILE* f = std::fopen(path, "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    for (uint32_t format : {host::format::A8R8G8B8, host::format::A4R4G4B4}) {
        dg->textureFormat = format;
        CTexture t(path, 1, 1, 1, 0, 0, 0);
        if (!t.texture) continue;
        uint32_t w = 0, h = 0;
        if (size >= 8) {
            std::memcpy(&w, data, 4);
            std::memcpy(&h, data + 4, 4);
        }
        // A texture only from a file that holds all of its pixels.
        if (size < 8 || t.texture->width() != w || t.texture->height() != h || size < 8 + uint64_t(w) * h * 4)
            __builtin_trap();
        auto* tex = static_cast<host::HeadlessTexture*>(t.texture);
        if (format == host::format::A8R8G8B8 && std::memcmp(tex->pixels.data(), data + 8, size_t(w) * h * 4) != 0)
            __builtin_trap();
    }
    return 0;
}
