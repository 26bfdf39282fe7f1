/*
 * Moves the whole process into a uniquely named temporary directory, so relative paths such as
 * ./dat resolve there. The methods that lay out files do nothing unless isEntered is set, while
 * the destructor goes by dir, since a directory can be made yet not entered.
 */
#include "WorkDirectory.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "core/Log.h"
#include "support/TestSupport.h"

namespace bench {
namespace fs = std::filesystem;

WorkDirectory::WorkDirectory(const char* name) {
    std::error_code error;
    previous = fs::current_path(error);
    const fs::path base = fs::temp_directory_path(error);
    std::string pattern = ((error ? fs::path("/tmp") : base) / ("quillstar-bench-" + std::string(name) + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return;
    dir = buffer.data();
    isEntered = chdir(dir.c_str()) == 0;
    logfile::setPath("/dev/null");
}

WorkDirectory::~WorkDirectory() {
    if (dir.empty()) return;
    std::error_code ignored;
    // Leave first, or the process would stay in a deleted directory.
    if (isEntered && !previous.empty()) fs::current_path(previous, ignored);
    fs::remove_all(dir, ignored);
}

bool WorkDirectory::installScripts(const char* fixture) {
    if (!isEntered) return false;
    const fs::path source = fs::path(QS_BINARY_DIR) / "fixtures" / "scripts" / fixture;
    std::error_code error;
    fs::create_directories(dir / "dat", error);
    // A missing fixture sets error and yields an end iterator: the loop is skipped and the final
    // return gives false.
    for (const auto& f : fs::directory_iterator(source, error)) {
        fs::copy_file(f.path(), dir / "dat" / f.path().filename(), fs::copy_options::overwrite_existing, error);
        if (error) return false;
    }
    return !error && !fs::is_empty(dir / "dat", error);
}

void WorkDirectory::installMeshes() {
    if (isEntered) testsupport::installMeshes(dir);
}

void WorkDirectory::linkGameData(const char* name) {
    if (!isEntered) return;
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QS_GAME_DIR) / name, dir / name, ignored);
}

} // namespace bench
