/*
 * Turns values into the bytes of the record files and back, and does the file access under them.
 * Writer collects fields in a string that ExclusiveFile::commit or a table's replace step puts on
 * disk. readFile fetches bytes that a Reader then takes apart in the same order. Two file-wide
 * variables let tests replace the clock and make commits fail.
 */
#include "records/RecordFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace recordfile {
namespace {
std::time_t (*timeSource)() = nullptr;
std::string commitFaultSuffix;

bool commitFaultFor(const std::string& path) {
    const std::string& s = commitFaultSuffix;
    // The size test must come before compare, since a path shorter than the suffix would make the
    // start offset wrap round.
    return !s.empty() && path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
}
}

bool ensureDirectory() {
    if (::mkdir(kDirectory, 0755) == 0) return true;
    // An existing name is enough only if it is a directory; stat follows links, so a link to a
    // directory passes too.
    if (errno != EEXIST) return false;
    struct stat st;
    return ::stat(kDirectory, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string dateText(const std::tm& t) {
    char text[64];
    // tm counts years from 1900 and months from 0, so tm_year 100 and tm_mon 0 print as 2000/01.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return text;
}

std::tm localNow() {
    std::time_t now = timeSource ? timeSource() : std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

void setTimeSourceForTests(std::time_t (*now)()) { timeSource = now; }

void setCommitFaultForTests(const std::string& suffix) { commitFaultSuffix = suffix; }

void copyText(char* destination, size_t size, const char* source, size_t width) {
    if (size == 0) return;
    size_t n = 0;
    // One place is kept for the terminator: size 17 and width 17 copy at most 16 characters. The
    // rest of the array is then zeroed, so no old text stays behind.
    size_t limit = width < size - 1 ? width : size - 1;
    while (n < limit && source[n] != '\0') {
        destination[n] = source[n];
        ++n;
    }
    std::memset(destination + n, 0, size - n);
}

void Writer::u16(uint16_t v) {
    // Low byte first: 0x1234 is written as 34 12. The wider writers build on this one, so the
    // order holds for them too.
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
}

void Writer::u32(uint32_t v) {
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v >> 16));
}

void Writer::u64(uint64_t v) {
    u32(static_cast<uint32_t>(v));
    u32(static_cast<uint32_t>(v >> 32));
}

void Writer::text(const char* value, size_t width) {
    size_t n = 0;
    while (n + 1 < width && value[n] != '\0') ++n;
    bytes.append(value, n);
    bytes.append(width - n, '\0');
}

bool Reader::raw(void* out, size_t size) {
    // Compares with what is left instead of adding to pos, so a huge size cannot overflow. As pos
    // never passes the end, remaining() cannot wrap.
    if (remaining() < size) return false;
    std::memcpy(out, data.data() + pos, size);
    pos += size;
    return true;
}

bool Reader::skip(size_t n) {
    if (remaining() < n) return false;
    pos += n;
    return true;
}

bool Reader::u8(uint8_t* v) { return raw(v, 1); }

bool Reader::u16(uint16_t* v) {
    unsigned char b[2];
    if (!raw(b, 2)) return false;
    *v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool Reader::u32(uint32_t* v) {
    unsigned char b[4];
    if (!raw(b, 4)) return false;
    *v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

bool Reader::u64(uint64_t* v) {
    uint32_t low = 0, high = 0;
    // Checked for all eight bytes first; otherwise a field with four to seven bytes left would
    // lose its low half before failing.
    if (remaining() < 8) return false;
    u32(&low);
    u32(&high);
    *v = static_cast<uint64_t>(low) | (static_cast<uint64_t>(high) << 32);
    return true;
}

bool Reader::magic() {
    char b[4];
    // Four bytes that do not match are still consumed.
    return raw(b, 4) && std::memcmp(b, kMagic, 4) == 0;
}

ExclusiveFile::~ExclusiveFile() {
    // A descriptor still open here means commit() was never called, so the new file is removed.
    if (fd >= 0) {
        ::close(fd);
        ::unlink(path.c_str());
    }
}

CreateResult ExclusiveFile::create(const std::string& p) {
    path = p;
    fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return CreateResult::Created;
    // On both failures fd stays -1, so the destructor does not unlink a file that someone else
    // made.
    return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
}

bool ExclusiveFile::commit(const std::string& bytes) {
    if (fd < 0) return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was taken and
        // repeats a call that a signal interrupted.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // close stands first so that it runs even after a failed write; its own error also fails the
    // commit.
    ok = (::close(fd) == 0) && ok && !commitFaultFor(path);
    fd = -1;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool readFile(const std::string& path, std::string* out, size_t limit) {
    out->clear();
    // Non-blocking, so a pipe or device given a record file's name cannot stall start-up.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Checks the opened descriptor, not the path, so the answer is about the very file that is
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char buffer[16384];
    while (out->size() < limit) {
        size_t want = limit - out->size() < sizeof buffer ? limit - out->size() : sizeof buffer;
        ssize_t n = ::read(fd, buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            // A read error ends the loop like the end of the file and the result is still true, so
            // callers must judge from the length whether the content is whole.
            break;
        }
        if (n == 0) break;
        out->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace recordfile
