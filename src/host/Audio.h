// The sound card: a music bus and two effect buses fed by our own mixer.
#pragma once

namespace host {

class Audio {
public:
    virtual ~Audio() = default;
};

} // namespace host
