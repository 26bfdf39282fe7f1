// The .x reader and the game's mesh: what loads, in which frame and order, the subsets after the
// sort, and the failures each background reports for a missing, damaged or wrongly built file.
#include <filesystem>
#include <string>

#include "FlatBackgroundFixture.h"
#include "core/Exception.h"
#include "host/Mesh.h"
#include "platform/Mesh.h"
#include "stage/background/BackField01.h"
#include "stage/background/BackField02.h"
#include "stage/background/BackField05.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Three triangles over four vertices, subsets 1, 0, 1, with colours and texture coordinates.
const char* kTwoSubsets = R"(xof 0303txt 0032
Mesh {
 4;
 0.0;0.0;2.0;,
 0.0;1.0;2.0;,
 1.0;0.0;2.0;,
 1.0;1.0;2.0;;
 3;
 3;0,1,2;,
 3;1,3,2;,
 3;0,2,3;;
 MeshMaterialList {
  2;
  3;
  1,
  0,
  1;;
  Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
  Material { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
 }
 MeshTextureCoords {
  4;
  0.0;0.25;,
  0.0;0.0;,
  1.0;0.25;,
  1.0;0.0;;
 }
 MeshVertexColors {
  4;
  0;1.0;0.0;0.0;1.0;;,
  1;0.0;1.0;0.0;1.0;;,
  2;0.0;0.0;1.0;1.0;;,
  3;1.0;1.0;1.0;0.5;;;
 }
}
)";

// The same shape without colours: position and texture only.
const char* kNoColours = R"(xof 0303txt 0032
Mesh {
 3;
 0.0;0.0;0.0;,
 0.0;1.0;0.0;,
 1.0;0.0;0.0;;
 1;
 3;0,1,2;;
 MeshTextureCoords {
  3;
  0.0;0.0;,
  0.0;1.0;,
  1.0;0.0;;
 }
}
)";

TEST(MeshReader, KeepsTheFilesFrameOrderAndColours) {
    testsupport::writeFile("two.x", kTwoSubsets);
    host::MeshData data;
    std::string error;
    ASSERT_TRUE(host::loadMeshX("two.x", data, &error)) << error;
    // These are assertions because the checks below index into attributes, indices and vertices,
    // which a failed load would leave without the entries they need.
    ASSERT_EQ(data.attributes.size(), 3u);
    EXPECT_TRUE(data.hasColours);
    EXPECT_TRUE(data.hasUv);
    // Triangles come grouped by subset: the first is the file's second, (1, 3, 2) of subset 0, as
    // written: z not negated, v not flipped, the winding not reversed.
    EXPECT_EQ(data.attributes[0], 0u);
    // Corners are reached through the index list, not by vertex number. The file's faces are
    // (0,1,2), (1,3,2) and (0,2,3) in subsets 1, 0 and 1; grouping brings the second to the front,
    // so a, b and c are the file's vertices 1, 3 and 2.
    const host::MeshVertex& a = data.vertices[data.indices[0]];
    const host::MeshVertex& b = data.vertices[data.indices[1]];
    const host::MeshVertex& c = data.vertices[data.indices[2]];
    EXPECT_FLOAT_EQ(a.z, 2.0f);
    EXPECT_FLOAT_EQ(a.x, 0.0f);
    EXPECT_FLOAT_EQ(a.y, 1.0f);
    EXPECT_FLOAT_EQ(b.x, 1.0f);
    EXPECT_FLOAT_EQ(b.y, 1.0f);
    EXPECT_FLOAT_EQ(c.x, 1.0f);
    EXPECT_FLOAT_EQ(c.y, 0.0f);
    EXPECT_FLOAT_EQ(c.v, 0.25f);
    // Colours are packed as alpha, red, green, blue with eight bits each. Vertex 3 has alpha 0.5,
    // and 0.5 * 255 = 127.5 is rounded up to 0x80.
    EXPECT_EQ(a.colour, 0xFF00FF00u);
    EXPECT_EQ(b.colour, 0x80FFFFFFu);
    EXPECT_EQ(c.colour, 0xFF0000FFu);
}

// Changes the first match alone and returns the text as it was when there is none. A pattern that
// no longer fits kTwoSubsets therefore leaves a readable mesh, and the case built from it fails in
// the test below instead of passing by accident.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(MeshReader, RefusesWhatIsNoMesh) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string good = kTwoSubsets;
    // The first 60 bytes end inside the third of four vertices, and the cut in the faces keeps one
    // face of the three announced. The short material list announces 3 materials and holds 2. The
    // last case has 3 vertices and an index of 9.
    const Case cases[] = {
        {"empty", ""},
        {"not a .x file", "this is not a mesh at all, only text"},
        {"cut in the vertices", good.substr(0, 60)},
        {"cut in the faces", good.substr(0, good.find("3;1,3,2"))},
        {"a header and nothing", "xof 0303txt 0032\n"},
        {"an unknown block in the material list", replaced(good, "Material {", "MaterialU{")},
        {"a material list short of its materials", replaced(good, "  2;\n  3;", "  3;\n  3;")},
        {"the binary form", replaced(good, "0303txt", "0303bin")},
        {"a count no mesh reaches", replaced(good, " 4;\n 0.0", " 4000000;\n 0.0")},
        {"a face past the vertices", "xof 0303txt 0032\nMesh {\n 3;\n 0;0;0;,\n 0;1;0;,\n 1;0;0;;\n 1;\n 3;0,1,9;;\n}\n"},
    };
    for (const Case& c : cases) {
        host::MeshData data;
        EXPECT_FALSE(host::loadMeshXFromMemory(c.bytes.data(), c.bytes.size(), data)) << c.name;
        // A refusal must also leave no triangles behind, however much had been read before the
        // error was met.
        EXPECT_TRUE(data.attributes.empty()) << c.name;
    }
    host::MeshData data;
    EXPECT_FALSE(host::loadMeshX("./no/such/file.x", data));
}

// Runs each mesh test in a directory of its own, with the meshes installed there and made the
// working directory, because the tests and the backgrounds reach their files by relative paths
// such as img/mt02.x.
class MeshTest : public flatbg::FlatTest {
protected:
    void SetUp() override {
        FlatTest::SetUp();
        dir = testsupport::freshDir("mesh-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        testsupport::installMeshes(dir);
        fs::current_path(dir);
    }
    void TearDown() override {
        // The working directory belongs to the whole process, so it goes back before another test
        // runs.
        fs::current_path(testsupport::runDir());
        FlatTest::TearDown();
    }
    fs::path dir;
};

TEST_F(MeshTest, SortedSubsetsDrawInOneCallEach) {
    testsupport::writeFile("two.x", kTwoSubsets);
    std::unique_ptr<CMesh> loaded, mesh;
    ASSERT_EQ(CMesh::loadFromX("two.x", meshflag::Managed, singleton<CDG>::get()->device, loaded), CMesh::kOk);
    ASSERT_EQ(loaded->optimize(meshflag::OptimizeAttrSort, mesh), CMesh::kOk);
    EXPECT_EQ(mesh->getFVF(), kWorldVertexFVF);
    // Three floats of position, a packed colour and two texture coordinates: 12 + 4 + 8 bytes.
    EXPECT_EQ(mesh->vertexSize(), 24u);
    flatbg::gpu().clearRecord();
    mesh->drawSubset(1);
    ASSERT_EQ(flatbg::draws().size(), 1u);
    EXPECT_TRUE(flatbg::draws()[0].indexed);
    // The two faces of subset 1 stand apart in the file, with the one of subset 0 between them.
    // Sorted, they are neighbours and fit in a single indexed call.
    EXPECT_EQ(flatbg::draws()[0].primitiveCount, 2u);
    EXPECT_EQ(flatbg::draws()[0].fvf, kWorldVertexFVF);
    mesh->drawSubset(0);
    ASSERT_EQ(flatbg::draws().size(), 2u);
    EXPECT_EQ(flatbg::draws()[1].primitiveCount, 1u);
    mesh->drawSubset(2); // no such subset: nothing
    EXPECT_EQ(flatbg::draws().size(), 2u);
}

TEST_F(MeshTest, EachBackgroundNamesItsMeshFailure) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        int stage;
        const char* message;
    };
    const std::string good = kTwoSubsets;
    // The cuts at 80 and 120 bytes end in the fourth vertex and in the third face. The mesh
    // without colours is well formed, so it gets past the reader and fails on its vertex format,
    // which has a message of its own.
    const Case cases[] = {
        {"street, missing house", "img/house02.x", "", 1, "error@BackField01 : loadmesh"},
        {"street, damaged tree", "img/tree01.x", good.substr(0, 80), 1, "error@BackField01 : loadmesh"},
        {"hill, missing tree", "img/tree01.x", "", 2, "error@BackField02 : loadmesh"},
        {"mountains, damaged", "img/mt02.x", good.substr(0, 120), 5, "error@BackField05 : loadmesh"},
        {"mountains, no colours", "img/mt02.x", kNoColours, 5, "error@BackField05 : loadmesh : unexcepted FVF"},
    };
    for (const Case& c : cases) {
        // The case before this one removed or overwrote a file, so the full set is put back first;
        // otherwise a background could fail over the wrong mesh.
        testsupport::installMeshes(".");
        // Empty bytes stand for an absent file, not for one of zero length.
        if (c.bytes.empty()) fs::remove(c.file);
        else testsupport::writeFile(c.file, c.bytes);
        // Stays empty when a constructor does not throw, and so matches none of the expected
        // texts.
        std::string message;
        try {
            if (c.stage == 1) BackField01 b;
            else if (c.stage == 2) BackField02 b;
            else BackField05 b;
        } catch (const VKT::CException& e) {
            message = e.getMessage();
        }
        EXPECT_EQ(message, c.message) << c.name;
    }
}

TEST_F(MeshTest, TheMountainIsColouredByHeightAndLowered) {
    std::unique_ptr<CMesh> raw;
    // A second copy of the same file, untouched by the background, supplies the heights and
    // colours to compare with. Both are read by the same index, which needs equal vertex counts
    // and the same vertex order.
    ASSERT_EQ(CMesh::loadFromX("img/mt02.x", meshflag::Managed, singleton<CDG>::get()->device, raw), CMesh::kOk);
    BackField05 field;
    ASSERT_EQ(field.mountainMesh->getNumVertices(), raw->getNumVertices());
    const auto* before = static_cast<const WorldVertex*>(raw->lockVertexBuffer());
    const auto* after = static_cast<const WorldVertex*>(field.mountainMesh->lockVertexBuffer());
    int low = 0, high = 0, middle = 0;
    for (uint32_t i = 0; i < raw->getNumVertices(); ++i) {
        const WorldVertex& b = before[i];
        const WorldVertex& a = after[i];
        EXPECT_FLOAT_EQ(a.y, b.y - 0.07f) << i;
        // Middle heights get 0x10 more in red, green and blue: 0xFF405060 becomes 0xFF506070. It
        // is one 32-bit addition, so a channel above 0xEF would carry into its neighbour.
        uint32_t expected = b.diffuse + 0x00101010u;
        // The height before lowering picks the colour. A vertex at 0.40 ends at 0.33 and still
        // counts as high, while one at exactly -0.05 belongs to the middle.
        if (b.y < -0.05f) ++low, expected = 0xFFA0A0B0u;
        else if (b.y > 0.38f) ++high, expected = 0xFFD0D4E0u;
        else ++middle;
        EXPECT_EQ(a.diffuse, expected) << i;
    }
    // The game's mountain has a foot, a middle and snow.
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
    EXPECT_GT(middle, 0);
}

} // namespace
