// The .x reader on any bytes: it either refuses them or yields triangles whose indices and
// attributes all stay inside what it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "host/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::MeshData mesh;
    if (!host::loadMeshXFromMemory(data, size, mesh)) return 0;
    if (mesh.indices.size() != mesh.attributes.size() * 3) std::abort();
    for (uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) std::abort();
    return 0;
}
