// A mesh in the device's vertex format: loaded from a .x file, its triangles sorted by subset,
// drawn one subset at a time. The vertices can be locked and rewritten in place.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/Gpu.h"

namespace meshflag {
constexpr uint32_t Managed = 0x220;
constexpr uint32_t OptimizeAttrSort = 0x02000000;
} // namespace meshflag

class CMesh {
public:
    // Result codes of load and optimize.
    static constexpr int kOk = 0;
    static constexpr int kFail = -1;

    // Reads a .x file into a mesh drawn through `device` (the options are the managed-pool flag and
    // change nothing here). Any failure leaves `out` empty and returns kFail.
    static int loadFromX(const char* file, uint32_t options, host::Gpu* device, std::unique_ptr<CMesh>& out);

    // A copy with its triangles in subset order (a stable sort), the subsets' ranges listed.
    int optimize(uint32_t flags, std::unique_ptr<CMesh>& out) const;

    // Draws the triangles of one subset with the current texture and states.
    void drawSubset(uint32_t subset);

    uint32_t getFVF() const { return fvf; }
    uint32_t getNumVertices() const;
    uint32_t getNumFaces() const { return static_cast<uint32_t>(attributes.size()); }
    uint32_t vertexSize() const { return stride; }
    // The vertices in the mesh's format, writable until unlock.
    void* lockVertexBuffer() { return vertices.data(); }
    void unlockVertexBuffer() {}

private:
    struct Range {
        uint32_t attribute = 0, faceStart = 0, faceCount = 0;
    };
    host::Gpu* device = nullptr;
    uint32_t fvf = 0;
    uint32_t stride = 0;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> attributes;
    std::vector<Range> ranges; // filled by optimize; empty means unsorted
};
