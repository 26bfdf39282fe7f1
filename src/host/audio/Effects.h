// The buffer effects of the second effect bus: a reverb of about one second's decay and a plain
// feedback echo behind it. Stereo float, processed in place.
#pragma once
#include <cstddef>
#include <vector>

namespace host {

class Reverb {
public:
    Reverb();
    void clear();
    // Adds the reverberation of the block to it (dry stays in).
    void process(float* stereo, size_t frames);

private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float feedback = 0, damp = 0.2f, filtered = 0;
    };
    struct Allpass {
        std::vector<float> line;
        size_t pos = 0;
    };
    Comb combs[2][4];
    Allpass allpasses[2][2];
};

class Echo {
public:
    Echo();
    void clear();
    // Half dry, half a 500 ms delay fed back at one half.
    void process(float* stereo, size_t frames);

private:
    std::vector<float> line[2];
    size_t pos = 0;
};

} // namespace host
