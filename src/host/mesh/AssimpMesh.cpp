// The .x reader on assimp. assimp turns a .x file right-handed on import (z negated, v flipped,
// winding reversed); ConvertToLeftHanded undoes all three, so the game sees the file as written.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstring>

#include "core/AtomicFile.h"
#include "host/Mesh.h"

namespace host {
namespace {

uint32_t channel(float c) {
    if (!(c > 0.0f)) return 0;
    if (c >= 1.0f) return 255;
    return static_cast<uint32_t>(std::lround(c * 255.0f));
}

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

void collect(const aiScene* scene, const aiNode* node, const aiMatrix4x4& parent, MeshData& out, int depth) {
    if (depth > 64) return;
    const aiMatrix4x4 transform = parent * node->mTransformation;
    aiMatrix3x3 rotation(transform);
    for (unsigned k = 0; k < node->mNumMeshes; ++k) {
        if (node->mMeshes[k] >= scene->mNumMeshes) continue;
        const aiMesh* mesh = scene->mMeshes[node->mMeshes[k]];
        if (!mesh || !mesh->mVertices) continue;
        const size_t base = out.vertices.size();
        const bool colours = mesh->mColors[0] != nullptr;
        const bool uv = mesh->mTextureCoords[0] != nullptr;
        const bool normals = mesh->mNormals != nullptr;
        for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
            MeshVertex v;
            const aiVector3D p = transform * mesh->mVertices[i];
            v.x = p.x, v.y = p.y, v.z = p.z;
            if (normals) {
                aiVector3D n = rotation * mesh->mNormals[i];
                v.nx = n.x, v.ny = n.y, v.nz = n.z;
            }
            if (colours) {
                const aiColor4D& c = mesh->mColors[0][i];
                v.colour = channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
            }
            if (uv) v.u = mesh->mTextureCoords[0][i].x, v.v = mesh->mTextureCoords[0][i].y;
            out.vertices.push_back(v);
        }
        out.hasColours = out.hasColours || colours;
        out.hasUv = out.hasUv || uv;
        out.hasNormals = out.hasNormals || normals;
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices != 3) continue;
            bool valid = true;
            for (int c = 0; c < 3; ++c) valid = valid && face.mIndices[c] < mesh->mNumVertices;
            if (!valid) continue;
            for (int c = 0; c < 3; ++c) out.indices.push_back(static_cast<uint32_t>(base + face.mIndices[c]));
            out.attributes.push_back(mesh->mMaterialIndex);
        }
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c)
        if (node->mChildren[c]) collect(scene, node->mChildren[c], transform, out, depth + 1);
}

bool convert(const aiScene* scene, Assimp::Importer& importer, MeshData& out, std::string* error) {
    out = MeshData{};
    if (!scene || !scene->mRootNode) {
        if (error) *error = importer.GetErrorString();
        return false;
    }
    collect(scene, scene->mRootNode, aiMatrix4x4(), out, 0);
    if (out.attributes.empty()) return fail(error, "no triangles");
    for (const MeshVertex& v : out.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.u) ||
            !std::isfinite(v.v))
            return fail(error, "a coordinate that is not a number");
    return true;
}

constexpr unsigned kSteps = aiProcess_ConvertToLeftHanded | aiProcess_Triangulate | aiProcess_JoinIdenticalVertices;

} // namespace

bool loadMeshXFromMemory(const void* data, size_t size, MeshData& out, std::string* error) {
    out = MeshData{};
    if (!data || size < 16) return fail(error, "too short");
    if (size > kMaxMeshFileBytes) return fail(error, "too large");
    if (std::memcmp(data, "xof ", 4) != 0) return fail(error, "not a .x file");
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(data, size, kSteps, "x");
    return convert(scene, importer, out, error);
}

bool loadMeshX(const char* path, MeshData& out, std::string* error) {
    out = MeshData{};
    std::string bytes;
    if (!path || !atomicfile::readAll(path, &bytes, kMaxMeshFileBytes + 1)) return fail(error, "cannot be read");
    return loadMeshXFromMemory(bytes.data(), bytes.size(), out, error);
}

} // namespace host
