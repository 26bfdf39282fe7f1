// Builds a text .x mesh (positions, vertex colours, one texture coordinate set, one material) from a
// list of simple shapes, one a line:
//   box     cx cz width depth y0 y1            u0 v0 u1 v1 colour
//   roof    cx cz width depth y0 y1 overhang   u0 v0 u1 v1 colour   (gable, ridge along z)
//   cone    cx cz radius y0 y1 sides           u0 v0 u1 v1 colour
//   mountain radius base peak rings sides seed colour
// Coordinates are left-handed with y up; every face is wound clockwise seen from outside.
// Usage: meshwriter <source> <output.x>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One corner with its texture coordinates and a colour packed as 0xAARRGGBB, the layout shade()
// and write() take apart.
struct V {
    double x, y, z, u, v;
    uint32_t colour;
};
// Three indices make a triangle. tri() appends three new vertices for each one, so faces share no
// corners and each can have its own colour and texture coordinates.
struct Mesh {
    std::vector<V> vertices;
    std::vector<uint32_t> indices;
};

struct P {
    double x, y, z;
};
P sub(P a, P b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P cross(P a, P b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(P a, P b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A triangle facing away from `inside`.
void tri(Mesh& m, V a, V b, V c, P inside) {
    // Only the positions decide the winding; texture coordinates and colour travel along when
    // corners are swapped.
    const P pa{a.x, a.y, a.z}, pb{b.x, b.y, b.z}, pc{c.x, c.y, c.z};
    const P centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
    // The cross product is the face normal and points to the side from which a, b, c run clockwise
    // in left-handed space. If it leans towards `inside`, swapping two corners turns the face
    // round. With a (0,1,0), b (0,1,1), c (1,1,0) it is (0,1,0), so above an inside point at the
    // origin the order stays.
    if (dot(cross(sub(pb, pa), sub(pc, pa)), sub(centre, inside)) < 0) std::swap(b, c);
    // Taken before the pushes, so that it is the index of the first new vertex.
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back(a), m.vertices.push_back(b), m.vertices.push_back(c);
    m.indices.push_back(base), m.indices.push_back(base + 1), m.indices.push_back(base + 2);
}

// Split along the a-c diagonal. The corners must follow the outline, in either direction, since
// tri() settles the winding of each half; a crossed order would give overlapping triangles.
void quad(Mesh& m, V a, V b, V c, V d, P inside) { // a b / d c around the quad
    tri(m, a, b, c, inside);
    tri(m, a, c, d, inside);
}

// Scales red, green and blue and keeps alpha. A channel of 128 at 0.85 becomes 108, the fraction
// being dropped.
uint32_t shade(uint32_t colour, double f) {
    // mountain() passes factors up to 1.15, so the cap at 255 is needed: 255 * 1.15 is 293, which
    // would spill into the next channel.
    auto ch = [&](int s) { return static_cast<uint32_t>(std::fmin(255.0, ((colour >> s) & 255) * f)) << s; };
    return (colour & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}

void box(Mesh& m, double cx, double cz, double w, double d, double y0, double y1, double u0, double v0, double u1,
         double v1, uint32_t col) {
    // cx and cz are the middle of the footprint: cx 0 with width 4 spans -2 to 2.
    const double x0 = cx - w / 2, x1 = cx + w / 2, z0 = cz - d / 2, z1 = cz + d / 2;
    const P in{cx, (y0 + y1) / 2, cz};
    const uint32_t side = shade(col, 0.85);
    // v0 belongs to the upper edge and v1 to the lower. The two faces across z keep the full
    // colour and the two across x are darkened, which makes the corners show without lighting.
    quad(m, {x0, y1, z0, u0, v0, col}, {x1, y1, z0, u1, v0, col}, {x1, y0, z0, u1, v1, col}, {x0, y0, z0, u0, v1, col}, in);
    quad(m, {x0, y1, z1, u0, v0, col}, {x1, y1, z1, u1, v0, col}, {x1, y0, z1, u1, v1, col}, {x0, y0, z1, u0, v1, col}, in);
    quad(m, {x0, y1, z0, u0, v0, side}, {x0, y1, z1, u1, v0, side}, {x0, y0, z1, u1, v1, side}, {x0, y0, z0, u0, v1, side}, in);
    quad(m, {x1, y1, z0, u0, v0, side}, {x1, y1, z1, u1, v0, side}, {x1, y0, z1, u1, v1, side}, {x1, y0, z0, u0, v1, side}, in);
    // The top closes the box; no bottom face is made.
    quad(m, {x0, y1, z0, u0, v0, col}, {x1, y1, z0, u1, v0, col}, {x1, y1, z1, u1, v1, col}, {x0, y1, z1, u0, v1, col}, in);
}

void roof(Mesh& m, double cx, double cz, double w, double d, double y0, double y1, double over, double u0, double v0,
          double u1, double v1, uint32_t col) {
    // The overhang is added on all four sides: width 4 with overhang 0.5 reaches from -2.5 to 2.5
    // around cx.
    const double x0 = cx - w / 2 - over, x1 = cx + w / 2 + over, z0 = cz - d / 2 - over, z1 = cz + d / 2 + over;
    // A point at eave height under the ridge lies behind both slopes and both gables as long as y1
    // is above y0.
    const P in{cx, y0, cz};
    const uint32_t dark = shade(col, 0.8);
    // On the slopes u runs along the ridge and v from the ridge (v0) down to the eave (v1).
    quad(m, {x0, y0, z0, u0, v1, col}, {cx, y1, z0, u0, v0, col}, {cx, y1, z1, u1, v0, col}, {x0, y0, z1, u1, v1, col}, in);
    quad(m, {x1, y0, z0, u0, v1, dark}, {cx, y1, z0, u0, v0, dark}, {cx, y1, z1, u1, v0, dark}, {x1, y0, z1, u1, v1, dark}, in);
    // The gable's tip takes the middle of the u range, so the texture is not skewed to one side.
    // The underside stays open.
    const double um = (u0 + u1) / 2;
    tri(m, {x0, y0, z0, u0, v1, dark}, {cx, y1, z0, um, v0, dark}, {x1, y0, z0, u1, v1, dark}, in);
    tri(m, {x0, y0, z1, u0, v1, dark}, {cx, y1, z1, um, v0, dark}, {x1, y0, z1, u1, v1, dark}, in);
}

void cone(Mesh& m, double cx, double cz, double r, double y0, double y1, int sides, double u0, double v0, double u1,
          double v1, uint32_t col) {
    // A quarter of the way up the axis is the centroid of a solid cone, well behind every side
    // face. The base gets no faces.
    const P in{cx, y0 + (y1 - y0) * 0.25, cz};
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < sides; ++i) {
        // Each side spans the angles a to b, and the last b is a full turn, which closes the cone.
        // u goes from u0 to u1 once around.
        const double a = 2 * pi * i / sides, b = 2 * pi * (i + 1) / sides;
        const double ua = u0 + (u1 - u0) * i / sides, ub = u0 + (u1 - u0) * (i + 1) / sides;
        // One shade for all three corners keeps each side flat. The factor runs from 1.0 for a
        // side starting at 45 degrees down to 0.6 for one opposite.
        const uint32_t c = shade(col, 0.8 + 0.2 * std::cos(a - pi / 4));
        tri(m, {cx + r * std::cos(a), y0, cz + r * std::sin(a), ua, v1, c}, {cx, y1, cz, (ua + ub) / 2, v0, c},
            {cx + r * std::cos(b), y0, cz + r * std::sin(b), ub, v1, c}, in);
    }
}

// A rough peak: rings of jittered heights falling from the top to the base.
void mountain(Mesh& m, double radius, double base, double peak, int rings, int sides, uint32_t seed, uint32_t col) {
    const double pi = 3.14159265358979323846;
    // The generator below only shifts and xors, so a state of 0 would stay 0 for good; seed 0
    // therefore acts as seed 1.
    uint32_t state = seed ? seed : 1;
    // A 32-bit xorshift whose low 16 bits are scaled to 0 to 1 inclusive. The same seed gives the
    // same mountain, but only while the number and order of calls stay the same: one more call
    // changes everything drawn after it.
    auto rnd = [&]() {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return (state & 0xFFFF) / 65535.0;
    };
    // Row 0 is the peak and row `rings` the foot, hence one row more than there are bands of
    // faces.
    std::vector<std::vector<V>> ring(rings + 1, std::vector<V>(sides));
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s < sides; ++s) {
            const double t = double(r) / rings;
            const double a = 2 * pi * s / sides;
            // Past the peak, a point lies at 0.8 to 1.15 times its even distance from the axis.
            // Row 0 stays on the axis and draws no random number here.
            const double rr = radius * t * (r == 0 ? 0 : 0.8 + 0.35 * rnd());
            // The exponent makes the slope steep at the top and gentle at the foot: with base 0
            // and peak 100, halfway out the height is about 33 instead of 50.
            double h = base + (peak - base) * std::pow(1 - t, 1.6);
            // Up to 9 percent of the full height up or down, for the middle rows only, so the peak
            // keeps its given height and the foot stays level.
            if (r > 0 && r < rings) h += (rnd() - 0.5) * (peak - base) * 0.18;
            if (r == rings) h = base;
            // The texture is laid on from above as a disc centred on (0.5, 0.5). It uses the even
            // distance t, so the jitter does not push coordinates outside 0 to 1.
            ring[r][s] = {rr * std::cos(a), h, rr * std::sin(a), 0.5 + 0.5 * std::cos(a) * t, 0.5 + 0.5 * std::sin(a) * t,
                          shade(col, 0.85 + 0.3 * rnd())};
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            // The last side joins back to column 0, so the surface closes without a second set of
            // points at the seam.
            const int n = (s + 1) % sides;
            const P in{0, base - radius, 0}; // below the surface: every face points up and out
            // All points of row 0 coincide, so the first band is a fan of triangles; quads there
            // would each contain one of zero area.
            if (r == 0) tri(m, ring[0][0], ring[1][s], ring[1][n], in);
            else quad(m, ring[r][s], ring[r][n], ring[r + 1][n], ring[r + 1][s], in);
        }
}

// Colours are written as eight digits, alpha first, as in ff808080. Six digits leave the alpha at
// 0.
uint32_t hex(const std::string& s) { return static_cast<uint32_t>(std::stoul(s, nullptr, 16)); }

// Appends the shapes in source order and stops at the first bad line, leaving in `m` what was
// built before it. The caller must drop the mesh when this returns false.
bool build(const char* source, Mesh& m) {
    std::ifstream in(source);
    if (!in) return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string kind, colour;
        s >> kind;
        double a[10] = {};
        bool ok = true;
        if (kind == "box" || kind == "cone" || kind == "roof" || kind == "mountain") {
            // How many numbers precede the colour; roof has one more than box for its overhang.
            // `v` below must hold the largest of these counts.
            const int n = kind == "box" ? 10 : kind == "roof" ? 11 : kind == "cone" ? 10 : 6;
            double v[11] = {};
            // Once one number fails, `ok` stops further reads, so the line is reported once as a
            // whole.
            for (int i = 0; i < n; ++i) ok = ok && static_cast<bool>(s >> v[i]);
            ok = ok && static_cast<bool>(s >> colour);
            if (!ok) {
                std::fprintf(stderr, "%s:%d: bad %s\n", source, number, kind.c_str());
                return false;
            }
            const uint32_t c = hex(colour);
            // The numbers are passed in the order they stand on the line. Sides, rings and seed
            // are read as doubles too and lose any fraction: 6.9 sides become 6.
            if (kind == "box") box(m, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], c);
            else if (kind == "roof") roof(m, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], c);
            else if (kind == "cone") cone(m, v[0], v[1], v[2], v[3], v[4], int(v[5]), v[6], v[7], v[8], v[9], c);
            else mountain(m, v[0], v[1], v[2], int(v[3]), int(v[4]), uint32_t(v[5]), c);
        } else {
            std::fprintf(stderr, "%s:%d: unknown shape %s\n", source, number, kind.c_str());
            return false;
        }
        (void)a;
    }
    // A source with only comments, or shapes with no sides, counts as a failure, so no empty mesh
    // is written.
    return !m.indices.empty();
}

void write(std::ostream& o, const Mesh& m) {
    // The header declares text format 3.3 with 32-bit floats. The lists further down are nested
    // inside Mesh, which is closed by the last line written.
    o << "xof 0303txt 0032\n\nMesh {\n " << m.vertices.size() << ";\n";
    char buf[160];
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const V& v = m.vertices[i];
        // A semicolon ends each number, then a comma separates vertices and a second semicolon
        // ends the list, so the last line finishes with ";;". The other lists close their last
        // entry in the same way.
        std::snprintf(buf, sizeof buf, " %.6f;%.6f;%.6f;%s\n", v.x, v.y, v.z, i + 1 < m.vertices.size() ? "," : ";");
        o << buf;
    }
    const size_t faces = m.indices.size() / 3;
    o << " " << faces << ";\n";
    for (size_t f = 0; f < faces; ++f)
        o << " 3;" << m.indices[f * 3] << "," << m.indices[f * 3 + 1] << "," << m.indices[f * 3 + 2] << ";"
          << (f + 1 < faces ? "," : ";") << "\n";
    // One material, then one material index per face, all of them 0.
    o << "\n MeshMaterialList {\n  1;\n  " << faces << ";\n";
    for (size_t f = 0; f < faces; ++f) o << "  0" << (f + 1 < faces ? ",\n" : ";\n");
    // Opaque white with no specular or emissive part, so the material adds no tint of its own to
    // texture and vertex colours.
    o << "  Material {\n   1.000000;1.000000;1.000000;1.000000;;\n   0.000000;\n   0.000000;0.000000;0.000000;;\n"
         "   0.000000;0.000000;0.000000;;\n  }\n }\n";
    o << "\n MeshTextureCoords {\n  " << m.vertices.size() << ";\n";
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        std::snprintf(buf, sizeof buf, "  %.6f;%.6f;%s\n", m.vertices[i].u, m.vertices[i].v,
                      i + 1 < m.vertices.size() ? "," : ";");
        o << buf;
    }
    o << " }\n\n MeshVertexColors {\n  " << m.vertices.size() << ";\n";
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        // Unpacked into red, green, blue, alpha from 0 to 1: 0xff808080 becomes 0.501961 three
        // times and then 1.000000. The leading number ties the colour to its vertex.
        const uint32_t c = m.vertices[i].colour;
        std::snprintf(buf, sizeof buf, "  %zu;%.6f;%.6f;%.6f;%.6f;;%s\n", i, ((c >> 16) & 255) / 255.0,
                      ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, (c >> 24) / 255.0, i + 1 < m.vertices.size() ? "," : ";");
        o << buf;
    }
    o << " }\n}\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: meshwriter <source> <output.x>\n");
        return 2;
    }
    Mesh m;
    if (!build(argv[1], m)) {
        std::fprintf(stderr, "meshwriter: %s holds no shapes it can build\n", argv[1]);
        return 1;
    }
    // Opened only after the build succeeded, since truncating earlier would destroy an existing
    // mesh on a source error.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    write(out, m);
    // A failed open also ends here: writes to a failed stream do nothing and the state stays bad.
    return out ? 0 : 1;
}
