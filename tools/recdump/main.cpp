// recdump FILE...                 prints each record file and what is wrong with it; a directory
//                                 (a player's ./record) stands for every file in it
// recdump --kind=KIND FILE...     the same, for files whose kind the name does not tell
//                                 (KIND: replay, score, stage, user, title)
// recdump --make-demo SCRIPT OUT  builds the demo replay from its input script
// Exit status: 0 when every file is sound, 1 when one is damaged or missing, 2 for a usage error.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoScript.h"
#include "Dump.h"
#include "core/AtomicFile.h"
#include "records/RecordFile.h"

namespace {
int usage() {
    std::fprintf(stderr, "usage: recdump [--kind=replay|score|stage|user|title] FILE...\n"
                         "       recdump --make-demo SCRIPT OUT\n");
    return 2;
}

int makeDemo(const char* scriptPath, const char* outPath) {
    std::string script;
    if (!atomicfile::readAll(scriptPath, &script, 1u << 20)) {
        std::fprintf(stderr, "recdump: cannot read %s\n", scriptPath);
        return 1;
    }
    std::string bytes, error;
    if (!recdump::buildDemo(script, &bytes, &error)) {
        std::fprintf(stderr, "%s: %s\n", scriptPath, error.c_str());
        return 1;
    }
    if (!atomicfile::replace(outPath, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "recdump: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--make-demo") == 0) return makeDemo(argv[2], argv[3]);
    recdump::Kind forced = recdump::Kind::Unknown;
    int first = 1;
    if (argc > 1 && std::strncmp(argv[1], "--kind=", 7) == 0) {
        if (!recdump::parseKind(argv[1] + 7, &forced)) return usage();
        first = 2;
    }
    if (first >= argc) return usage();
    std::vector<std::string> paths;
    for (int i = first; i < argc; ++i) {
        std::error_code error;
        if (!std::filesystem::is_directory(argv[i], error)) {
            paths.push_back(argv[i]);
            continue;
        }
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        paths.insert(paths.end(), files.begin(), files.end());
    }
    int status = 0;
    for (const std::string& path : paths) {
        std::string bytes;
        std::printf("%s", path.c_str());
        if (!recordfile::readFile(path, &bytes, 1u << 20)) {
            std::printf(": cannot be read (missing or not a file); the game uses the defaults\n");
            status = 1;
            continue;
        }
        recdump::Kind kind = forced != recdump::Kind::Unknown ? forced : recdump::guessKind(path, bytes.size());
        std::printf(" (%s, %zu bytes)\n", recdump::kindName(kind), bytes.size());
        recdump::Report report = recdump::dump(kind, path, bytes);
        std::printf("%s", report.text.c_str());
        if (report.problems.empty()) std::printf("  no problems found\n");
        for (const std::string& p : report.problems) std::printf("  problem: %s\n", p.c_str());
        if (!report.problems.empty()) status = 1;
    }
    return status;
}
