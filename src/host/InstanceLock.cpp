#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "host/Window.h"

namespace host {

InstanceLock::InstanceLock(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string dir = (runtime && *runtime == '/') ? runtime : "/tmp";
    path = dir + "/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

InstanceLock::~InstanceLock() {
    if (fd >= 0) ::close(fd); // closing drops the lock; the file stays for the next start
}

bool InstanceLock::tryAcquire() {
    if (fd >= 0) return true;
    // No following links: another user's link in /tmp must not redirect where we open.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return true; // no lock file to be had: run rather than refuse to start
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
        return false;
    }
    return true;
}

} // namespace host
