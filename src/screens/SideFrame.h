// The black panels left and right of the play field, drawn while a play scene has no stage to show.
#pragma once
#include "scene/Fade.h"

// A plain screen quad, black unless told otherwise.
class CQuad : public CQuadBase {
public:
    CQuad();
    void draw() override;
    // The texture repeats along x at the rectangle's aspect (u 0 to 2 w / h), once along y.
    void setRect(float x0, float x1, float y0, float y1);
};

class CSideFrame {
public:
    CSideFrame();
    void draw();

    CQuad left;
    CQuad right;
};
