// Shared pieces of the record files under ./record/: the magic, little-endian fields written one by
// one, fixed-width text fields, local-time stamps and files that must not exist yet.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace recordfile {

// Every record file and the demo replay start with "RQ0" and a zero byte.
constexpr char kMagic[4] = {'R', 'Q', '0', '\0'};
constexpr const char* kDirectory = "./record";
constexpr const char* kDirectoryPrefix = "./record/";
constexpr const char* kNoDate = "----/--/-- --:--:--";

// Creates ./record/ when it is missing; false when it cannot be made.
bool ensureDirectory();

// The local time as "%04d/%02d/%02d %02d:%02d:%02d".
std::string dateText(const std::tm& t);
std::tm localNow();
// Tests fix the clock; null restores the real one.
void setTimeSourceForTests(std::time_t (*now)());
// Tests: every commit of a file whose path ends in `suffix` fails as on a full disk (empty: none).
void setCommitFaultForTests(const std::string& suffix);

// Copies a text field of a file into a zero-terminated array: up to the first zero byte, and never
// more than size - 1 characters, so a field without a zero byte is cut at its width.
void copyText(char* destination, size_t size, const char* source, size_t width);
inline void copyText(char* destination, size_t size, const char* source) {
    copyText(destination, size, source, size);
}

// Appends fields in file order, little-endian, unaligned.
class Writer {
public:
    void u8(uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void u64(uint64_t v);
    void raw(const void* data, size_t size) { bytes.append(static_cast<const char*>(data), size); }
    void magic() { raw(kMagic, 4); }
    // The text up to its zero byte (at most width - 1 characters), zero-filled to width.
    void text(const char* value, size_t width);

    std::string bytes;
};

// Reads fields in file order; a field that does not fit in what is left fails and consumes nothing.
class Reader {
public:
    explicit Reader(std::string_view data) : data(data) {}
    bool u8(uint8_t* v);
    bool u16(uint16_t* v);
    bool u32(uint32_t* v);
    bool u64(uint64_t* v);
    bool raw(void* out, size_t size);
    // The four bytes of the magic, exactly.
    bool magic();
    size_t remaining() const { return data.size() - pos; }
    size_t position() const { return pos; }
    std::string_view rest() const { return data.substr(pos); }
    bool skip(size_t n);

private:
    std::string_view data;
    size_t pos = 0;
};

// Result of creating a file that must not exist yet.
enum class CreateResult { Created, Exists, Failed };

// A file created with O_CREAT | O_EXCL, so an existing file, readable or not, is never truncated.
// Removed again when it is dropped before commit() succeeded.
class ExclusiveFile {
public:
    ExclusiveFile() = default;
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;
    ~ExclusiveFile();
    CreateResult create(const std::string& path);
    // Writes the bytes and closes; false (and the file removed) when they could not all be written.
    bool commit(const std::string& bytes);

private:
    int fd = -1;
    std::string path;
};

// Reads at most `limit` bytes of a file; false when it cannot be opened or is not a regular file.
bool readFile(const std::string& path, std::string* out, size_t limit);

} // namespace recordfile
