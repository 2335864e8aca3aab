/*
 * Feeds the OBJ and PLY readers whole files held in strings, so that damaged input can be written
 * inline, and checks the mesh or the error text that comes back. After a table of accepted and
 * refused files, the tests measure how polygons are cut, when normals and texture coordinates are
 * kept and how missing normals are averaged. A mesh is made of flat arrays: three floats per
 * position and normal, two per texture coordinate, three indices per triangle.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "shapes/MeshReader.h"

namespace {

// A binary PLY of the unit square as two triangles (one quad face), in the given byte order.
std::string binaryPly(bool bigEndian, const std::string& faceCountLine = "element face 1") {
    // Only the header uses faceCountLine. The body holds one face whatever the header claims,
    // which lets a test announce faces that are not there.
    std::string s = std::string("ply\nformat ") + (bigEndian ? "binary_big_endian" : "binary_little_endian") +
                    " 1.0\ncomment made by the test\nelement vertex 4\nproperty float x\nproperty float y\n"
                    "property float z\nproperty float s\nproperty float t\n" +
                    faceCountLine + "\nproperty list uchar int vertex_indices\nend_header\n";
    // Appends one value in the file's byte order. The buffer limits n to eight bytes.
    auto put = [&](const void* p, std::size_t n) {
        unsigned char b[8];
        std::memcpy(b, p, n);
        const std::uint16_t one = 1;
        // The first byte in memory of a 16-bit 1 is zero only on a big-endian host.
        const bool hostBig = *reinterpret_cast<const unsigned char*>(&one) == 0;
        // Reverses the value only when host and file disagree: of four bytes, 0 changes with 3 and
        // 1 with 2.
        if (hostBig != bigEndian)
            for (std::size_t i = 0; i < n / 2; ++i) std::swap(b[i], b[n - 1 - i]);
        s.append(reinterpret_cast<const char*>(b), n);
    };
    // Each row is x, y, z, s, t in the order the header declares, with s and t repeating x and y.
    const float v[4][5] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}};
    for (const auto& row : v)
        for (float x : row) put(&x, 4);
    // The list length is a single uchar, so it needs no byte order. The four indices after it are
    // 32-bit and do.
    s += '\x04';
    for (std::int32_t i = 0; i < 4; ++i) put(&i, 4);
    return s;
}

// Double coordinates stand beside float normals here, so the reader has to go by the declared type
// of each property.
const char* const asciiPly =
    "ply\nformat ascii 1.0\nelement vertex 3\nproperty double x\nproperty double y\nproperty double z\n"
    "property float nx\nproperty float ny\nproperty float nz\nelement face 1\n"
    "property list uchar uint vertex_indices\nend_header\n"
    "0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n3 0 1 2\n";

// One input with its expected outcome. The flag picks the reader, because bytes in memory have no
// file extension to go by.
struct Case {
    const char* name;
    bool ply;
    std::string bytes;
    bool ok;
    std::size_t triangles;  // when ok
    const char* reason;     // part of the error when not ok
};

TEST(MeshReader, ValidAndHostileFiles) {
    const std::string tri = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // OBJ indices count from 1, and negative ones count back from the latest vertex: with three
    // vertices -3 is the first and -4 is out of range. The value 1e39 fits a double but not a
    // float, while 1e999 and 1e-999 are outside the range of a double too. The random bytes carry
    // an explicit length of 15 because a zero byte would otherwise end the literal. The truncated
    // PLY loses three of the last index's four bytes, and the huge list length is 2147483647 in
    // little-endian order.
    const Case cases[] = {
        {"obj triangle", false, tri + "f 1 2 3\n", true, 1, ""},
        {"obj quad is fanned", false, tri + "v 1 1 0\nf 1 2 4 3\n", true, 2, ""},
        {"obj negative indices", false, tri + "f -3 -2 -1\n", true, 1, ""},
        {"obj crlf, comments, materials ignored", false,
         "# x\r\nmtllib a.mtl\r\nusemtl m\r\n" + tri + "o thing\r\ns 1\r\nf 1 2 3\r\n", true, 1, ""},
        {"obj all corner forms", false, tri + "vt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\n", true,
         1, ""},
        {"obj degenerate triangle dropped", false, tri + "f 1 2 3\nf 1 1 2\n", true, 1, ""},
        {"obj zero index", false, tri + "f 0 1 2\n", false, 0, "line 4"},
        {"obj index out of range", false, tri + "f 1 2 4\n", false, 0, "out of range"},
        {"obj negative index too far back", false, tri + "f -4 1 2\n", false, 0, "out of range"},
        {"obj normal index out of range", false, tri + "vn 0 0 1\nf 1//1 2//2 3//1\n", false, 0, "normal"},
        {"obj nan coordinate", false, "v nan 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", false, 0, "vertex 1"},
        {"obj coordinate beyond float", false, "v 1e39 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", false, 0, "finite"},
        {"obj short vertex (truncated)", false, "v 0 0 0\nv 1 0", false, 0, "line 2"},
        {"obj face of two corners", false, tri + "f 1 2\n", false, 0, "three"},
        {"obj word in a face", false, tri + "f 1 2 x\n", false, 0, "line 4"},
        {"obj coordinate beyond double", false, "v 1e999 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", false, 0,
         "line 1"},
        {"obj tiny coordinate beyond double", false, "v 1e-999 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", false, 0,
         "line 1"},
        {"obj empty file", false, "", false, 0, "no triangles"},
        {"obj comments only", false, "# nothing\n# here\n", false, 0, "no triangles"},
        {"obj vertices only", false, tri, false, 0, "no triangles"},
        {"obj all degenerate", false, tri + "f 1 1 2\nf 3 3 3\n", false, 0, "no triangles"},
        {"obj random bytes", false, std::string("\x89\x13\xfe\x00\x7f garbage\n\x01", 15), false, 0,
         "no triangles"},
        {"ply ascii with normals", true, asciiPly, true, 1, ""},
        {"ply beyond double", true,
         std::string(asciiPly).replace(std::string(asciiPly).find("1 0 0 0 0 1"), 1, "1e999"), false, 0,
         "vertex 2"},
        {"ply no faces", true,
         "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
         "end_header\n0 0 0\n1 0 0\n0 1 0\n",
         false, 0, "no triangles"},
        {"ply binary little endian quad", true, binaryPly(false), true, 2, ""},
        {"ply binary big endian quad", true, binaryPly(true), true, 2, ""},
        {"ply truncated body", true, binaryPly(false).substr(0, binaryPly(false).size() - 3), false, 0,
         "face 1"},
        {"ply billion-face header", true, binaryPly(false, "element face 1000000000"), false, 0,
         "ends before"},
        {"ply huge list length", true,
         "ply\nformat binary_little_endian 1.0\nelement vertex 0\nproperty float x\nproperty float y\n"
         "property float z\nelement face 1\nproperty list uint int "
         "vertex_indices\nend_header\n\xff\xff\xff\x7f",
         false, 0, "list length"},
        {"ply index out of range", true,
         std::string(asciiPly).replace(std::string(asciiPly).find("3 0 1 2"), 7, "3 0 1 7"), false, 0,
         "does not exist"},
        {"ply no end_header", true, "ply\nformat ascii 1.0\nelement vertex 1\n", false, 0, "end_header"},
        {"ply not ply", true, "solid x\n", false, 0, "not a PLY"},
        {"ply unknown format", true, "ply\nformat binary_middle_endian 1.0\nend_header\n", false, 0,
         "format"},
        {"ply vertex without z", true,
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\nend_header\n1 2\n",
         false, 0, "x, y and z"},
    };
    for (const Case& c : cases) {
        // Mesh and error are new for each case, so nothing left by one input can hide a failure in
        // the next.
        MeshData mesh;
        std::string error;
        const bool ok = c.ply ? readPly(c.bytes, mesh, error) : readObj(c.bytes, mesh, error);
        EXPECT_EQ(ok, c.ok) << c.name << ": " << error;
        // Details are compared only when the outcome is the expected one, so a wrong outcome is
        // reported once and not followed by misleading counts.
        if (ok && c.ok) {
            EXPECT_EQ(mesh.triangleCount(), c.triangles) << c.name;
            // Every mesh that loads has one unit normal per vertex, given or averaged.
            ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << c.name;
        }
        if (!ok && !c.ok) {
            // Looking for a fragment leaves the rest of the wording free, but still shows that the
            // input was refused for the intended reason.
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        }
    }
}

// The area the triangles of a loaded mesh cover.
double coveredArea(const MeshData& mesh) {
    // Sums the plain areas without sign, so triangles that overlap or spill outside the polygon
    // make the total too large instead of cancelling out.
    double area = 0;
    for (std::size_t k = 0; k < mesh.triangles.size(); k += 3) {
        // The index is multiplied by three because it numbers vertices, while positions is an
        // array of single floats.
        const float* a = &mesh.positions[3 * mesh.triangles[k]];
        const float* b = &mesh.positions[3 * mesh.triangles[k + 1]];
        const float* c = &mesh.positions[3 * mesh.triangles[k + 2]];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                     v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product of two edges is as long as the area of their parallelogram, so half
        // its length is the triangle's area.
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
    return area;
}

// A fan from the first corner covers the wrong area of a non-convex polygon; the
// triangles must cover the polygon's own (its shoelace area), in either format,
// whichever way it winds and whatever plane it lies in.
TEST(MeshReader, NonConvexPolygonsCoverTheirOwnArea) {
    struct Polygon {
        const char* name;
        std::vector<std::array<double, 2>> corners;
    };
    std::vector<std::array<double, 2>> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between radius 1.2 and 0.45, which makes every
        // second corner reflex.
        const double angle = 3.14159265358979 * i / 5, radius = i % 2 ? 0.45 : 1.2;
        star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    // The arrow shows why a fan is not enough: from (0, 0) it gives triangles of area 2 and 0.5,
    // together 2.5, while the polygon covers 1.5. The second entry is the same arrow starting at
    // its notch, from where a fan would be right.
    const Polygon polygons[] = {
        {"arrow", {{0, 0}, {2, 1}, {0, 2}, {0.5, 1}}},
        {"reflex first corner", {{0.5, 1}, {0, 0}, {2, 1}, {0, 2}}},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"10-point star", star},
        {"comb",
         {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
    };
    for (const Polygon& polygon : polygons) {
        double shoelace = 0;
        const std::size_t n = polygon.corners.size();
        for (std::size_t i = 0; i < n; ++i) {
            const auto& a = polygon.corners[i];
            const auto& b = polygon.corners[(i + 1) % n];
            // The sum is twice the signed area, and its sign depends on the winding. That is why
            // the comparison below takes the absolute value and halves it; for the arrow the sum
            // is 3.
            shoelace += a[0] * b[1] - a[1] * b[0];
        }
        for (bool reversed : {false, true}) {
            for (int plane = 0; plane < 3; ++plane) {
                std::string obj, plyBody;
                std::string face = "f", plyFace = std::to_string(n);
                for (std::size_t i = 0; i < n; ++i) {
                    const auto& c = polygon.corners[reversed ? n - 1 - i : i];
                    double p[3] = {0, 0, 0.25};
                    // Places the flat polygon in one of three axis-aligned planes, with 0.25 on
                    // the remaining axis. For plane 2 the corner's x becomes z, its y becomes x,
                    // and y is 0.25.
                    p[plane] = c[0];
                    p[(plane + 1) % 3] = c[1];
                    p[(plane + 2) % 3] = 0.25;
                    // std::to_string writes six decimals, so the star's corners move by up to
                    // 0.0000005, well within the area tolerance of 1e-4.
                    const std::string line =
                        std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
                    obj += "v " + line + "\n";
                    plyBody += line + "\n";
                    // The same corner gets two numbers, since OBJ counts vertices from 1 and PLY
                    // from 0.
                    face += " " + std::to_string(i + 1);
                    plyFace += " " + std::to_string(i);
                }
                const std::string ply =
                    "ply\nformat ascii 1.0\nelement vertex " + std::to_string(n) +
                    "\nproperty float x\nproperty float y\nproperty float z\nelement face 1\n"
                    "property list uchar int vertex_indices\nend_header\n" +
                    plyBody + plyFace + "\n";
                MeshData fromObj, fromPly;
                std::string error;
                ASSERT_TRUE(readObj(obj + face + "\n", fromObj, error)) << polygon.name << ": " << error;
                ASSERT_TRUE(readPly(ply, fromPly, error)) << polygon.name << ": " << error;
                for (const MeshData* mesh : {&fromObj, &fromPly}) {
                    // Cutting a simple polygon without adding points gives n - 2 triangles, so the
                    // comb's 12 corners make 10.
                    EXPECT_EQ(mesh->triangleCount(), n - 2) << polygon.name;
                    EXPECT_NEAR(coveredArea(*mesh), std::fabs(shoelace) / 2, 1e-4)
                        << polygon.name << (reversed ? " reversed" : "") << ", plane " << plane;
                }
            }
        }
    }
    // A convex quad keeps the fan from its first corner, as files were made for.
    MeshData quad;
    std::string error;
    // The third corner is raised to 0.2, so the quad is not flat and the choice of diagonal
    // changes the surface. The expected indices fix the diagonal from the first corner to the
    // third.
    ASSERT_TRUE(readObj("v 0 0 0\nv 1 0 0\nv 1 1 0.2\nv 0 1 0\nf 1 2 3 4\n", quad, error)) << error;
    EXPECT_EQ(quad.triangles, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    // A self-intersecting bow tie has no exact cut: still two triangles, none lost.
    MeshData bowTie;
    // The second edge pair crosses at (0.5, 0.5) and the two halves wind in opposite ways, so the
    // signed area is zero and gives no winding to cut by.
    ASSERT_TRUE(readObj("v 0 0 0\nv 1 1 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 4\n", bowTie, error)) << error;
    EXPECT_EQ(bowTie.triangleCount(), 2u);
}

TEST(MeshReader, NormalsAndTextureCoordinatesKeptOnlyWhenEveryCornerHasThem) {
    // The given normal points along x, away from the face's own z direction, so the checks can
    // tell a kept normal from a computed one.
    const std::string tri = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.5\nvn 1 0 0\n";
    MeshData mesh;
    std::string error;
    ASSERT_TRUE(readObj(tri + "f 1/1/1 2/1/1 3/1/1\n", mesh, error)) << error;
    ASSERT_TRUE(mesh.hasUvs());
    EXPECT_FLOAT_EQ(mesh.uvs[0], 0.25f);
    EXPECT_FLOAT_EQ(mesh.normals[0], 1.0f);  // the file's normal, not the face's (0, 0, 1)
    // The second corner has neither index, so both kinds are dropped for the whole mesh. The mesh
    // object is reused, so this also shows that a read replaces the texture coordinates of the one
    // before.
    ASSERT_TRUE(readObj(tri + "f 1/1/1 2 3/1/1\n", mesh, error)) << error;
    EXPECT_FALSE(mesh.hasUvs());
    EXPECT_FLOAT_EQ(mesh.normals[2], 1.0f);  // averaged: the face normal
}

TEST(MeshReader, AveragedNormalsAreAreaWeightedAndSharedAcrossTextureSeams) {
    // Two faces meeting at vertex 1: a large one facing +z and a small one facing +x. The
    // vertex is split by differing texture coordinates, yet both copies get the same normal.
    const std::string obj =
        "v 0 0 0\nv 4 0 0\nv 0 4 0\nv 0 0 1\nv 0 1 0\nvt 0 0\nvt 1 1\n"
        "f 1/1 2/1 3/1\nf 1/2 5/2 4/2\n";
    MeshData mesh;
    std::string error;
    ASSERT_TRUE(readObj(obj, mesh, error)) << error;
    // Vertices are told apart by position and texture index together: the six corners are six
    // different pairs, although the file has only five positions.
    ASSERT_EQ(mesh.vertexCount(), 6u);  // vertex 1 twice
    const float* a = &mesh.normals[0];
    // The second face's first corner is the fourth vertex, so its normal begins at float 9.
    const float* b = &mesh.normals[3 * 3];
    // Both copies must agree in every component, or the shading would show a crease along the
    // texture seam. The ratio checked next does not depend on the length of the normal, so it
    // shows the weights 0.5 and 8 even after normalising.
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(a[k], b[k]);
    // Area 8 towards +z against area 0.5 towards +x.
    EXPECT_NEAR(a[0] / a[2], 0.5 / 8, 1e-6);
}

TEST(MeshReader, FilesAreChosenByExtensionAndMissingOnesGiveAReason) {
    const std::string dir = ::testing::TempDir();
    MeshData mesh;
    std::string error;
    EXPECT_FALSE(readMeshFile(dir + "no_such_mesh.obj", mesh, error));
    // The part after the colon is the system's own wording for a missing file.
    EXPECT_EQ(error, "cannot open the file: No such file or directory");
    // No .stl file is written here either, so the message shows that the extension is judged
    // before the file is opened.
    EXPECT_FALSE(readMeshFile(dir + "mesh.stl", mesh, error));
    EXPECT_EQ(error, "not an .obj or .ply file");
    const std::string path = dir + "mesh_reader_fixture.ply";
    // Binary mode matters because newline translation on some platforms would insert bytes into
    // the packed numbers.
    std::ofstream(path, std::ios::binary) << binaryPly(true);
    EXPECT_TRUE(readMeshFile(path, mesh, error)) << error;
    EXPECT_EQ(mesh.triangleCount(), 2u);
    ASSERT_TRUE(mesh.hasUvs());
    // With two floats per vertex, index 4 is the u of the third vertex, whose s is 1.
    EXPECT_FLOAT_EQ(mesh.uvs[4], 1.0f);  // s and t read as u and v
    std::remove(path.c_str());
}

}  // namespace
