/*
 * Runs two in-place effects over interleaved stereo float, with separate delay lines for left and
 * right. The reverb feeds the input to four parallel combs, passes their sum through two allpasses
 * in series and adds the result to the dry signal. The echo mixes the input with one delay line
 * per channel. Both keep their lines and positions between calls, so consecutive blocks join
 * without a seam until clear() empties the lines.
 */
#include "host/audio/Effects.h"

#include <cmath>

#include "host/Audio.h"

namespace host {
namespace {
constexpr float decaySeconds = 1.0f;  // time to fall by 60 dB
constexpr float sendLevel = 0.06f;
constexpr float wetLevel = 0.5f;
// Mutually prime comb lengths (in frames), the right channel a little longer for width.
constexpr size_t combLengths[4] = {1557, 1617, 1491, 1422};
constexpr size_t allpassLengths[2] = {556, 441};
constexpr size_t stereoSpread = 23;
constexpr float allpassGain = 0.5f;

// Tails decay into denormals, which are slow on every CPU we run on.
inline float flush(float v) { return std::fabs(v) < 1e-18f ? 0.0f : v; }
} // namespace

Reverb::Reverb() {
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 4; ++i) {
            Comb& comb = combs[c][i];
            // For 1557 frames the feedback below is 10^(-3 * 1557 / 44100), about 0.78: that
            // length's share of a fall by a factor of 1000 in one second.
            size_t length = combLengths[i] + (c ? stereoSpread : 0);
            comb.line.assign(length, 0.0f);
            // Each pass through the line loses its share of 60 dB per decay time.
            comb.feedback = std::pow(10.0f, -3.0f * float(length) / (decaySeconds * audioRate));
        }
        for (int i = 0; i < 2; ++i) allpasses[c][i].line.assign(allpassLengths[i] + (c ? stereoSpread : 0), 0.0f);
    }
}

// The positions stay where they are, as a line of zeros reads the same from any start.
void Reverb::clear() {
    for (auto& channel : combs)
        for (Comb& comb : channel) {
            std::fill(comb.line.begin(), comb.line.end(), 0.0f);
            comb.filtered = 0;
        }
    for (auto& channel : allpasses)
        for (Allpass& a : channel) std::fill(a.line.begin(), a.line.end(), 0.0f);
}

void Reverb::process(float* stereo, size_t frames) {
    for (size_t n = 0; n < frames; ++n) {
        for (int c = 0; c < 2; ++c) {
            float in = stereo[2 * n + c];
            float sum = 0;
            for (Comb& comb : combs[c]) {
                float out = comb.line[comb.pos];
                // A one-pole low-pass inside the loop, so high tones die away faster than low
                // ones.
                comb.filtered = flush(out * (1 - comb.damp) + comb.filtered * comb.damp);
                comb.line[comb.pos] = flush(in * sendLevel + comb.filtered * comb.feedback);
                if (++comb.pos == comb.line.size()) comb.pos = 0;
                sum += out;
            }
            for (Allpass& a : allpasses[c]) {
                float delayed = a.line[a.pos];
                float out = delayed - sum;
                a.line[a.pos] = flush(sum + delayed * allpassGain);
                if (++a.pos == a.line.size()) a.pos = 0;
                sum = out;
            }
            stereo[2 * n + c] = in + sum * wetLevel;
        }
    }
}

Echo::Echo() {
    // Half the rate in frames is 500 ms. Both lines have the same length, so a single position
    // serves them.
    for (auto& l : line) l.assign(size_t(audioRate) / 2, 0.0f);
}

void Echo::clear() {
    for (auto& l : line) std::fill(l.begin(), l.end(), 0.0f);
    pos = 0;
}

void Echo::process(float* stereo, size_t frames) {
    for (size_t n = 0; n < frames; ++n) {
        for (int c = 0; c < 2; ++c) {
            float in = stereo[2 * n + c];
            float delayed = line[c][pos];
            line[c][pos] = flush(in + delayed * 0.5f);
            stereo[2 * n + c] = 0.5f * in + 0.5f * delayed;
        }
        if (++pos == line[0].size()) pos = 0;
    }
}

} // namespace host
