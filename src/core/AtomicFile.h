// Writing files so that a crash or a full disk never leaves a truncated one.
#pragma once
#include <cstddef>
#include <string>

namespace atomicfile {
// Writes the bytes to a temporary file in the same directory, then renames it over `path`.
// The temporary name starts with ".tmp-" and ends with ".part", so it matches no data file pattern.
// A file without any write permission is left alone (false), as an in-place write would have been refused.
bool replace(const std::string& path, const void* data, size_t size);
// Creates `path` only when it does not exist yet (O_CREAT | O_EXCL) and writes the bytes.
bool createExclusive(const std::string& path, const void* data, size_t size);
// Reads a whole file; false when it cannot be opened. Reads at most `limit` bytes.
bool readAll(const std::string& path, std::string* out, size_t limit = 64u << 20);
}
