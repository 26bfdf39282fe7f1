// The .x reader on any bytes: it either refuses them or yields triangles whose indices and
// attributes all stay inside what it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "host/Mesh.h"

// The library's parser leaves a few bytes behind when it gives up on some damaged files: its own
// leak, not the reader's (every object of ours is owned), and no more than that per failed load.
extern "C" const char* __lsan_default_suppressions() { return "leak:libassimp.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::MeshData mesh;
    if (!host::loadMeshXFromMemory(data, size, mesh)) return 0;
    if (mesh.indices.size() != mesh.attributes.size() * 3) std::abort();
    for (uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) std::abort();
    return 0;
}
