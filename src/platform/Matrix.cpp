// glm works with column vectors. The memory of a glm matrix for column vectors is exactly the memory of
// the same transform for row vectors (each is the other's transpose, and glm stores by columns), so
// matrices cross over by copying; only the order of a product turns round.
#include "platform/Matrix.h"

#include <cmath>
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace {
glm::mat4 toGlm(const host::Matrix& m) {
    glm::mat4 g;
    // Element [i][j] lands at [i][j] on both sides: the x translation in m[3][0] is the thirteenth
    // float in memory here and in glm.
    std::memcpy(&g[0][0], &m.m[0][0], sizeof(float) * 16);
    return g;
}

host::Matrix fromGlm(const glm::mat4& g) {
    host::Matrix m;
    std::memcpy(&m.m[0][0], &g[0][0], sizeof(float) * 16);
    return m;
}

glm::vec3 toGlm(const Vec3& v) { return {v.x, v.y, v.z}; }
} // namespace

namespace matrix {

host::Matrix identity() { return host::Matrix{}; }

host::Matrix perspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    // The ZO form gives depth 0 at zNear and 1 at zFar. The two must differ and aspect must not be
    // zero, as both enter divisions.
    return fromGlm(glm::perspectiveLH_ZO(fovY, aspect, zNear, zFar));
}

host::Matrix lookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up) {
    // The eye must not coincide with the target, nor `up` be parallel to the view direction;
    // either leaves a zero vector to normalise.
    return fromGlm(glm::lookAtLH(toGlm(eye), toGlm(at), toGlm(up)));
}

// A quarter turn takes Y to Z here, Z to X in rotationY and X to Y in rotationZ.
host::Matrix rotationX(float angle) { return fromGlm(glm::rotate(glm::mat4(1.0f), angle, glm::vec3(1, 0, 0))); }
host::Matrix rotationY(float angle) { return fromGlm(glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 1, 0))); }
host::Matrix rotationZ(float angle) { return fromGlm(glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 0, 1))); }

host::Matrix rotationAxis(const Vec3& axis, float angle) {
    glm::vec3 a = toGlm(axis);
    // glm::rotate normalises the axis, so its length does not matter, but a zero axis would divide
    // by zero; it gives no rotation instead.
    if (glm::dot(a, a) == 0.0f) return identity();
    return fromGlm(glm::rotate(glm::mat4(1.0f), angle, a));
}

host::Matrix rotationYawPitchRoll(float yaw, float pitch, float roll) {
    return multiply(multiply(rotationZ(roll), rotationX(pitch)), rotationY(yaw));
}

host::Matrix translation(float x, float y, float z) {
    // A default host::Matrix is the identity, so only the fourth row needs filling in.
    host::Matrix m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

host::Matrix scaling(float x, float y, float z) {
    host::Matrix m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    return m;
}

// The operands swap because glm applies the right-hand one first. Scaling by 2, then translating
// by 1 takes x = 1 to 3; the other order would give 4.
host::Matrix multiply(const host::Matrix& a, const host::Matrix& b) { return fromGlm(toGlm(b) * toGlm(a)); }

host::Matrix inverse(const host::Matrix& m, bool* ok) {
    const glm::mat4 g = toGlm(m);
    const float det = glm::determinant(g);
    // The finite test also rejects a determinant that is NaN or overflowed. Callers that must tell
    // the fallback from a real identity have to pass ok.
    const bool invertible = det != 0.0f && std::isfinite(det);
    if (ok) *ok = invertible;
    return invertible ? fromGlm(glm::inverse(g)) : identity();
}

Vec3 transformCoord(const Vec3& p, const host::Matrix& m) {
    const auto& a = m.m;
    const float x = p.x * a[0][0] + p.y * a[1][0] + p.z * a[2][0] + a[3][0];
    const float y = p.x * a[0][1] + p.y * a[1][1] + p.z * a[2][1] + a[3][1];
    const float z = p.x * a[0][2] + p.y * a[1][2] + p.z * a[2][2] + a[3][2];
    const float w = p.x * a[0][3] + p.y * a[1][3] + p.z * a[2][3] + a[3][3];
    // A point with w = 0 has no finite position, so it is returned undivided.
    if (w == 0.0f) return {x, y, z};
    return {x / w, y / w, z / w};
}

} // namespace matrix

// Starts with one identity entry; the stack never becomes empty, as the other methods use back()
// without a test.
MatrixStack::MatrixStack() : entries(1) {}

// The vector may move its storage here, so a reference obtained from top() must not be kept across
// a push.
void MatrixStack::push() { entries.push_back(entries.back()); }

void MatrixStack::pop() {
    if (entries.size() > 1) entries.pop_back();
    else entries.back() = host::Matrix{};
}

void MatrixStack::loadIdentity() { entries.back() = host::Matrix{}; }
void MatrixStack::loadMatrix(const host::Matrix& m) { entries.back() = m; }
void MatrixStack::multMatrix(const host::Matrix& m) { entries.back() = matrix::multiply(entries.back(), m); }
// With a scaling by 2 on top, translateLocal(1, 0, 0) moves the result by 2, since the scaling
// follows it; translate(1, 0, 0) moves it by 1.
void MatrixStack::multMatrixLocal(const host::Matrix& m) { entries.back() = matrix::multiply(m, entries.back()); }
void MatrixStack::rotateAxis(const Vec3& axis, float angle) { multMatrix(matrix::rotationAxis(axis, angle)); }
void MatrixStack::rotateAxisLocal(const Vec3& axis, float angle) {
    multMatrixLocal(matrix::rotationAxis(axis, angle));
}
void MatrixStack::rotateYawPitchRoll(float yaw, float pitch, float roll) {
    multMatrix(matrix::rotationYawPitchRoll(yaw, pitch, roll));
}
void MatrixStack::rotateYawPitchRollLocal(float yaw, float pitch, float roll) {
    multMatrixLocal(matrix::rotationYawPitchRoll(yaw, pitch, roll));
}
void MatrixStack::scale(float x, float y, float z) { multMatrix(matrix::scaling(x, y, z)); }
void MatrixStack::scaleLocal(float x, float y, float z) { multMatrixLocal(matrix::scaling(x, y, z)); }
void MatrixStack::translate(float x, float y, float z) { multMatrix(matrix::translation(x, y, z)); }
void MatrixStack::translateLocal(float x, float y, float z) { multMatrixLocal(matrix::translation(x, y, z)); }
