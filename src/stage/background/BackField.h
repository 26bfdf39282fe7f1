// The stage-start intro of the play scenes: a sheet of the stage picture lying just below the camera
// folds along its hinges into a paper dart and flies off during the first 200 frames of a stage.
#pragma once
#include <cstdint>
#include <memory>

#include "core/SmartPtr.h"
#include "platform/DG.h"
#include "platform/Matrix.h"
#include "platform/Texture.h"

class BackField {
public:
    static constexpr uint32_t kVertexCount = 42;
    static constexpr uint32_t kPieceCount = 10;

    // Throws when the vertex buffer cannot be made.
    BackField();
    ~BackField();
    BackField(const BackField&) = delete;
    BackField& operator=(const BackField&) = delete;

    // Flat again, at the start position.
    void reset();
    void update();
    void draw();

    // The sheet as built (the right half mirrors the left).
    static void buildVertices(WorldVertex (&out)[kVertexCount]);

    uint32_t frame = 0;
    std::unique_ptr<host::VertexBuffer> vertices;
    float axes[kPieceCount][3] = {};
    float angles[kPieceCount] = {};
    smart_ptr<CTexture> texture;
    std::unique_ptr<MatrixStack> stack;
    float flightX = 0, flightY = 0, flightZ = 0;
    float flightYaw = 0, flightPitch = 0, flightRoll = 0;

private:
    void drawPiece(const host::Matrix& flight, uint32_t first, uint32_t triangles);
};
