/*
 * Writes small mesh files and scene texts to the test's temporary folder, loads them through Scene
 * and checks the outcome. The fixture lays down one good and one broken mesh before each of its
 * tests, and its load helper goes through a real file. The tests then compare error text and
 * position, or the shapes, counts and bounds of the flattened root. The confinement test needs a
 * folder tree of its own and builds it without the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "scene/Scene.h"

namespace {

// Mesh files and scenes in the test's scratch folder; mesh paths in the scenes are absolute.
class MeshScene : public ::testing::Test {
protected:
    // Must stay declared before the mesh path, which is built from it; members are initialised in
    // order of declaration. TempDir ends with a slash, so names are simply appended.
    std::string dir = ::testing::TempDir();
    std::string tetra = dir + "mesh_objects_tetra.obj";
    Scene scene;

    void SetUp() override {
        // A tetrahedron with three edges of length 1 along the axes; face 2 3 4 is the slanted
        // one, on the plane x + y + z = 1. The temporary stream closes at the end of the
        // statement, so the file is complete before a load reads it.
        std::ofstream(tetra) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";
        std::ofstream(dir + "mesh_objects_bad.obj") << "v 0 0 0\nf 1 2 3\n";
    }
    // Overwrites the same scene file on each call, and the stream is closed before the scene opens
    // it.
    bool load(const std::string& text) {
        const std::string path = dir + "mesh_objects.sc";
        std::ofstream(path) << text;
        return scene.load(path);
    }
    static std::string root(const std::string& objects) {
        return "mastersubgraph root [\n" + objects + "]\n";
    }
};

TEST_F(MeshScene, ErrorsNameTheFileAtTheFileTokenAndGiveTheReadersReasonBelow) {
    // A header whose element name would garble a terminal, and a file that ends before its elements.
    std::ofstream(dir + "mesh_objects_cut.ply")
        << "ply\nformat ascii 1.0\nelement x\x1b[2J 2\nproperty float a\n"
           "end_header\n1\n";
    // Lines and columns count from 1. In "trans [ object mesh [ file x" the file name starts at
    // column 28. A mesh without a file is reported at the bracket that closes its block, column 37
    // in that case.
    struct Case {
        std::string object;
        std::string message, detail;
        int line, column;
    } cases[] = {
        {"trans [ object mesh [\n  file " + dir + "mesh_objects_none.obj ] ]",
         "Error loading mesh: \"" + dir + "mesh_objects_none.obj\"",
         "The mesh file \"" + dir + "mesh_objects_none.obj\" is missing.", 3, 8},
        {"trans [ object mesh [ file " + dir + "mesh_objects_bad.obj ] ]",
         "Error loading mesh: \"" + dir + "mesh_objects_bad.obj\"",
         "The mesh file \"" + dir +
             "mesh_objects_bad.obj\" cannot be used: line 2: vertex index out of range or not a number.",
         2, 28},
        {"trans [ object mesh [ file " + dir + "mesh_objects_cut.ply ] ]",
         "Error loading mesh: \"" + dir + "mesh_objects_cut.ply\"",
         "The mesh file \"" + dir +
             "mesh_objects_cut.ply\" cannot be used: the file ends before its 2 x\\x1B[2J elements.",
         2, 28},
        {"trans [ object mesh [ file model.stl ] ]", "Invalid mesh extension: \".stl\"", "", 2, 28},
        {"trans [ object mesh [ diffuse 1 0 0 ] ]", "Mesh object without a file", "", 2, 37},
        {"trans [ object sphere [ file " + tetra + " ] ]", "Unrecognized token in object block: \"file\"", "",
         2, 25},
    };
    for (const Case& c : cases) {
        // The same scene serves all cases, so message, detail and position must be replaced by
        // each failing load. An error that did not come from reading a file has to leave the
        // detail empty.
        EXPECT_FALSE(load(root(c.object))) << c.object;
        EXPECT_EQ(scene.getErrorMessage(), c.message) << c.object;
        EXPECT_EQ(scene.getErrorDetail(), c.detail) << c.object;
        EXPECT_EQ(scene.getErrorLine(), c.line) << c.object;
        EXPECT_EQ(scene.getErrorColumn(), c.column) << c.object;
    }
}

TEST_F(MeshScene, AMissingRelativeMeshNamesTheWorkingFolder) {
    char folder[4096];
    ASSERT_NE(::getcwd(folder, sizeof folder), nullptr);
    // The scene file lies in the temporary folder, yet the relative mesh path is looked up from
    // the working folder, and the detail has to say so.
    EXPECT_FALSE(load(root("trans [ object mesh [ file no/such/mesh.ply ] ]")));
    EXPECT_EQ(scene.getErrorMessage(), "Error loading mesh: \"no/such/mesh.ply\"");
    EXPECT_EQ(scene.getErrorDetail(),
              "The mesh file \"no/such/mesh.ply\" is missing: there is no such file "
              "below the working folder \"" +
                  std::string(folder) + "\".");
}

TEST_F(MeshScene, OneFileIsReadOnceHoweverOftenItIsPlaced) {
    // Other spellings of the same file, a link to it included, share it too.
    const std::string link = dir + "mesh_objects_link.obj";
    ::unlink(link.c_str());
    // symlink fails when the name already exists, so a link left by an earlier run has to be
    // removed first.
    ASSERT_EQ(::symlink(tetra.c_str(), link.c_str()), 0);
    std::string text = "mastersubgraph four [\n";
    // Four copies at x = 0, 2, 4 and 6, which become nodes 0 to 3 of the flattened root.
    for (int i = 0; i < 4; ++i)
        text += "trans [ translate " + std::to_string(2 * i) + " 0 0 object mesh [ file " + tetra + " ] ]\n";
    text += "]\n" + root(
                        "trans [ subgraph four ]\ntrans [ translate 0 3 0 subgraph four ]\n"
                        "trans [ object mesh [ diffuse 1 0 0 file " +
                        tetra +
                        " ] ]\n"
                        "trans [ object mesh [ file " +
                        dir +
                        "./mesh_objects_tetra.obj ] ]\n"
                        "trans [ object mesh [ file " +
                        link + " ] ]\n");
    ASSERT_TRUE(load(text)) << scene.getErrorMessage();
    EXPECT_EQ(scene.meshCount(), 1u);
    EXPECT_EQ(scene.filesRead().size(), 1u);
    const Subgraph* flat = scene.findSubgraph("root");
    // Two placements of four copies plus three single meshes: 2 * 4 + 3 = 11.
    ASSERT_EQ(flat->size(), 11u);
    for (std::size_t i = 1; i < flat->size(); ++i)
        EXPECT_EQ(flat->node(i)->object->shape, flat->node(0)->object->shape);
    // The mesh keeps the file's coordinates; its box, not the unit cube, bounds it in the world.
    const BoundingBox box = flat->node(3)->worldBounds();
    // Node 3 is the copy moved by 6, so the mesh's range 0 to 1 in x becomes 6 to 7.
    EXPECT_EQ(box.min, Point3(6, 0, 0));
    EXPECT_EQ(box.max, Point3(7, 1, 1));
    // A picking ray finds the copy it is aimed at, on the slanted face.
    const SceneHit hit = flat->intersect(Point3(6.2, 0.2, 5), Vector3(0, 0, -1));
    ASSERT_TRUE(hit.isHit());
    EXPECT_EQ(hit.node, flat->node(3));
    EXPECT_NEAR(hit.point.z, 0.6, 1e-12);
}

}  // namespace

// A confined scene reads only files that resolve inside its folder, links followed.
TEST(ConfinedScene, FilesOutsideTheFolderAreRefused) {
    const std::string top = ::testing::TempDir() + "confined/";
    const std::string inside = top + "inside/";
    ::mkdir(top.c_str(), 0777);
    ::mkdir(inside.c_str(), 0777);
    // The same valid mesh goes inside and outside the folder, so a refusal can only come from
    // where the file lies.
    const std::string mesh = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    std::ofstream(top + "secret.obj") << mesh;
    std::ofstream(inside + "own.obj") << mesh;
    ::unlink((inside + "link.obj").c_str());
    ASSERT_EQ(::symlink((top + "secret.obj").c_str(), (inside + "link.obj").c_str()), 0);
    struct Case {
        std::string file;
        bool loads;
    };
    // The second path leaves the folder and comes back, so it must load: what counts is where a
    // path ends up, not whether it contains "..".
    const Case cases[] = {
        {inside + "own.obj", true},        {inside + "../inside/own.obj", true}, {top + "secret.obj", false},
        {inside + "../secret.obj", false}, {inside + "link.obj", false},  // a link inside to a file outside
    };
    for (const Case& c : cases) {
        const std::string path = inside + "scene.sc";
        std::ofstream(path) << "mastersubgraph root [ trans [ object mesh [ file " + c.file + " ] ] ]\n";
        Scene scene;
        // Has to come before the load, which is where file paths are checked.
        scene.confineTo(inside);
        EXPECT_EQ(scene.load(path), c.loads) << c.file;
        if (!c.loads) {
            // A missing or broken file would fail the load as well; the detail shows that the
            // location was the reason.
            EXPECT_NE(scene.getErrorDetail().find("is outside the folder"), std::string::npos)
                << scene.getErrorDetail();
        }
    }
}
