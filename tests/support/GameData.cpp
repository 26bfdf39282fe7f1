// Game data laid out for a program that builds a stage away from the game's own directory; shared
// with the benchmarks, which lay out their stages the same way.
#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace testsupport {
// A stage cannot be built without its background meshes: the game's own, as installed, with the
// textures of those backgrounds (so their draws bind a texture of their own, not none).
void installMeshes(const std::filesystem::path& dir) {
    std::error_code ignored;
    std::filesystem::create_directories(dir / "img", ignored);
    const char* textures[] = {"bg10", "bg11", "bg12", "bg20", "bg21", "bg22", "bg50", "bg51", "bg52"};
    for (const auto& entry : std::filesystem::directory_iterator(QS_GAME_DIR "/img", ignored)) {
        bool wanted = entry.path().extension() == ".x";
        for (const char* t : textures) wanted = wanted || entry.path().filename() == std::string(t) + ".tex";
        if (wanted)
            std::filesystem::copy_file(entry.path(), dir / "img" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, ignored);
    }
}
} // namespace testsupport
