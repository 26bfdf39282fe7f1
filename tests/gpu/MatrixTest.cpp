/*
 * Checks the matrix helpers and MatrixStack by sending known points through them and comparing the
 * results. A point is a row vector on the left of the matrix, so in a product the left factor acts
 * first, and the expected values depend on that order. The stack test is one running sequence:
 * each step works on the top entry left by the steps before it, so moving or dropping one changes
 * the later numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Matrix.h"

namespace {
constexpr float kPi = 3.141592654f;

// The slack of 1e-4 is needed because kPi is rounded to a float, so a quarter turn leaves a tiny
// remainder where the exact answer is 0.
void expectNear(const Vec3& got, const Vec3& want, const char* name) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << name;
    EXPECT_NEAR(got.y, want.y, 1e-4) << name;
    EXPECT_NEAR(got.z, want.z, 1e-4) << name;
}
} // namespace

TEST(Matrix, TransformsInTheRowVectorConvention) {
    struct Case {
        const char* name;
        host::Matrix m;
        Vec3 in, out;
    };
    const Case cases[] = {
        {"translation", matrix::translation(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
        {"scaling", matrix::scaling(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
        {"rotation X takes y to z", matrix::rotationX(kPi / 2), {0, 1, 0}, {0, 0, 1}},
        {"rotation Y takes x to -z", matrix::rotationY(kPi / 2), {1, 0, 0}, {0, 0, -1}},
        {"rotation Z takes x to y", matrix::rotationZ(kPi / 2), {1, 0, 0}, {0, 1, 0}},
        {"rotation about the Y axis", matrix::rotationAxis({0, 2, 0}, kPi / 2), {1, 0, 0}, {0, 0, -1}},
        {"yaw-pitch-roll rolls first, yaws last", matrix::rotationYawPitchRoll(kPi / 2, 0, kPi / 2), {1, 0, 0},
         {0, 1, 0}},
        {"yaw-pitch-roll: roll then yaw of z", matrix::rotationYawPitchRoll(kPi / 2, 0, kPi / 2), {0, 0, 1},
         {1, 0, 0}},
        {"multiply applies the left one first",
         matrix::multiply(matrix::translation(1, 0, 0), matrix::rotationZ(kPi / 2)), {0, 0, 0}, {0, 1, 0}},
        // The game scene's camera: eye above, looking down, +z up on screen.
        {"look-at: x stays right", matrix::lookAtLH({0, 100, 0}, {0, 0, 0}, {0, 0, 1}), {1, 0, 0}, {1, 0, 100}},
        {"look-at: z is up", matrix::lookAtLH({0, 100, 0}, {0, 0, 0}, {0, 0, 1}), {0, 0, 1}, {0, 1, 100}},
        {"perspective: near plane at depth 0", matrix::perspectiveFovLH(kPi / 4, 1, 0.1f, 200), {0, 0, 0.1f},
         {0, 0, 0}},
        {"perspective: far plane at depth 1", matrix::perspectiveFovLH(kPi / 4, 1, 0.1f, 200), {0, 0, 200},
         {0, 0, 1}},
    };
    for (const Case& c : cases) expectNear(matrix::transformCoord(c.in, c.m), c.out, c.name);
}

TEST(Matrix, InverseUndoesAndRefusesSingular) {
    const host::Matrix m =
        matrix::multiply(matrix::rotationYawPitchRoll(0.3f, -0.2f, 0.7f), matrix::translation(4, -5, 6));
    // Starts false so that the true below must come from the call. The second call then has to
    // overwrite that true: a scale of 0 on y makes the determinant 0.
    bool ok = false;
    const host::Matrix inv = matrix::inverse(m, &ok);
    EXPECT_TRUE(ok);
    expectNear(matrix::transformCoord(matrix::transformCoord({1, 2, 3}, m), inv), {1, 2, 3}, "round trip");
    matrix::inverse(matrix::scaling(1, 0, 1), &ok);
    EXPECT_FALSE(ok);
}

TEST(Matrix, StackComposesPlainAfterAndLocalBefore) {
    MatrixStack s;
    s.translate(10, 0, 0);
    s.push();
    s.rotateYawPitchRoll(0, 0, kPi / 2); // after the translation: the translated point turns too
    expectNear(matrix::transformCoord({0, 0, 0}, s.top()), {0, 10, 0}, "plain");
    s.pop();
    s.push();
    s.rotateYawPitchRollLocal(0, 0, kPi / 2); // before: turn in place, then translate
    expectNear(matrix::transformCoord({1, 0, 0}, s.top()), {10, 1, 0}, "local");
    // Local calls go in front of what is there, so the last one acts first: (1,0,0) scales to
    // (2,0,0), shifts to (2,5,0), turns to (-5,2,0) and lands at (5,2,0).
    s.translateLocal(0, 5, 0);
    s.scaleLocal(2, 2, 2);
    expectNear(matrix::transformCoord({1, 0, 0}, s.top()), {5, 2, 0}, "local chain");
    s.pop();
    expectNear(matrix::transformCoord({0, 0, 0}, s.top()), {10, 0, 0}, "popped");
    s.scale(2, 2, 2);
    expectNear(matrix::transformCoord({0, 0, 0}, s.top()), {20, 0, 0}, "scale after");
    // Acts before the translation and the scale already on the stack: 0 + 1, then + 10, then times
    // 2 gives 22.
    s.multMatrixLocal(matrix::translation(1, 0, 0));
    expectNear(matrix::transformCoord({0, 0, 0}, s.top()), {22, 0, 0}, "mult local");
    s.loadIdentity();
    // The Z turn acts first and takes x to y, which the Y turn leaves alone. In the other order
    // the point would end at (0,0,-1).
    s.rotateAxisLocal({0, 0, 1}, kPi / 2);
    s.rotateAxis({0, 1, 0}, kPi / 2);
    expectNear(matrix::transformCoord({1, 0, 0}, s.top()), {0, 1, 0}, "axes");
    EXPECT_EQ(s.depth(), 1u);
    s.pop(); // the last entry becomes the identity
    s.loadMatrix(matrix::translation(0, 0, 3));
    expectNear(matrix::transformCoord({0, 0, 0}, s.top()), {0, 0, 3}, "load");
}
