// sesynth's voice: one layer of a sound (oscillator or noise, pitch sweep, envelope, filters), rendered
// into a stereo float buffer. Effects are layers at given times; music plays layers on notes.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sesynth {

constexpr int rate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Sweep {
    double from = 0, to = 0;
    bool set = false;
    double at(double t) const;  // t in 0..1; exponential for positive ends
};

struct Layer {
    Wave wave = Wave::Sine;
    Sweep freq;
    double duty = 0.5;
    double start = 0;      // seconds
    double duration = -1;  // seconds; -1: to the end of the sound
    double attack = 0.002, decay = 0.05, sustain = 1.0, release = 0.02;
    double gain = 1.0;
    double pan = 0;
    Sweep lowpass, highpass;
    double resonance = 0.7;
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    double detune = 0;                          // a second oscillator this many cents up, as loud
    uint32_t seed = 1;
};

// Parses "key=value" words into a layer; throws std::runtime_error on a bad word.
void applyWords(Layer& layer, const std::vector<std::string>& words);

// Adds the layer into `out` (interleaved stereo), starting at frame `at` for `frames` frames of gate
// (its release is rendered after the gate). Tails beyond the buffer wrap to its start when `wrap`.
void render(const Layer& layer, double baseFrequency, size_t at, size_t gateFrames, std::vector<float>& out, bool wrap);

std::vector<std::string> splitWords(const std::string& line);
void writeWav(const std::string& path, const std::vector<float>& stereo);

} // namespace sesynth
