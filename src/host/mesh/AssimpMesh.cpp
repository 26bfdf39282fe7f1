// The .x reader on assimp. assimp turns a .x file right-handed on import (z negated, v flipped,
// winding reversed); ConvertToLeftHanded undoes all three, so the game sees the file as written.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cctype>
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

// The game's meshes are text files of a few hundred vertices. A declared count far beyond what a
// 16-bit index can reach would only make the parser reserve memory for nothing: refused up front.
bool countsInRange(const char* text, size_t size) {
    constexpr uint64_t kMaxCount = 0x30000;
    for (size_t i = 0; i < size; ++i) {
        if (text[i] < '0' || text[i] > '9') continue;
        const bool fraction = i > 0 && (text[i - 1] == '.' || text[i - 1] == 'e' || text[i - 1] == 'E' ||
                                        text[i - 1] == '-' || text[i - 1] == '+');
        uint64_t value = 0;
        size_t j = i;
        while (j < size && text[j] >= '0' && text[j] <= '9') {
            if (value <= kMaxCount) value = value * 10 + uint64_t(text[j] - '0');
            ++j;
        }
        const bool decimal = j < size && (text[j] == '.' || text[j] == 'e' || text[j] == 'E');
        if (!fraction && !decimal && value > kMaxCount) return false;
        i = j;
    }
    return true;
}

// The parser of the library trusts a file's structure: unknown blocks and material lists that do not
// match their materials make it fail badly. Checked here first: only the blocks a mesh file of the
// game is made of, braces that close, and each material list naming as many materials as it holds.
bool structureSound(const char* text, size_t size) {
    static const char* const known[] = {"template", "Header", "Frame", "FrameTransformMatrix", "Mesh",
                                        "MeshMaterialList", "Material", "MeshTextureCoords", "MeshVertexColors",
                                        "MeshNormals", "TextureFilename"};
    struct Open {
        bool materialList = false;
        bool isTemplate = false;
        uint64_t declared = 0;
        uint64_t held = 0;
    };
    std::vector<Open> open;
    std::string last;      // the last word
    bool afterBrace = true; // a material list's count is the first number after its brace
    for (size_t i = 16; i < size; ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < size && text[i + 1] == '/') {
            while (i < size && text[i] != '\n') ++i;
            continue;
        }
        if (c == '#') {
            while (i < size && text[i] != '\n') ++i;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t j = i;
            while (j < size && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
            const std::string word(text + i, j - i);
            if (last.empty() || !open.empty() || true) last = last.empty() ? word : last;
            // Only the first word before a brace names the block.
            i = j - 1;
            continue;
        }
        if (c == '{') {
            if (open.size() > 32) return false;
            Open o;
            if (!open.empty() && open.back().isTemplate) {
                o.isTemplate = true;
            } else if (!last.empty()) {
                bool ok = false;
                for (const char* k : known) ok = ok || last == k;
                if (!ok) return false;
                o.isTemplate = last == "template";
                o.materialList = last == "MeshMaterialList";
                if (last == "Material" && !open.empty() && open.back().materialList) ++open.back().held;
            } else {
                // A reference to a named object, "{ name }": materials are never shared in our files.
                if (!open.empty() && open.back().materialList) return false;
            }
            open.push_back(o);
            last.clear();
            afterBrace = true;
            continue;
        }
        if (c == '}') {
            if (open.empty()) return false;
            const Open o = open.back();
            open.pop_back();
            if (o.materialList && o.declared != o.held) return false;
            last.clear();
            continue;
        }
        if (c >= '0' && c <= '9' && afterBrace && !open.empty() && open.back().materialList) {
            uint64_t v = 0;
            while (i < size && text[i] >= '0' && text[i] <= '9' && v < 1000000) v = v * 10 + uint64_t(text[i++] - '0');
            --i;
            open.back().declared = v;
            afterBrace = false;
            continue;
        }
        if (c == ';' || c == ',') last.clear();
        if (!std::isspace(static_cast<unsigned char>(c))) afterBrace = afterBrace && (c == '{');
    }
    return open.empty();
}

constexpr unsigned kSteps = aiProcess_ConvertToLeftHanded | aiProcess_Triangulate | aiProcess_JoinIdenticalVertices;

} // namespace

bool loadMeshXFromMemory(const void* data, size_t size, MeshData& out, std::string* error) {
    out = MeshData{};
    if (!data || size < 16) return fail(error, "too short");
    if (size > kMaxMeshFileBytes) return fail(error, "too large");
    const char* text = static_cast<const char*>(data);
    if (std::memcmp(text, "xof ", 4) != 0) return fail(error, "not a .x file");
    // Only the text form, the one the game's meshes are written in.
    if (std::memcmp(text + 8, "txt ", 4) != 0) return fail(error, "not a text .x file");
    for (int i : {4, 5, 6, 7, 12, 13, 14, 15})
        if (text[i] < '0' || text[i] > '9') return fail(error, "a damaged header");
    if (std::memcmp(text + 12, "0032", 4) != 0 && std::memcmp(text + 12, "0064", 4) != 0)
        return fail(error, "a damaged header");
    if (!countsInRange(text, size)) return fail(error, "a count beyond any mesh");
    if (!structureSound(text, size)) return fail(error, "damaged structure");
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
