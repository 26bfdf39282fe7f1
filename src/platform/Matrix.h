// Matrix helpers of the drawing code, on glm. Every matrix here is in the row-vector convention of
// host::Matrix: a point p is transformed as p * M, the translation sits in the fourth row, and
// multiply(a, b) applies a first, then b. Coordinates are left-handed; projections map depth to 0..1.
#pragma once
#include <vector>

#include "host/Gpu.h"

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

namespace matrix {

host::Matrix identity();
// Left-handed perspective: vertical field of view fovY (radians), aspect = width / height.
host::Matrix perspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
// Left-handed view: the eye looks at `at`, `up` gives the screen's up direction.
host::Matrix lookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up);
// Rotations by `angle` radians, clockwise seen from the positive axis toward the origin (left-handed).
host::Matrix rotationX(float angle);
host::Matrix rotationY(float angle);
host::Matrix rotationZ(float angle);
host::Matrix rotationAxis(const Vec3& axis, float angle);
// Roll about Z first, then pitch about X, then yaw about Y.
host::Matrix rotationYawPitchRoll(float yaw, float pitch, float roll);
host::Matrix translation(float x, float y, float z);
host::Matrix scaling(float x, float y, float z);
// a first, then b (a * b).
host::Matrix multiply(const host::Matrix& a, const host::Matrix& b);
// The inverse; a singular matrix gives the identity and *ok false.
host::Matrix inverse(const host::Matrix& m, bool* ok = nullptr);
// p * m with the result divided by its w.
Vec3 transformCoord(const Vec3& p, const host::Matrix& m);

} // namespace matrix

// A stack of matrices for composing world transforms. The plain forms append the new transform
// after the top (top = top * M: applied after what is already there); the Local forms put it before
// (top = M * top: applied first, in the frame of the current top).
class MatrixStack {
public:
    MatrixStack();
    void push();  // duplicates the top
    void pop();   // a pop of the last entry leaves the identity
    void loadIdentity();
    void loadMatrix(const host::Matrix& m);
    void multMatrix(const host::Matrix& m);
    void multMatrixLocal(const host::Matrix& m);
    void rotateAxis(const Vec3& axis, float angle);
    void rotateAxisLocal(const Vec3& axis, float angle);
    void rotateYawPitchRoll(float yaw, float pitch, float roll);
    void rotateYawPitchRollLocal(float yaw, float pitch, float roll);
    void scale(float x, float y, float z);
    void scaleLocal(float x, float y, float z);
    void translate(float x, float y, float z);
    void translateLocal(float x, float y, float z);
    const host::Matrix& top() const { return entries.back(); }
    size_t depth() const { return entries.size(); }

private:
    std::vector<host::Matrix> entries;
};
