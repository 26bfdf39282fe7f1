// A small PNG writer for screenshots a person can look at (8-bit RGBA, stored without compression).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// rgba: width x height pixels, 4 bytes each, top row first. False when the file cannot be written.
bool writePng(const std::string& path, uint32_t width, uint32_t height, const uint8_t* rgba);
inline bool writePng(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba) {
    return rgba.size() >= size_t(width) * height * 4 && writePng(path, width, height, rgba.data());
}

} // namespace testsupport
