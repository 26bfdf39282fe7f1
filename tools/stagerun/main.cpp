// stagerun: loads stage N from a game-data directory on the headless host and plays it from an input
// file (one input word per line: decimal or 0x hex, "word*count" repeats it, '#' starts a comment) or
// from a replay (.kvr), for a number of frames or until the stage ends. Prints the world's digest every
// K frames and at the end; a script error prints its message and exits with status 1.
//
//   stagerun GAMEDIR STAGE [--input FILE | --replay FILE] [--frames N] [--every K] [--invulnerable]
//
// --invulnerable keeps the witch from being hit, to walk a stage's script through to its end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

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

class RunnerStage : public Stage {
public:
    RunnerStage(PlayerStatus* status, const std::vector<uint32_t>& words) : Stage(smart_ptr<ReplayData>(), status, -2), words(words) {}
    void getInput(uint32_t* input) override {
        *input = frame < words.size() ? words[frame] : 0;
        ++frame;
    }
    void onClear() override {}

private:
    const std::vector<uint32_t>& words;
    size_t frame = 0;
};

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

int usage() {
    std::cerr << "usage: stagerun GAMEDIR STAGE [--input FILE | --replay FILE] [--frames N] [--every K] [--invulnerable]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string dir = argv[1];
    const long stageNumber = std::strtol(argv[2], nullptr, 10);
    std::string inputPath, replayPath;
    long frames = -1, every = 0;
    bool invulnerable = false;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--input" && i + 1 < argc) inputPath = argv[++i];
        else if (a == "--replay" && i + 1 < argc) replayPath = argv[++i];
        else if (a == "--frames" && i + 1 < argc) frames = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--every" && i + 1 < argc) every = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--invulnerable") invulnerable = true;
        else return usage();
    }
    if (stageNumber < 1 || stageNumber > 0xffff || (!inputPath.empty() && !replayPath.empty())) return usage();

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
        uint32_t frame = 0;
        for (;;) {
            if (frames >= 0 && frame >= static_cast<uint32_t>(frames)) break;
            if (invulnerable) stage.player.invulnerableTimer = 2;
            const uint32_t r = stage.update();
            singleton<CSoundEffectTable>::get()->update();
            ++frame;
            if (every > 0 && frame % static_cast<uint32_t>(every) == 0) std::cout << stagedigest::line(stage, frame) << "\n";
            if (r == Stage::kFinished || r == Stage::kLost) break;
        }
        std::cout << "end " << stagedigest::line(stage, frame) << "\n";
    } catch (const VKT::CException& e) {
        std::cout.flush();
        std::cerr << "script error: " << textcodec::cp932ToUtf8(e.getMessage()) << "\n";
        result = 1;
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
