#include "host/Gpu.h"

namespace host {

uint32_t vertexCount(Primitive type, uint32_t n) {
    switch (type) {
    case Primitive::PointList: return n;
    case Primitive::LineList: return n * 2;
    case Primitive::LineStrip: return n + 1;
    case Primitive::TriangleList: return n * 3;
    case Primitive::TriangleStrip:
    case Primitive::TriangleFan: return n + 2;
    }
    return 0;
}

} // namespace host
