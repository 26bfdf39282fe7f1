/*
 * Draws two black strips beside the play field, each a four-vertex quad in screen coordinates
 * whose corners are placed once in the constructor and submitted again at each draw.
 */
#include "screens/SideFrame.h"

#include "core/Singleton.h"
#include "platform/DG.h"

CQuad::CQuad() {
    const float corners[4][2] = {{0, 0}, {64, 0}, {0, 64}, {64, 64}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = corners[i][0];
        vertices[i].y = corners[i][1];
        vertices[i].diffuse = 0xff000000u;
        vertices[i].rhw = 1.0f;
    }
}

void CQuad::draw() {
    singleton<CDG>::get()->device->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, vertices, sizeof(ScreenVertex));
}

void CQuad::setRect(float x0, float x1, float y0, float y1) {
    // A panel 21 wide and 482 high gets 2 * 21 / 482, about 0.087. y0 and y1 must differ, as their
    // difference is the divisor.
    const float uRight = 2.0f * (x1 - x0) / (y1 - y0);
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, uRight, 0}, {x0, y1, 0, 1}, {x1, y1, uRight, 1}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = corners[i][0];
        vertices[i].y = corners[i][1];
        vertices[i].u = corners[i][2];
        vertices[i].v = corners[i][3];
    }
}

CSideFrame::CSideFrame() {
    left.setRect(-1, 20, -1, 481);
    right.setRect(410, 641, -1, 481);
}

void CSideFrame::draw() {
    CDG* dg = singleton<CDG>::get();
    // Set once for both panels, since CQuad::draw submits vertices and sets no state.
    dg->setTexture(static_cast<host::Texture*>(nullptr));
    dg->setFVF(kScreenVertexFVF);
    left.draw();
    right.draw();
}
