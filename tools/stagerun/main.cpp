// stagerun: loads stage N from a game-data directory on the headless host and plays it from an input
// file (one input word per line: decimal or 0x hex, "word*count" repeats it, '#' starts a comment),
// from a replay (.kvr) or by itself, for a number of frames or until the stage ends. Prints the world's
// digest every K frames and at the end; a script error prints its message and exits with status 1.
//
//   stagerun GAMEDIR STAGE [--input FILE | --replay FILE | --autoplay [--jobs N]] [--record FILE]
//            [--frames N] [--every K] [--invulnerable] [--census]
//
// --invulnerable keeps the witch from being hit, to walk a stage's script through to its end.
// --autoplay dodges by looking ahead in forked copies of the world (N at once, the cores by default);
// --record writes the words played in the input-file format, so --input plays them again.
// --census prints what the run showed (Census.h) after the last digest.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "Autoplayer.h"
#include "Census.h"
#include "RunnerStage.h"
#include "StageDigest.h"
#include "core/Exception.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "core/TextCodec.h"
#include "host/Host.h"
#include "platform/DG.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "platform/SoundEffectTable.h"
#include "platform/Window.h"
#include "records/ReplayData.h"
#include "stage/Stage.h"

namespace {

bool readInputFile(const std::string& path, std::vector<uint32_t>& words) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream fields(line);
        std::string field;
        while (fields >> field) {
            const size_t star = field.find('*');
            char* end = nullptr;
            const unsigned long word = std::strtoul(field.c_str(), &end, 0);
            unsigned long count = 1;
            if (star != std::string::npos) count = std::strtoul(field.c_str() + star + 1, nullptr, 10);
            if (end == field.c_str() || word > 0xffffffffUL || count > 10000000UL) {
                std::cerr << path << ":" << number << ": not an input word: " << field << "\n";
                return false;
            }
            words.insert(words.end(), count, static_cast<uint32_t>(word));
        }
    }
    return true;
}

// Run-length lines, as readInputFile reads them.
bool writeInputFile(const std::string& path, const std::vector<uint32_t>& words) {
    std::ofstream out(path);
    for (size_t i = 0; i < words.size();) {
        size_t j = i;
        while (j < words.size() && words[j] == words[i]) ++j;
        char line[40];
        if (j - i == 1) std::snprintf(line, sizeof line, "0x%x\n", static_cast<unsigned>(words[i]));
        else std::snprintf(line, sizeof line, "0x%x*%zu\n", static_cast<unsigned>(words[i]), j - i);
        out << line;
        i = j;
    }
    out.close();
    return static_cast<bool>(out);
}

int usage() {
    std::cerr << "usage: stagerun GAMEDIR STAGE [--input FILE | --replay FILE | --autoplay [--jobs N]] [--record FILE]\n"
                 "                [--frames N] [--every K] [--invulnerable] [--census]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string dir = argv[1];
    const long stageNumber = std::strtol(argv[2], nullptr, 10);
    std::string inputPath, replayPath, recordPath;
    long frames = -1, every = 0, jobs = 0;
    bool invulnerable = false, autoplay = false, census = false;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--input" && i + 1 < argc) inputPath = argv[++i];
        else if (a == "--replay" && i + 1 < argc) replayPath = argv[++i];
        else if (a == "--frames" && i + 1 < argc) frames = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--every" && i + 1 < argc) every = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--invulnerable") invulnerable = true;
        else if (a == "--autoplay") autoplay = true;
        else if (a == "--jobs" && i + 1 < argc) jobs = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--record" && i + 1 < argc) recordPath = argv[++i];
        else if (a == "--census") census = true;
        else return usage();
    }
    const int sources = !inputPath.empty() + !replayPath.empty() + autoplay;
    if (stageNumber < 1 || stageNumber > 0xffff || sources > 1 || jobs < 0 || jobs > 256) return usage();
    if (jobs == 0) jobs = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    // The record is opened relative to where stagerun was started, before the directory changes.
    if (!recordPath.empty() && recordPath[0] != '/') {
        char here[4096];
        if (getcwd(here, sizeof here)) recordPath = std::string(here) + "/" + recordPath;
    }

    // Paths given on the command line are taken before the working directory becomes the game's.
    std::vector<uint32_t> words;
    if (!inputPath.empty() && !readInputFile(inputPath, words)) {
        std::cerr << inputPath << ": cannot read the input words\n";
        return 2;
    }
    PlayerStatus status;
    smart_ptr<ReplayData> replay;
    if (!replayPath.empty()) {
        std::string bytes;
        std::ifstream in(replayPath, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        replay = smart_ptr<ReplayData>(new ReplayData());
        if (!in.good() && bytes.empty()) {
            std::cerr << replayPath << ": cannot read the replay\n";
            return 2;
        }
        if (!replay->readFileBytes(bytes)) {
            std::cerr << replayPath << ": not a replay\n";
            return 2;
        }
        status = replay->status;
        for (uint32_t f = 0; f < ReplayData::kLength; ++f) words.push_back(replay->inputAt(f));
    }
    if (chdir(dir.c_str()) != 0) {
        std::cerr << dir << ": cannot enter the game-data directory\n";
        return 2;
    }
    if (replayPath.empty()) status.stage = static_cast<uint16_t>(stageNumber);

    int result = 0;
    host::install(host::Mode::Headless);
    try {
        singleton<CWindow>::replace(new CWindow(nullptr, 0));
        singleton<CustomOption>::replace(new CustomOption);
        singleton<CDG>::replace(new CDG);
        singleton<CSound>::replace(new CSound);
        singleton<CInput>::replace(new CInput(nullptr));
        singleton<CSoundEffectTable>::replace(new CSoundEffectTable);
        if (replayPath.empty()) status.lives.reset();
        RunnerStage stage(&status, words);
        Autoplayer player(static_cast<unsigned>(jobs));
        Census seen;
        // <chrono> cannot be compiled to the CP932 execution set, so the monotonic clock is read directly.
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        uint32_t frame = 0;
        try {
            for (;;) {
                if (frames >= 0 && frame >= static_cast<uint32_t>(frames)) break;
                if (invulnerable) stage.player.invulnerableTimer = 2;
                if (autoplay && words.size() <= stage.framesRead()) player.next(stage, words);
                seen.before(stage);
                const uint32_t r = stage.update();
                singleton<CSoundEffectTable>::get()->update();
                ++frame;
                seen.after(stage, frame);
                if (every > 0 && frame % static_cast<uint32_t>(every) == 0) std::cout << stagedigest::line(stage, frame) << "\n";
                if (r == Stage::kFinished || r == Stage::kLost) break;
            }
            std::cout << "end " << stagedigest::line(stage, frame) << "\n";
            if (census) seen.print(std::cout);
        } catch (...) {
            // What was played up to the error still replays it.
            if (!recordPath.empty()) writeInputFile(recordPath, std::vector<uint32_t>(words.begin(), words.begin() + stage.framesRead()));
            throw;
        }
        if (autoplay) {
            timespec end{};
            clock_gettime(CLOCK_MONOTONIC, &end);
            const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
            std::fprintf(stderr, "autoplay: %u frames in %.1f s (%.0f frames/s), %u decisions, %llu frames looked ahead, %u bombs, %u misses\n",
                         frame, seconds, seconds > 0 ? frame / seconds : 0.0, player.decisions,
                         static_cast<unsigned long long>(player.childFrames), player.bombsPressed, seen.livesLost);
        }
        if (!recordPath.empty() && !writeInputFile(recordPath, std::vector<uint32_t>(words.begin(), words.begin() + stage.framesRead()))) {
            std::cerr << recordPath << ": cannot write the input words\n";
            result = 2;
        }
    } catch (const VKT::CException& e) {
        std::cout.flush();
        std::cerr << "script error: " << textcodec::cp932ToUtf8(e.getMessage()) << "\n";
        result = 1;
    } catch (const std::runtime_error& e) {
        std::cout.flush();
        std::cerr << e.what() << "\n";
        result = 2;
    }
    singleton<CSoundEffectTable>::release();
    singleton<CInput>::release();
    singleton<CSound>::release();
    singleton<CDG>::release();
    singleton<CustomOption>::release();
    singleton<CWindow>::release();
    host::uninstall();
    return result;
}
