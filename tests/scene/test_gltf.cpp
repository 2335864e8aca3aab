/*
 * Checks glTF import at two levels: the reader, which turns a file into primitives, instances,
 * materials and notes or an error text, and the scene, which turns that content into objects,
 * lights and a camera. Each test describes a small model with the fixture, writes it into a folder
 * of its own, then reads it back directly, through Scene::load, or from a scene file that names
 * it. Expected values are worked out by hand from the numbers in the JSON. The last test damages
 * valid files one way at a time and looks for the matching reason.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "GltfFixture.h"
#include "SceneFixtures.h"
#include "image/ImageWriter.h"
#include "math/Constants.h"
#include "scene/GltfImport.h"
#include "scene/GltfReader.h"
#include "scene/Scene.h"
#include "shapes/MeshShape.h"

namespace {

// Gives each test a scratch folder and two shortcuts over the reader, one for files that must load
// and one for files that must not.
class GltfTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running in parallel from sharing a folder, and
        // so from overwriting each other's "scene" file.
        dir = ::testing::TempDir() + "gltf-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ::mkdir(dir.c_str(), 0755);
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed
    // read the caller still gets the content, so tests assert sizes before indexing into it.
    GltfContent read(const GltfFixture& f, GltfFixture::Form form = GltfFixture::Form::Embedded) {
        GltfContent content;
        std::string error;
        EXPECT_TRUE(readGltfFile(f.write(dir, "scene", form), content, error)) << error;
        return content;
    }
    // Returns the reader's error text for the caller to search; a file that loads after all is
    // reported as a failure here.
    std::string refusal(const GltfFixture& f, GltfFixture::Form form = GltfFixture::Form::Embedded) {
        GltfContent content;
        std::string error;
        EXPECT_FALSE(readGltfFile(f.write(dir, "scene", form), content, error));
        return error;
    }

    std::string dir;
};

// Carries a point from the mesh's own space to the world, so a test can check a whole chain of
// parent transforms with one point.
Point3 placed(const GltfInstance& instance, const Point3& p) { return instance.world * p; }

void expectNear(const Point3& a, const Point3& b) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << "coordinate " << i;
}

TEST_F(GltfTest, HierarchyTrsMatricesAndInstancingInEveryContainer) {
    GltfFixture f;
    f.square();
    // Node 0: translated parent of node 1 (turned 90 degrees about z, scaled 2); node 2
    // places the same mesh by a column-major matrix translating by (0, 0, -3).
    f.nodes = {"{\"mesh\":0,\"translation\":[1,2,3],\"children\":[1]}",
               "{\"mesh\":0,\"rotation\":[0,0,0.7071067811865476,0.7071067811865476],\"scale\":[2,2,2]}",
               "{\"mesh\":0,\"matrix\":[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,-3,1]}"};
    // Only the roots are listed. Node 1 is reached through its parent, and the checks below expect
    // the order parent, child, next root.
    f.sceneNodes = "0,2";
    for (auto form : {GltfFixture::Form::Embedded, GltfFixture::Form::External, GltfFixture::Form::Binary}) {
        const GltfContent c = read(f, form);
        ASSERT_EQ(c.primitives.size(), 1u);
        ASSERT_EQ(c.instances.size(), 3u);
        // The child's point (0.5, 0, 0) is scaled to (1, 0, 0), turned to (0, 1, 0) and moved by
        // its parent to (1, 3, 3). Another order of the steps would land elsewhere.
        expectNear(placed(c.instances[0], Point3(0.5, 0, 0)), Point3(1.5, 2, 3));
        // The child: scaled, turned, then carried by its parent.
        expectNear(placed(c.instances[1], Point3(0.5, 0, 0)), Point3(1, 3, 3));
        expectNear(placed(c.instances[2], Point3(0, 0, 0)), Point3(0, 0, -3));
    }
    // One mesh shape however many nodes place it.
    Scene scene;
    ASSERT_TRUE(scene.load(f.write(dir, "scene", GltfFixture::Form::Binary))) << scene.getErrorMessage();
    EXPECT_EQ(scene.meshCount(), 1u);
    EXPECT_EQ(scene.findSubgraph("root")->size(), 3u);
}

TEST_F(GltfTest, EveryIndexTypeAndNoIndicesGiveTheSameTriangles) {
    // 0 stands for a primitive without indices. The six corners are written out in full, so the
    // index list 0 to 5 changes nothing and all four runs must agree.
    for (int type : {5121, 5123, 5125, 0}) {
        GltfFixture f;
        const int position = f.floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
        std::string primitive = "{\"attributes\":{\"POSITION\":" + std::to_string(position) + "}";
        if (type) primitive += ",\"indices\":" + std::to_string(f.indices({0, 1, 2, 3, 4, 5}, type));
        f.meshes = {"{\"primitives\":[" + primitive + "}]}"};
        f.nodes = {"{\"mesh\":0}"};
        const GltfContent c = read(f);
        ASSERT_EQ(c.primitives.size(), 1u) << type;
        const MeshData& m = c.primitives[0].mesh;
        EXPECT_EQ(m.triangleCount(), 2u) << type;
        // Without normals each triangle is flat: its corners carry its face normal.
        ASSERT_TRUE(m.hasNormals());
        EXPECT_FLOAT_EQ(m.normals[2], 1.0f);
        // Normals are stored three floats to a corner, so this is the z of corner 3, the first of
        // the second triangle. That triangle runs the other way round: its edges (0, -1, 0) and
        // (-1, 0, 0) have the cross product (0, 0, -1).
        EXPECT_FLOAT_EQ(m.normals[3 * 3 + 2], -1.0f);
    }
}

TEST_F(GltfTest, CamerasFirstNamedOrFramedAndLightsRadiometric) {
    GltfFixture f;
    f.square();
    f.cameras = {"{\"type\":\"perspective\",\"name\":\"wide\",\"perspective\":{\"yfov\":1.0,\"znear\":0.5}}",
                 "{\"type\":\"perspective\",\"name\":\"tele\",\"perspective\":{\"yfov\":0.25,\"znear\":0.1,"
                 "\"zfar\":50}}"};
    f.lights = {
        "{\"type\":\"point\",\"intensity\":10,\"color\":[1,0.5,0]}",
        "{\"type\":\"spot\",\"intensity\":2,\"spot\":{\"innerConeAngle\":0.2,\"outerConeAngle\":0.6}}",
        "{\"type\":\"directional\",\"intensity\":3}"};
    // Cameras and lights sit at (0, 0, 5), looking (and shining) down -z.
    f.nodes = {"{\"mesh\":0}",
               "{\"camera\":0,\"translation\":[0,0,5]}",
               "{\"camera\":1,\"translation\":[0,1,5]}",
               "{\"translation\":[0,0,5],\"extensions\":{\"KHR_lights_punctual\":{\"light\":0}}}",
               "{\"translation\":[0,0,5],\"extensions\":{\"KHR_lights_punctual\":{\"light\":1}}}",
               "{\"translation\":[0,0,5],\"extensions\":{\"KHR_lights_punctual\":{\"light\":2}}}"};
    const std::string path = f.write(dir, "scene", GltfFixture::Form::Embedded);

    Scene scene;
    ASSERT_TRUE(scene.load(path)) << scene.getErrorMessage();
    // With no name requested the first camera, "wide", is used.
    EXPECT_NEAR(scene.getCamera().getViewAngle(), 1.0, 1e-9);
    scene.setGltfCameraName("tele");
    ASSERT_TRUE(scene.load(path));
    EXPECT_NEAR(scene.getCamera().getViewAngle(), 0.25, 1e-9);
    expectNear(scene.getCamera().getEye(), Point3(0, 1, 5));
    // A name no camera has falls back to the first; the names tell the caller.
    scene.setGltfCameraName("missing");
    ASSERT_TRUE(scene.load(path));
    EXPECT_NEAR(scene.getCamera().getViewAngle(), 1.0, 1e-9);
    EXPECT_EQ(scene.getGltfCameraNames(), (std::vector<std::string>{"wide", "tele"}));
    // Clears the requested name, so the loads below do not depend on it.
    scene.setGltfCameraName("");

    ASSERT_TRUE(scene.load(path));
    ASSERT_EQ(scene.getLights().size(), 3u);
    // The lab's lamp colour C lights a surface facing it with pi C: colour = I / pi,
    // the square law kept exact by a scaled quadratic term.
    const Light& point = scene.getLights()[0];
    EXPECT_EQ(point.type, POINT_LIGHT);
    const double d = 4.0;  // a surface 4 units away
    // At 4 units an intensity of 10 must give 10 / 16 = 0.625. Only red is checked, where the
    // light's colour factor is 1. Testing the whole quotient leaves the importer free to split the
    // scale between colour and attenuation.
    const double irradiance =
        kPi * point.color.r /
        (point.attenuation[0] + point.attenuation[1] * d + point.attenuation[2] * d * d);
    EXPECT_NEAR(irradiance, 10.0 / (d * d), 1e-6);
    EXPECT_FLOAT_EQ(point.position[2], 5.0f);
    const Light& spot = scene.getLights()[1];
    EXPECT_EQ(spot.type, SPOT_LIGHT);
    // glTF gives the outer cone angle in radians, the scene's aperture is in degrees: 0.6 becomes
    // about 34.4.
    EXPECT_NEAR(spot.aperture, 0.6 * 180 / kPi, 1e-4);
    // The cosine falloff must reach one half at 0.4, midway between the inner angle 0.2 and the
    // outer 0.6, which takes an exponent of about 8.4.
    EXPECT_NEAR(std::pow(std::cos(0.4), spot.exponent), 0.5, 1e-5);
    EXPECT_FLOAT_EQ(spot.direction[2], -1.0f);
    const Light& sun = scene.getLights()[2];
    EXPECT_EQ(sun.type, DIRECTIONAL_LIGHT);
    // The node shines down -z, but a directional light stores the opposite direction, unlike the
    // spot above, which keeps the way it shines.
    EXPECT_FLOAT_EQ(sun.direction[2], 1.0f);  // towards the light
    EXPECT_NEAR(kPi * sun.color.g, 3.0, 1e-5);

    // Without a camera the view frames the objects from +z.
    GltfFixture bare;
    bare.square();
    bare.nodes = {"{\"mesh\":0,\"translation\":[10,0,0]}"};
    ASSERT_TRUE(scene.load(bare.write(dir, "bare", GltfFixture::Form::Embedded)));
    EXPECT_NEAR(scene.getCamera().getEye()[0], 10.0, 1e-9);
    // Half the diagonal of the unit square is about 0.707, so the eye has to stand off by roughly
    // that much or more. The x of 10 shows that it follows the object and is not left over from
    // the earlier load.
    EXPECT_GT(scene.getCamera().getEye()[2], 0.7);
}

TEST_F(GltfTest, MaterialChannelsMapToTheLabsMaterial) {
    GltfFixture f;
    // A 3 x 1 PNG as the base colour picture, embedded in the buffer.
    const std::vector<unsigned char> png =
        encodeImage(ImageFormat::png, 3, 1, {255, 0, 0, 0, 255, 0, 0, 0, 255});
    // Called before any square is added, so the picture takes view 0 and the geometry's views
    // follow it.
    f.images = {"{\"bufferView\":" + std::to_string(f.rawView(std::string(png.begin(), png.end()))) +
                ",\"mimeType\":\"image/png\"}"};
    f.textures = {"{\"source\":0}"};
    f.materials = {
        "{\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.8,0.4,0.2,1],\"metallicFactor\":0,"
        "\"roughnessFactor\":1,"
        "\"baseColorTexture\":{\"index\":0}},\"emissiveFactor\":[1,0.5,0],"
        "\"extensions\":{\"KHR_materials_emissive_strength\":{\"emissiveStrength\":4}}}",
        "{\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.9,0.6,0.3,1],\"metallicFactor\":1,"
        "\"roughnessFactor\":0}}",
        "{\"pbrMetallicRoughness\":{\"baseColorFactor\":[1,1,1,0.25]},\"alphaMode\":\"BLEND\"}",
        "{\"pbrMetallicRoughness\":{\"baseColorFactor\":[1,1,1,0.25]},\"alphaMode\":\"MASK\"}"};
    // One mesh for each material, so node, mesh and material numbers coincide below.
    for (int m = 0; m < 4; ++m) f.square(m);
    f.nodes = {"{\"mesh\":0}", "{\"mesh\":1}", "{\"mesh\":2}", "{\"mesh\":3}"};
    const GltfContent c = read(f);
    ASSERT_EQ(c.materials.size(), 4u);
    ASSERT_EQ(c.images.size(), 1u);
    EXPECT_EQ(c.images[0].width, 3);
    EXPECT_EQ(c.materials[0].baseColorImage, 0);
    // The emissive factor times the strength extension: 0.5 * 4 = 2 in green, and 1 * 4 = 4 in red
    // further down.
    EXPECT_FLOAT_EQ(c.materials[0].emissive.g, 2.0f);
    EXPECT_EQ(c.notes.size(), 2u);  // the two alpha modes

    const SceneObject rough = GltfSceneBuilder::objectMaterial(&c.materials[0]);
    EXPECT_FLOAT_EQ(rough.diffuse.r, 0.8f);
    // A material that is not metal keeps its base colour as diffuse and gets a small colourless
    // highlight of 0.04. The metal below is the reverse: no diffuse, and the base colour moves to
    // specular and reflection.
    EXPECT_NEAR(rough.specular.r, 0.04f, 1e-6);
    EXPECT_FLOAT_EQ(rough.reflect.r, 0.0f);
    EXPECT_FLOAT_EQ(rough.emit.r, 4.0f);
    const SceneObject metal = GltfSceneBuilder::objectMaterial(&c.materials[1]);
    EXPECT_FLOAT_EQ(metal.diffuse.r, 0.0f);
    EXPECT_FLOAT_EQ(metal.specular.g, 0.6f);
    EXPECT_FLOAT_EQ(metal.reflect.b, 0.3f);
    EXPECT_EQ(metal.shine, 128.0);
    // Transparency is the complement of alpha: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(GltfSceneBuilder::objectMaterial(&c.materials[2]).transparent.r, 0.75f);

    Scene scene;
    ASSERT_TRUE(scene.load(f.write(dir, "scene", GltfFixture::Form::Binary))) << scene.getErrorMessage();
    // The masked square (alpha under the cut-off) is left out; the picture is the textured one's.
    const Subgraph* root = scene.findSubgraph("root");
    ASSERT_EQ(root->size(), 3u);
    const SceneObject& textured = *root->node(0)->object;
    ASSERT_NE(textured.texture, nullptr);
    EXPECT_FLOAT_EQ(textured.textureColor(0.0, 0.5).r, 1.0f);
    // The picture is one row of red, green and blue, so 0.6 falls in the middle third, which is
    // green. The value is the picture's own, without the base colour factor of 0.4.
    EXPECT_FLOAT_EQ(textured.textureColor(0.6, 0.5).g, 1.0f);
    EXPECT_EQ(scene.textureCount(), 1u);
}

TEST_F(GltfTest, SceneFilesPlaceAGltfFileLikeAMesh) {
    GltfFixture f;
    f.square();
    f.nodes = {"{\"mesh\":0}", "{\"mesh\":0,\"translation\":[0,0,-1]}"};
    f.write(dir, "model", GltfFixture::Form::Binary);
    const std::string file = dir + "/model.glb";
    Scene scene;
    ASSERT_TRUE(loadText(scene, "mastersubgraph root [ trans [ translate 5 0 0 object gltf [ file " + file +
                                    " ] ] trans [ object gltf [ file " + file + " ] ] ]"))
        << scene.getErrorMessage();
    const Subgraph* root = scene.findSubgraph("root");
    // Two placements of a file with two nodes give four objects.
    ASSERT_EQ(root->size(), 4u);
    EXPECT_EQ(scene.meshCount(), 1u);  // read once for both placements
    // The second object comes from the first placement: its node's (0, 0, -1) is carried by the
    // scene file's translation of (5, 0, 0).
    expectNear(root->node(1)->transform.matrix() * Point3(0, 0, 0), Point3(5, 0, -1));

    // A scene confined to a folder places only glTF files inside it; the file and its
    // external buffer count among the scene's files.
    ::mkdir((dir + "/inside").c_str(), 0755);
    // The external form makes a second file to count; an embedded or binary one would be a single
    // file.
    f.write(dir + "/inside", "own", GltfFixture::Form::External);
    const std::string confined = dir + "/inside/scene.sc";
    for (const std::string& named : {dir + "/inside/own.gltf", file}) {
        std::ofstream(confined) << "mastersubgraph root [ trans [ object gltf [ file " + named + " ] ] ]\n";
        Scene jailed;
        jailed.confineTo(dir + "/inside");
        const bool inside = named != file;
        EXPECT_EQ(jailed.load(confined), inside) << named;
        if (inside) {
            // own.gltf and own.bin; the scene file itself is not in the count.
            EXPECT_EQ(jailed.filesRead().size(), 2u);
        } else {
            EXPECT_NE(jailed.getErrorDetail().find("is outside the folder"), std::string::npos);
        }
    }

    // The message names the glTF file, while the line is that of the scene text that placed it.
    EXPECT_FALSE(
        loadText(scene, "mastersubgraph root [ trans [ object gltf [ file " + dir + "/none.glb ] ] ]"));
    EXPECT_EQ(scene.getErrorMessage(), "Error loading glTF file: \"" + dir + "/none.glb\"");
    EXPECT_EQ(scene.getErrorLine(), 1);
}

TEST_F(GltfTest, HostileFilesAreRefusedWithAReason) {
    struct Case {
        const char* what;
        void (*spoil)(GltfFixture&);
        const char* reason;
    };
    // Each spoil function gets a fixture holding one valid square and breaks a single thing. The
    // reason is a fragment of the expected error, so a file refused on other grounds still fails
    // the test.
    const Case cases[] = {
        {"buffer view outside its buffer",
         [](GltfFixture& f) { f.views[0] = "{\"buffer\":0,\"byteOffset\":4,\"byteLength\":4096}"; },
         "outside its buffer"},
        {"count past the view",
         [](GltfFixture& f) {
             // Four positions of 12 bytes fill the 48-byte view; a fifth would need 60.
             f.accessors[0] = "{\"bufferView\":0,\"componentType\":5126,\"count\":5,\"type\":\"VEC3\"}";
         },
         "run past the end"},
        {"huge count",
         [](GltfFixture& f) {
             // This count overruns the view as well, but the reason must be the limit on size, not
             // the "run past the end" of the case above.
             f.accessors[0] =
                 "{\"bufferView\":0,\"componentType\":5126,\"count\":4000000000000,\"type\":\"VEC3\"}";
         },
         "more than"},
        {"index out of range",
         [](GltfFixture& f) {
             // Adds a new index accessor and points the mesh at it. The square has corners 0 to 3,
             // so 9 is the one bad index.
             const int index = f.indices({0, 1, 9}, 5125);
             f.meshes[0] =
                 "{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":" + std::to_string(index) +
                 "}]}";
         },
         "index 9 out of range"},
        {"not finite",
         [](GltfFixture& f) {
             const float nan = std::nanf("");
             // Byte 4 is the y of the first corner, as the positions start the data. The JSON
             // stays valid and only the number is bad.
             std::memcpy(&f.data[4], &nan, 4);
         },
         "not finite"},
        {"cycle",
         [](GltfFixture& f) {
             f.nodes = {"{\"mesh\":0,\"children\":[1]}", "{\"children\":[0]}"};
         },
         "cycle"},
        {"two parents",
         [](GltfFixture& f) {
             // No scene lists the roots here, so the reader has to notice the shared child from
             // the node list alone.
             f.nodes = {"{\"children\":[2]}", "{\"children\":[2]}", "{\"mesh\":0}"};
         },
         "more than one parent"},
        {"self cycle without a scene", [](GltfFixture& f) { f.nodes = {"{\"mesh\":0,\"children\":[0]}"}; },
         "cycle"},
        {"missing child", [](GltfFixture& f) { f.nodes = {"{\"mesh\":0,\"children\":[7]}"}; },
         "does not exist"},
        {"sparse",
         [](GltfFixture& f) {
             f.accessors[0] =
                 "{\"bufferView\":0,\"componentType\":5126,\"count\":4,\"type\":\"VEC3\",\"sparse\":"
                 "{\"count\":1,\"indices\":{\"bufferView\":1,\"componentType\":5123},\"values\":{"
                 "\"bufferView\":0}}}";
         },
         "sparse"},
        {"no position",
         [](GltfFixture& f) { f.meshes[0] = "{\"primitives\":[{\"attributes\":{\"NORMAL\":1}}]}"; },
         "POSITION"},
        {"bad field of view",
         [](GltfFixture& f) {
             f.cameras = {"{\"type\":\"perspective\",\"perspective\":{\"yfov\":0,\"znear\":0.1}}"};
             f.nodes.push_back("{\"camera\":0}");
         },
         "camera 0"},
        {"unknown light", [](GltfFixture& f) { f.lights = {"{\"type\":\"area\"}"}; }, "unknown type"},
    };
    for (const Case& c : cases) {
        GltfFixture f;
        f.square();
        f.nodes = {"{\"mesh\":0}"};
        c.spoil(f);
        // The second call runs only when the check fails, to put the actual text in the report.
        EXPECT_NE(refusal(f).find(c.reason), std::string::npos) << c.what << ": " << refusal(f);
    }

    // Files: an external buffer outside the file's folder, absolute or by "..", a
    // FIFO, a folder, text that is not JSON, a cut binary file.
    GltfFixture outside;
    outside.square();
    // The target really exists and is long enough for the 8 bytes asked for, so the refusal has to
    // come from where it lies and not from a missing file.
    std::ofstream(dir + "/../gltf-secret.bin", std::ios::binary) << outside.data;
    for (const char* uri : {"../gltf-secret.bin", "/etc/passwd"}) {
        const std::string json =
            "{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"byteLength\":8,\"uri\":\"" + std::string(uri) +
            "\"}]}";
        std::ofstream(dir + "/out.gltf") << json;
        GltfContent content;
        std::string error;
        EXPECT_FALSE(readGltfFile(dir + "/out.gltf", content, error)) << uri;
        EXPECT_NE(error.find("outside the file's folder"), std::string::npos) << uri << ": " << error;
    }
    // It lies beside the test's folder, so TearDown would leave it behind.
    std::remove((dir + "/../gltf-secret.bin").c_str());
    // Opening a pipe that nobody writes to blocks, so a reader that simply opened the path would
    // hang here. It has to look at the kind of file first.
    ASSERT_EQ(::mkfifo((dir + "/fifo.gltf").c_str(), 0644), 0);
    ::mkdir((dir + "/folder.glb").c_str(), 0755);
    std::ofstream(dir + "/text.gltf") << "{ not json";
    const std::string glb = outside.write(dir, "whole", GltfFixture::Form::Binary);
    std::ifstream in(glb, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header still states the full length, while only half of the bytes are there.
    std::ofstream(dir + "/cut.glb", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    for (const char* name : {"fifo.gltf", "folder.glb", "text.gltf", "cut.glb"}) {
        GltfContent content;
        std::string error;
        EXPECT_FALSE(readGltfFile(dir + "/" + name, content, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    Scene scene;
    EXPECT_FALSE(scene.load(dir + "/fifo.gltf"));
    EXPECT_EQ(scene.getErrorMessage(), "Error loading glTF file: \"" + dir + "/fifo.gltf\"");
    // The scene's message names the file, and the reader's own reason is passed on in the detail.
    EXPECT_NE(scene.getErrorDetail().find("is a named pipe, not a file"), std::string::npos);
}

}  // namespace
