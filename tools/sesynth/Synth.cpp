/*
 * Turns textual layer settings into sound and writes the mix out as 16-bit stereo WAV. A caller
 * splits a line with splitWords, feeds the key=value words to applyWords to fill a Layer, then
 * calls render for each layer or note, which adds into one shared float buffer, so sounds overlap
 * freely. Oscillator phase, noise and filter state live inside a single render call, so nothing
 * carries over between notes. Levels may pass 1 while mixing; writeWav clamps them at the end, so
 * scaling belongs between the two.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace sesynth {
namespace {
constexpr double pi = 3.14159265358979323846;

// Trailing characters are an error: "12x" uses 2 of its 3 characters and throws.
double number(const std::string& key, const std::string& text) {
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (...) {
        used = 0;
    }
    if (used != text.size()) throw std::runtime_error("bad number for " + key + ": " + text);
    return v;
}

// An empty text gives no parts, and a trailing separator adds no empty one.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

Sweep sweep(const std::string& key, const std::string& text) {
    auto parts = split(text, ':');
    if (parts.empty() || parts.size() > 2) throw std::runtime_error("bad sweep for " + key + ": " + text);
    Sweep s;
    s.from = number(key, parts[0]);
    s.to = parts.size() == 2 ? number(key, parts[1]) : s.from;
    // For freq this replaces the plain base frequency with a multiple of it; for lowpass and
    // highpass it switches the filter on.
    s.set = true;
    return s;
}

// A Chamberlin state-variable filter: cheap, stable below a sixth of the rate, sweepable.
struct Svf {
    // Both values carry over from sample to sample, so each filter needs its own Svf for the whole
    // sound.
    double low = 0, band = 0;
    void step(double in, double cutoff, double damping, double* lowOut, double* highOut) {
        // The cutoff is capped at about 6785 Hz to stay inside the stable range. The updates below
        // depend on their order: high uses the old low and band, band the new high, and low the
        // new band.
        double f = 2 * std::sin(pi * std::min(cutoff, rate / 6.5) / rate);
        double high = in - low - damping * band;
        band += f * high;
        low += f * band;
        *lowOut = low;
        *highOut = high;
    }
};
// Band-limited steps (polyBLEP): the naive square and saw would alias all the way up the spectrum.
double blep(double t, double dt) {
    // t is the phase in 0..1 and dt its advance per sample. The correction climbs from 0 to 1 in
    // the last dt before the wrap, then jumps to -1 and returns to 0, which cancels the middle of
    // a waveform's jump.
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
} // namespace

double Sweep::at(double t) const {
    // Equal ratios in equal times: 200 to 800 passes 400 at t = 0.5. A zero or negative end has no
    // such ratio, so the sweep is then linear.
    if (from > 0 && to > 0) return from * std::pow(to / from, t);
    return from + (to - from) * t;
}

// Keys not named keep their current values, and a repeated key takes its last value.
void applyWords(Layer& l, const std::vector<std::string>& words) {
    for (const std::string& w : words) {
        size_t eq = w.find('=');
        if (eq == std::string::npos) throw std::runtime_error("expected key=value: " + w);
        std::string key = w.substr(0, eq), value = w.substr(eq + 1);
        if (key == "wave") {
            if (value == "sine") l.wave = Wave::Sine;
            else if (value == "square") l.wave = Wave::Square;
            else if (value == "saw") l.wave = Wave::Saw;
            else if (value == "triangle") l.wave = Wave::Triangle;
            else if (value == "noise") l.wave = Wave::Noise;
            else throw std::runtime_error("unknown wave: " + value);
        } else if (key == "freq") {
            l.freq = sweep(key, value);
        } else if (key == "duty") {
            l.duty = number(key, value);
        } else if (key == "start") {
            l.start = number(key, value);
        } else if (key == "dur") {
            l.duration = number(key, value);
        } else if (key == "env") {
            auto p = split(value, ',');
            if (p.size() != 4) throw std::runtime_error("env needs attack,decay,sustain,release: " + value);
            l.attack = number(key, p[0]);
            l.decay = number(key, p[1]);
            l.sustain = number(key, p[2]);
            l.release = number(key, p[3]);
        } else if (key == "gain") {
            l.gain = number(key, value);
        } else if (key == "pan") {
            // render takes the square root of 1 - pan and 1 + pan, so values outside -1..1 would
            // give NaN.
            l.pan = std::clamp(number(key, value), -1.0, 1.0);
        } else if (key == "lowpass") {
            l.lowpass = sweep(key, value);
        } else if (key == "highpass") {
            l.highpass = sweep(key, value);
        } else if (key == "q") {
            l.resonance = number(key, value);
        } else if (key == "vibrato") {
            auto p = split(value, ',');
            if (p.size() != 2) throw std::runtime_error("vibrato needs rate,depth: " + value);
            l.vibratoRate = number(key, p[0]);
            l.vibratoDepth = number(key, p[1]);
        } else if (key == "detune") {
            l.detune = number(key, value);
        } else if (key == "seed") {
            l.seed = uint32_t(number(key, value));
        } else {
            throw std::runtime_error("unknown key: " + key);
        }
    }
}

// The start and duration fields are not read here; the caller turns them into at and gateFrames.
void render(const Layer& l, double baseFrequency, size_t at, size_t gateFrames, std::vector<float>& out, bool wrap) {
    const size_t bufferFrames = out.size() / 2;
    const size_t releaseFrames = size_t(l.release * rate);
    const size_t total = gateFrames + releaseFrames;
    // At least one frame, so even a zero attack starts from level 0 and reaches 1 on the next
    // frame.
    const size_t attackFrames = std::max<size_t>(1, size_t(l.attack * rate));
    const size_t decayFrames = std::max<size_t>(1, size_t(l.decay * rate));
    // Equal-power pan around a centre at full level on both sides.
    const double leftPan = std::sqrt(1 - l.pan) * l.gain;
    const double rightPan = std::sqrt(1 + l.pan) * l.gain;
    const double damping = 1.0 / std::max(0.5, l.resonance);

    double phase[2] = {0, 0};
    uint32_t noise = l.seed * 2654435761u + 12345u;
    // Starting at a full phase makes the first frame draw a noise value instead of holding 0.
    double held = 0, noisePhase = 1;
    Svf low, high;
    double level = 0, releaseFrom = 0;
    for (size_t n = 0; n < total; ++n) {
        size_t frame = at + n;
        if (frame >= bufferFrames) {
            if (!wrap) break;
            frame %= bufferFrames;
        }
        // Sweeps span gate and release together, reaching their end value on the last frame.
        const double t = total > 1 ? double(n) / double(total - 1) : 0;
        // Envelope: attack, decay to sustain while the gate is open, then release from wherever it is.
        if (n < gateFrames) {
            if (n < attackFrames) level = double(n) / attackFrames;
            else if (n < attackFrames + decayFrames) level = 1 - (1 - l.sustain) * double(n - attackFrames) / decayFrames;
            else level = l.sustain;
            // Remembered on every gated frame, so a note let go during its attack fades from there
            // without a jump.
            releaseFrom = level;
        } else {
            level = releaseFrom * (1 - double(n - gateFrames) / std::max<size_t>(1, releaseFrames));
        }
        // A set freq multiplies the base: it is in Hz when the base is 1, as for effects and "x"
        // hits, and a ratio when a note supplies the base.
        double frequency = (l.freq.set ? l.freq.at(t) : 1.0) * baseFrequency;
        if (l.vibratoDepth != 0) {
            double seconds = double(n) / rate;
            frequency *= std::pow(2.0, l.vibratoDepth / 12 * std::sin(2 * pi * l.vibratoRate * seconds));
        }
        double v = 0;
        int oscillators = l.detune != 0 ? 2 : 1;
        for (int o = 0; o < oscillators; ++o) {
            double f = o ? frequency * std::pow(2.0, l.detune / 1200) : frequency;
            double p = phase[o];
            switch (l.wave) {
            case Wave::Sine: v += std::sin(2 * pi * p); break;
            case Wave::Square: {
                // q is the phase counted from the falling edge, so the same correction serves both
                // edges: with duty 0.25, p = 0.25 gives q = 0.
                double dt = f / rate, q = p + 1 - l.duty;
                q -= std::floor(q);
                v += 0.7 * ((p < l.duty ? 1 : -1) + blep(p, dt) - blep(q, dt));
                break;
            }
            case Wave::Saw: v += 0.7 * (2 * p - 1 - blep(p, f / rate)); break;
            case Wave::Triangle: v += p < 0.5 ? 4 * p - 1 : 3 - 4 * p; break;
            case Wave::Noise:
                // Sample-and-hold noise: the frequency sets how often a new value is drawn.
                noisePhase += f / rate;
                // With freq at 4410 Hz a value is held for about ten frames; without freq each
                // frame draws a new one.
                if (!l.freq.set || noisePhase >= 1) {
                    noisePhase -= std::floor(noisePhase);
                    noise = noise * 1664525u + 1013904223u;
                    // The top 24 bits map to -1 up to just below 1.
                    held = double(noise >> 8) / double(1u << 23) - 1;
                }
                v += held * 0.8;
                break;
            }
            phase[o] = p + f / rate;
            phase[o] -= std::floor(phase[o]);
        }
        // Averaging keeps a detuned pair from peaking higher than a single oscillator.
        v /= oscillators;
        double lo, hi;
        if (l.lowpass.set) {
            low.step(v, l.lowpass.at(t), damping, &lo, &hi);
            v = lo;
        }
        if (l.highpass.set) {
            high.step(v, l.highpass.at(t), damping, &lo, &hi);
            v = hi;
        }
        // The envelope comes after the filters, so it also fades their ringing.
        v *= level;
        out[2 * frame] += float(v * leftPan);
        out[2 * frame + 1] += float(v * rightPan);
    }
}

std::vector<std::string> splitWords(const std::string& line) {
    // A comment starts with a word that begins with '#' (a sharp inside a note is no comment).
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        if (w[0] == '#') break;
        words.push_back(w);
    }
    return words;
}

void writeWav(const std::string& path, const std::vector<float>& stereo) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    // Bytes go out low first, as WAV requires, whatever the host's byte order.
    auto put16 = [&](uint32_t v) {
        std::fputc(int(v & 0xFF), f);
        std::fputc(int((v >> 8) & 0xFF), f);
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    uint32_t bytes = uint32_t(stereo.size() * 2);
    std::fputs("RIFF", f);
    // The size after this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for the data
    // header, plus the samples.
    put32(36 + bytes);
    std::fputs("WAVEfmt ", f);
    put32(16);
    put16(1);
    put16(2);
    put32(rate);
    put32(rate * 4);
    put16(4);
    put16(16);
    std::fputs("data", f);
    put32(bytes);
    for (float s : stereo) {
        // Clamping first keeps loud samples from wrapping round in the 16-bit cast.
        double v = std::clamp(double(s), -1.0, 1.0) * 32767.0;
        put16(uint16_t(int16_t(std::lround(v))));
    }
    // Buffered data may only reach the disk here, so a full disk can show up as a failed close.
    if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
}

} // namespace sesynth
