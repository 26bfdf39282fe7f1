#include "support/Screen.h"

#include <filesystem>

namespace testsupport {

void linkGameData(std::initializer_list<const char*> folders) {
    for (const char* folder : folders) {
        std::error_code ignored;
        std::filesystem::create_directory_symlink(std::filesystem::path(QS_GAME_DIR) / folder, folder, ignored);
    }
}

} // namespace testsupport
