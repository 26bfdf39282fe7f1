// Every test program runs in a fresh directory of its own (the game reads and writes ./log.txt,
// ./config.dat, ./record/ ...), on the headless host.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "host/Host.h"
#include "support/TestSupport.h"

namespace {
std::filesystem::path& runDirectory() {
    static std::filesystem::path dir;
    return dir;
}

} // namespace

namespace testsupport {
const std::filesystem::path& runDir() { return runDirectory(); }

std::filesystem::path freshDir(const std::string& name) {
    std::filesystem::path dir = runDirectory() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
} // namespace testsupport

// Leaks inside system libraries the tests drive (GL drivers, fontconfig, SDL's platform code) are
// not ours to report; read by LeakSanitizer in the sanitizer build.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libSDL2\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libX11\n"
           "leak:libasound\n";
}

int main(int argc, char** argv) {
    // No display and no sound card in a test: SDL's offscreen video and dummy audio, unless told otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    char pattern[] = "/tmp/quillstar-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return 2;
    runDirectory() = dir;
    if (chdir(dir) != 0) return 2;

    // Test programs run side by side: each keeps its own single-instance lock.
    setenv("XDG_RUNTIME_DIR", dir, 1);
    host::install(host::Mode::Headless);
    int result = RUN_ALL_TESTS();
    host::uninstall();
    if (!std::getenv("QS_KEEP_TEST_DIR")) {
        std::error_code ignored;
        std::filesystem::remove_all(runDirectory(), ignored);
    }
    return result;
}
