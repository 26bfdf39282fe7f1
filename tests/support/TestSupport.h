// Helpers shared by the test programs.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
// The entries of ./log.txt, each without its CR LF.
inline std::vector<std::string> logLines() {
    const std::string text = readFile("log.txt");
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}
} // namespace testsupport
