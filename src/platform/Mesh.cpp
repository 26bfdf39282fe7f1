/*
 * Loads a model into packed vertex bytes, an index list and one attribute number per triangle, and
 * draws the triangles of a chosen attribute straight from that memory. A loaded mesh can be drawn
 * as it is, in runs of equal attributes; optimize makes a sorted copy whose ranges let drawSubset
 * issue one call per attribute. No texture or material is set here, so the caller does that before
 * each subset.
 */
#include "platform/Mesh.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/Singleton.h"
#include "host/Mesh.h"
#include "platform/DG.h"

namespace {

void put(std::vector<uint8_t>& out, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}

} // namespace

int CMesh::loadFromX(const char* file, uint32_t, host::Gpu* device, std::unique_ptr<CMesh>& out) {
    // Cleared first, so every failure below leaves the caller with null rather than an earlier
    // mesh.
    out.reset();
    host::MeshData data;
    if (!host::loadMeshX(file, data)) return kFail;
    // 16-bit indices, as the device draws them.
    if (data.vertices.size() > 0xFFFF) return kFail;
    auto mesh = std::make_unique<CMesh>();
    mesh->device = device;
    mesh->fvf = host::fvf::Xyz | (data.hasNormals ? 0x010u : 0u) | (data.hasColours ? host::fvf::Diffuse : 0u) |
                (data.hasUv ? host::fvf::Tex1 : 0u);
    // Must agree with the fvf flags above and the order of the put calls below: position, normal
    // and texture coordinates make 12 + 12 + 8 = 32 bytes.
    mesh->stride = 12 + (data.hasNormals ? 12 : 0) + (data.hasColours ? 4 : 0) + (data.hasUv ? 8 : 0);
    mesh->vertices.reserve(data.vertices.size() * mesh->stride);
    for (const host::MeshVertex& v : data.vertices) {
        put(mesh->vertices, &v.x, 12);
        if (data.hasNormals) put(mesh->vertices, &v.nx, 12);
        if (data.hasColours) put(mesh->vertices, &v.colour, 4);
        if (data.hasUv) put(mesh->vertices, &v.u, 8);
    }
    mesh->indices.assign(data.indices.begin(), data.indices.end());
    mesh->attributes = std::move(data.attributes);
    out = std::move(mesh);
    return kOk;
}

int CMesh::optimize(uint32_t, std::unique_ptr<CMesh>& out) const {
    auto mesh = std::make_unique<CMesh>();
    mesh->device = device;
    mesh->fvf = fvf;
    mesh->stride = stride;
    mesh->vertices = vertices;
    std::vector<uint32_t> order(attributes.size());
    std::iota(order.begin(), order.end(), 0u);
    // Triangles are sorted through their numbers, and a stable sort keeps their order within an
    // attribute: attributes {1, 0, 1} give the order 1, 0, 2. Vertices do not move, so the indices
    // stay valid.
    std::stable_sort(order.begin(), order.end(),
                     [this](uint32_t a, uint32_t b) { return attributes[a] < attributes[b]; });
    mesh->indices.reserve(indices.size());
    mesh->attributes.reserve(attributes.size());
    for (uint32_t f : order) {
        mesh->indices.insert(mesh->indices.end(), indices.begin() + f * 3, indices.begin() + f * 3 + 3);
        mesh->attributes.push_back(attributes[f]);
        // A change of attribute opens a range with count 0, which the line after it raises. The
        // example gives attribute 0 at face 0 with one face, and attribute 1 at face 1 with two.
        if (mesh->ranges.empty() || mesh->ranges.back().attribute != attributes[f])
            mesh->ranges.push_back({attributes[f], static_cast<uint32_t>(mesh->attributes.size() - 1), 0});
        ++mesh->ranges.back().faceCount;
    }
    out = std::move(mesh);
    return kOk;
}

// A mesh without a layout has stride 0 and counts as empty, which avoids the division.
uint32_t CMesh::getNumVertices() const { return stride ? static_cast<uint32_t>(vertices.size() / stride) : 0; }

void CMesh::drawSubset(uint32_t subset) {
    if (!device) return;
    // Goes through CDG when there is one, since other drawing code reads its currentFVF to restore
    // the format later.
    if (singleton<CDG>::exists()) singleton<CDG>::get()->setFVF(fvf);
    else device->setFVF(fvf);
    const uint32_t count = getNumVertices();
    if (!ranges.empty()) {
        for (const Range& r : ranges)
            if (r.attribute == subset && r.faceCount)
                device->drawIndexedPrimitiveUP(host::Primitive::TriangleList, count, r.faceCount,
                                               indices.data() + r.faceStart * 3, vertices.data(), stride);
        return;
    }
    // Unsorted: one draw per run of the subset's triangles.
    size_t f = 0;
    // Attributes {0, 0, 1, 0} with subset 0 give two draws, of two triangles and of one.
    while (f < attributes.size()) {
        if (attributes[f] != subset) {
            ++f;
            continue;
        }
        size_t end = f;
        while (end < attributes.size() && attributes[end] == subset) ++end;
        device->drawIndexedPrimitiveUP(host::Primitive::TriangleList, count, static_cast<uint32_t>(end - f),
                                       indices.data() + f * 3, vertices.data(), stride);
        f = end;
    }
}
