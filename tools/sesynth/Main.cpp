// sesynth: writes the game's sound effects and music as WAV files from text descriptions.
//   sesynth effect IN.sfx OUT.wav
//   sesynth song IN.song OUT.wav [--loop | --end] SECTION...
// An effect is layers of oscillators or noise at given times; a song is instruments playing note
// rows on a fixed step grid, so that loop files are an exact number of steps long. A loop's tails wrap
// round to its start; a piece that ends (--end) gets room for its last notes to die away; an intro's
// last notes are released in time to end on its last frame, where its loop takes over.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Synth.h"

using namespace sesynth;

namespace {
struct Line {
    int number;
    std::vector<std::string> words;
};

std::vector<Line> readLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<Line> lines;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        auto words = splitWords(text);
        if (!words.empty()) lines.push_back({n, std::move(words)});
    }
    return lines;
}

double toNumber(const std::string& s) {
    size_t used = 0;
    double v = std::stod(s, &used);
    if (used != s.size()) throw std::runtime_error("bad number: " + s);
    return v;
}

void normalise(std::vector<float>& out, double peak) {
    float top = 0;
    for (float v : out) top = std::max(top, std::fabs(v));
    if (top > 0)
        for (float& v : out) v = float(v * peak / top);
}

void effect(const std::string& in, const std::string& outPath) {
    double length = 0, peak = 0.7;
    std::vector<Layer> layers;
    for (const Line& line : readLines(in)) {
        const auto& w = line.words;
        try {
            if (w[0] == "length" && w.size() == 2) length = toNumber(w[1]);
            else if (w[0] == "peak" && w.size() == 2) peak = toNumber(w[1]);
            else if (w[0] == "layer") {
                Layer l;
                applyWords(l, std::vector<std::string>(w.begin() + 1, w.end()));
                if (l.wave != Wave::Noise && !l.freq.set) throw std::runtime_error("a pitched layer needs freq");
                layers.push_back(l);
            } else throw std::runtime_error("unknown line");
        } catch (const std::exception& e) {
            throw std::runtime_error(in + ":" + std::to_string(line.number) + ": " + e.what());
        }
    }
    if (length <= 0 || layers.empty()) throw std::runtime_error(in + ": needs a length and a layer");
    std::vector<float> out(size_t(length * rate) * 2, 0.0f);
    for (const Layer& l : layers) {
        double duration = l.duration >= 0 ? l.duration : length - l.start - l.release;
        render(l, 1.0, size_t(l.start * rate), size_t(std::max(0.0, duration) * rate), out, false);
    }
    normalise(out, peak);
    writeWav(outPath, out);
}

// "c4", "f#3", "eb5" as a frequency; "x" (an unpitched hit) as 1.
double noteFrequency(const std::string& note) {
    if (note == "x") return 1.0;
    static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (note.size() < 2 || note[0] < 'a' || note[0] > 'g') throw std::runtime_error("bad note: " + note);
    int semitone = semitones[note[0] - 'a'];
    size_t i = 1;
    if (note[i] == '#') ++semitone, ++i;
    else if (note[i] == 'b') --semitone, ++i;
    int octave = int(toNumber(note.substr(i)));
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Section {
    std::map<std::string, std::vector<std::string>> rows;
    std::vector<std::string> order;  // rows in the order written
    size_t steps = 0;
};

enum class Ending { Cut, Loop, DieAway };

void song(const std::string& in, const std::string& outPath, Ending ending, const std::vector<std::string>& play) {
    const bool loop = ending == Ending::Loop;
    double tempo = 120, stepsPerBeat = 4, master = 0.8;
    std::map<std::string, Layer> instruments;
    std::map<std::string, Section> sections;
    Section* current = nullptr;
    for (const Line& line : readLines(in)) {
        const auto& w = line.words;
        try {
            if (w[0] == "tempo" && w.size() == 2) tempo = toNumber(w[1]);
            else if (w[0] == "steps" && w.size() == 2) stepsPerBeat = toNumber(w[1]);
            else if (w[0] == "gain" && w.size() == 2) master = toNumber(w[1]);
            else if (w[0] == "instrument" && w.size() >= 2) {
                Layer l;
                applyWords(l, std::vector<std::string>(w.begin() + 2, w.end()));
                instruments[w[1]] = l;
            } else if (w[0] == "section" && w.size() == 2) {
                current = &sections[w[1]];
            } else if (w[0].back() == ':' && current) {
                std::string name = w[0].substr(0, w[0].size() - 1);
                if (!instruments.count(name)) throw std::runtime_error("unknown instrument " + name);
                auto& row = current->rows[name];
                if (row.empty()) current->order.push_back(name);
                for (size_t i = 1; i < w.size(); ++i)
                    if (w[i] != "|") row.push_back(w[i]);
                current->steps = std::max(current->steps, row.size());
            } else throw std::runtime_error("unknown line");
        } catch (const std::exception& e) {
            throw std::runtime_error(in + ":" + std::to_string(line.number) + ": " + e.what());
        }
    }
    // A whole number of frames a step keeps every bar, and so the loop, exact.
    const size_t stepFrames = size_t(std::lround(rate * 60.0 / (tempo * stepsPerBeat)));
    size_t totalSteps = 0;
    for (const std::string& name : play) {
        if (!sections.count(name)) throw std::runtime_error(in + ": no section " + name);
        totalSteps += sections[name].steps;
    }
    const size_t dieAway = ending == Ending::DieAway ? size_t(rate) : 0;
    std::vector<float> out((totalSteps * stepFrames + dieAway) * 2, 0.0f);
    size_t base = 0;
    for (const std::string& name : play) {
        const Section& s = sections[name];
        for (const std::string& instrument : s.order) {
            const auto& row = s.rows.at(instrument);
            // Shorter rows repeat to fill the section (a one-bar drum row under a four-bar tune).
            for (size_t step = 0; step < s.steps; ++step) {
                const std::string& token = row[step % row.size()];
                if (token == "." || token == "-") continue;
                size_t held = 1;
                while (step + held < s.steps && row[(step + held) % row.size()] == "-") ++held;
                const Layer& layer = instruments[instrument];
                if (token == "x" && layer.wave != Wave::Noise && !layer.freq.set)
                    throw std::runtime_error(in + ": " + instrument + " plays x but has no freq");
                size_t at = (base + step) * stepFrames, gate = held * stepFrames;
                if (ending == Ending::Cut) {
                    // An intro's last notes let go early enough to fall silent on its last frame: no click
                    // where the loop takes over.
                    size_t room = out.size() / 2 - at, release = size_t(layer.release * rate);
                    gate = std::min(gate, room > release ? room - release : 0);
                }
                render(layer, noteFrequency(token), at, gate, out, loop);
            }
        }
        base += s.steps;
    }
    for (float& v : out) v = float(std::tanh(v * master));  // gentle ceiling instead of hard clipping
    writeWav(outPath, out);
}
} // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 3 && args[0] == "effect") {
            effect(args[1], args[2]);
            return 0;
        }
        if (args.size() >= 4 && args[0] == "song") {
            Ending ending = args[3] == "--loop" ? Ending::Loop : args[3] == "--end" ? Ending::DieAway : Ending::Cut;
            std::vector<std::string> play(args.begin() + (ending == Ending::Cut ? 3 : 4), args.end());
            if (play.empty()) throw std::runtime_error("no sections to play");
            song(args[1], args[2], ending, play);
            return 0;
        }
        std::fprintf(stderr, "usage: sesynth effect IN.sfx OUT.wav | sesynth song IN.song OUT.wav [--loop | --end] SECTION...\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sesynth: %s\n", e.what());
        return 1;
    }
}
