#include "core/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool writeAllTo(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

namespace atomicfile {

bool replace(const std::string& path, const void* data, size_t size) {
    // A file marked read-only keeps what it holds, as opening it for writing in place would have refused;
    // the rename below would not ask.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && (existing.st_mode & 0222) == 0) return false;
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // A fresh name created exclusively: nothing already there (a link, a stale file) is written through.
    std::string temp = dir + "/.tmp-" + base + "-XXXXXX.part";
    int fd = ::mkstemps(temp.data(), 5);
    if (fd < 0) return false;
    ::fchmod(fd, 0644);
    bool ok = writeAllTo(fd, data, size) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool createExclusive(const std::string& path, const void* data, size_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAllTo(fd, data, size);
    ok = (::close(fd) == 0) && ok;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool readAll(const std::string& path, std::string* out, size_t limit) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    char buffer[65536];
    size_t n;
    while (out->size() < limit && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->append(buffer, n);
    if (out->size() > limit) out->resize(limit);
    std::fclose(f);
    return true;
}

} // namespace atomicfile
