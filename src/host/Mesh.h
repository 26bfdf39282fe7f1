// Triangle meshes read from DirectX .x files: vertices with position, an optional colour and an
// optional texture coordinate set, triangle indices and one attribute (subset) per triangle.
// Coordinates stay in the file's own left-handed frame with v running down the picture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct MeshVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    uint32_t colour = 0xFFFFFFFF; // 0xAARRGGBB
    float u = 0, v = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;    // three a triangle
    std::vector<uint32_t> attributes; // one a triangle
    bool hasNormals = false;
    bool hasColours = false;
    bool hasUv = false;
};

// Largest file the reader accepts; the game's meshes are a few kilobytes.
constexpr size_t kMaxMeshFileBytes = size_t(16) << 20;

// False with a reason in *error when the file is missing, damaged or holds no triangles.
bool loadMeshX(const char* path, MeshData& out, std::string* error = nullptr);
bool loadMeshXFromMemory(const void* data, size_t size, MeshData& out, std::string* error = nullptr);

} // namespace host
