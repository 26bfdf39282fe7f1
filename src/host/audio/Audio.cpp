#include "host/Audio.h"

#include "core/AtomicFile.h"
#include "host/audio/WavReader.h"

namespace host {

Sound Audio::load(const std::string& path, std::string* error) {
    std::string bytes;
    // A file longer than the longest sound we hold is read only as far as that needs.
    if (!atomicfile::readAll(path, &bytes, wav::maxFrames * 4 + (1u << 20))) {
        if (error) *error = "cannot open";
        return nullptr;
    }
    auto data = std::make_shared<SoundData>();
    if (!wav::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), data.get(), error)) return nullptr;
    return data;
}

} // namespace host
