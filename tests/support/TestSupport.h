// Helpers shared by the test programs.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {
// The directory this test program runs in (its working directory at start).
const std::filesystem::path& runDir();
// An empty directory below runDir().
std::filesystem::path freshDir(const std::string& name);
// Copies the game's background meshes into dir/img, for tests that build a stage there.
void installMeshes(const std::filesystem::path& dir);

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}
} // namespace testsupport
