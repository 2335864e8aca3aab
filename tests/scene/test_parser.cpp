/*
 * Feeds scene texts to the parser and checks what Scene holds afterwards, or which error it
 * reports. A table covers the grammar and its messages, and the tests after it look at single
 * blocks: camera, lights, materials, background map and transforms. Others load twice into one
 * Scene, to show what a new load resets and what a failed one leaves behind. The texture tests use
 * a small picture that their fixture writes and removes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "SceneFixtures.h"
#include "math/Transforms.h"
#include "scene/Scene.h"

namespace {

// The smallest scene here with something in it. It is appended to texts about other blocks,
// because a load without a root fails whatever else was read.
const std::string kRoot = "mastersubgraph root [ trans [ object sphere [ ] ] ]\n";

// One row of the table: a label shown when a check fails, the scene text, and the expected result.
// The message is empty for texts that load.
struct ParseCase {
    const char* what;
    std::string text;
    bool loads;
    std::string message;
};

// The rules behind the table: inside a block an opening bracket is skipped and only "]" ends the
// block, while at the top level a stray "[" is an error. A subgraph's name is known only after its
// own block has closed, so references to itself or to a later one fail alike.
TEST(SceneParser, OutcomeAndMessageOfEveryCase) {
    // Values are taken token by token without looking for brackets: "color 1 0 ]" uses the bracket
    // as the third number, the block stays open and the next word fails as a background keyword.
    // At the end of the input the last token is read again, so a final "]" can close several
    // blocks, whereas after "eye 1 2" the "2" serves as the third number and then fails as a
    // keyword.
    const ParseCase cases[] = {
        {"minimal root", "mastersubgraph root [ ]", true, ""},
        {"brackets are optional", "mastersubgraph root trans object sphere ] ] ]", true, ""},
        {"extra [ inside blocks", "camera [ [ angle 45 [ ] mastersubgraph root [ [ trans [ [ ] ]", true, ""},
        {"blocks in any order, repeated", "light [ ] " + kRoot + "camera [ ] background [ ] light [ ]", true,
         ""},
        {"empty file", "", false, "Unable to locate root mastersubgraph"},
        {"only Root", "mastersubgraph Root [ ]", false, "Unable to locate root mastersubgraph"},
        {"[ at the top level", "[ " + kRoot, false, "Unrecognized token at root level: \"[\""},
        {"unknown top-level word", "scene " + kRoot, false, "Unrecognized token at root level: \"scene\""},
        {"background swallows ]", "background [ color 1 0 ] mastersubgraph root [ ]", false,
         "Unrecognized token in background block: \"mastersubgraph\""},
        {"camera keyword", "camera [ fov 40 ] " + kRoot, false,
         "Unrecognized token in camera block: \"fov\""},
        {"light keyword", "light [ intensity 1 ] " + kRoot, false,
         "Unrecognized token in light block: \"intensity\""},
        {"light type", "light [ type area ] " + kRoot, false, "Unknown light type: \"area\""},
        {"subgraph keyword", "mastersubgraph root [ box ]", false,
         "Unrecognized token in mastersubgraph \"root\": \"box\""},
        {"trans keyword", "mastersubgraph root [ trans [ shear 1 ] ]", false,
         "Unrecognized token in trans block: \"shear\""},
        {"object keyword", "mastersubgraph root [ trans [ object cube [ color 1 0 0 ] ] ]", false,
         "Unrecognized token in object block: \"color\""},
        {"object type", "mastersubgraph root [ trans [ object teapot [ ] ] ]", false,
         "Unrecognized object type: \"teapot\""},
        {"self reference", "mastersubgraph a [ trans [ subgraph a ] ] " + kRoot, false,
         "Reference to undeclared subgraph \"a\""},
        {"forward reference", "mastersubgraph root [ trans [ subgraph b ] ] mastersubgraph b [ ]", false,
         "Reference to undeclared subgraph \"b\""},
        {"duplicate subgraph", "mastersubgraph a [ ] mastersubgraph a [ ] " + kRoot, false,
         "Found duplicate declaration of mastersubgraph: \"a\""},
        {"two objects", "mastersubgraph root [ trans [ object cube [ ] object sphere [ ] ] ]", false,
         "Found multiple objects in trans block"},
        {"two trees", "mastersubgraph a [ ] mastersubgraph root [ trans [ subgraph a subgraph a ] ]", false,
         "Found multiple trees in trans block"},
        {"object and tree together",
         "mastersubgraph a [ ] mastersubgraph root [ trans [ subgraph a object cube ] ]", true, ""},
        {"texture .gif", "mastersubgraph root [ trans [ object cube [ texture wood.gif 1 1 ] ] ]", false,
         "Invalid texture extension: \".gif\""},
        {"texture case-sensitive", "mastersubgraph root [ trans [ object cube [ texture a.PNG 1 1 ] ] ]",
         false, "Invalid texture extension: \".PNG\""},
        {"texture short name", "mastersubgraph root [ trans [ object cube [ texture x 1 1 ] ] ]", false,
         "Invalid texture extension: \"x\""},
        {"texture missing", "mastersubgraph root [ trans [ object cube [ texture no/such.jpg 1 1 ] ] ]",
         false, "Error loading texture: \"no/such.jpg\""},
        // The end of the input inside a block: the last token is looked at again.
        {"last ] missing after an inner ]", "mastersubgraph root [ trans [ object sphere [ ] ]", true, ""},
        {"end inside object", "mastersubgraph root [ trans [ object sphere [ ambient 1 0 0.5", false,
         "Unrecognized token in object block: \"0.5\""},
        {"end after a keyword", "background [ color", false,
         "Unrecognized token in background block: \"color\""},
        {"end after camera number", "camera [ eye 1 2", false, "Unrecognized token in camera block: \"2\""},
        {"end on [ in light", "light [", false, "Unrecognized token in light block: \"[\""},
        {"end on [ in subgraph", "mastersubgraph root [ [", false,
         "Unrecognized token in mastersubgraph \"root\": \"[\""},
        {"end on trans", "mastersubgraph root [ trans", false,
         "Unrecognized token in trans block: \"trans\""},
        {"end before object type", "mastersubgraph root [ trans [ object", false,
         "Unrecognized object type: \"object\""},
    };
    for (const ParseCase& c : cases) {
        // A new scene for each row, so nothing from an earlier text can make a later one pass.
        Scene scene;
        EXPECT_EQ(loadText(scene, c.text), c.loads) << c.what;
        // The flag must agree with what load returned, for good and bad texts alike.
        EXPECT_EQ(scene.isLoaded(), c.loads) << c.what;
        EXPECT_EQ(scene.getErrorMessage(), c.message) << c.what;
    }
}

TEST(SceneParser, MissingFileHasNoRoot) {
    Scene scene;
    // A file that cannot be opened reads like an empty one, so the caller gets the message about
    // the root and none about the file.
    EXPECT_FALSE(scene.load(::testing::TempDir() + "no_such_scene.sc"));
    EXPECT_EQ(scene.getErrorMessage(), "Unable to locate root mastersubgraph");
}

TEST(SceneParser, MinimalRootIsTheResetScene) {
    Scene scene;
    ASSERT_TRUE(loadText(scene, "mastersubgraph root [ ]"));
    // With no camera block, these are the values a reset gives: the eye one unit in front of the
    // origin, looking back at it.
    const Camera& c = scene.getCamera();
    EXPECT_EQ(c.getEye(), Point3(0, 0, 1));
    EXPECT_EQ(c.getLook(), Vector3(0, 0, -1));
    EXPECT_EQ(c.getUp(), Vector3(0, 1, 0));
    // The angle is held in radians, here 60 degrees.
    EXPECT_DOUBLE_EQ(c.getViewAngle(), 3.141592653589793 / 3);
    EXPECT_DOUBLE_EQ(c.getNearPlane(), 0.1);
    EXPECT_DOUBLE_EQ(c.getFarPlane(), 10);
    EXPECT_EQ(scene.getBackground(), Color3(0, 0, 0));
    EXPECT_TRUE(scene.getLights().empty());
    // A root that is declared but empty is valid; only a root that was never declared makes the
    // load fail.
    ASSERT_NE(scene.findSubgraph("root"), nullptr);
    EXPECT_TRUE(scene.findSubgraph("root")->empty());
}

TEST(SceneParser, OpeningBracketsAreOptional) {
    Scene scene;
    // Keeps just the shape addresses between the two loads, since the nodes and objects of the
    // first scene do not outlive the second load.
    const Shape* shapes[2] = {nullptr, nullptr};
    // In the second text the three closing brackets end the object, the trans block and the root,
    // in that order.
    const char* texts[2] = {"mastersubgraph root [ trans [ object sphere [ diffuse 1 0 0 ] ] ]",
                            "mastersubgraph root trans object sphere diffuse 1 0 0 ] ] ]"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(loadText(scene, texts[i])) << texts[i];
        ASSERT_EQ(scene.findSubgraph("root")->size(), 1u) << texts[i];
        const SceneObject& object = *scene.findSubgraph("root")->node(0)->object;
        EXPECT_EQ(object.diffuse, Color3(1, 0, 0)) << texts[i];
        shapes[i] = object.shape;
    }
    // The sphere of the second load is the one from the first: the reset at the start of a load
    // does not rebuild the shared shapes.
    EXPECT_EQ(shapes[0], shapes[1]);
}

TEST(SceneParser, NumbersAreAtofOfOneToken) {
    Scene scene;
    // The third number swallows "]", so a second "]" closes the block.
    ASSERT_TRUE(loadText(scene, "background [ color 1e-1 3abc ] ] " + kRoot));
    // atof stops at the first character that does not fit, so "3abc" gives 3, and it returns 0
    // when there is no number at all, which is what "]" becomes.
    EXPECT_EQ(scene.getBackground(), Color3(0.1f, 3.0f, 0.0f));
}

TEST(SceneParser, FocusUsesTheEyeSetBeforeIt) {
    Scene scene;
    // The focus point is turned into a direction at once: (0, 0, 0) - (5, 0, 0), normalised to
    // (-1, 0, 0).
    ASSERT_TRUE(loadText(scene, "camera [ eye 5 0 0 focus 0 0 0 ] " + kRoot));
    EXPECT_TRUE(scene.getCamera().getLook().approxEqual(Vector3(-1, 0, 0), 1e-12));
    // Here the focus is seen from the reset eye (0, 0, 1), which gives (0, 0, -1). Moving the eye
    // afterwards leaves that direction alone, so the order of the two keywords matters.
    ASSERT_TRUE(loadText(scene, "camera [ focus 0 0 0 eye 5 0 0 ] " + kRoot));
    EXPECT_TRUE(scene.getCamera().getLook().approxEqual(Vector3(0, 0, -1), 1e-12));
    EXPECT_EQ(scene.getCamera().getEye(), Point3(5, 0, 0));
}

TEST(SceneParser, CameraBlocksAccumulate) {
    Scene scene;
    // The second block changes only what it names, so the angle and planes from the first must
    // still be there. Up and look are directions and come back with length 1: (0, 0, 2) as (0, 0,
    // 1) and (3, 0, 0) as (1, 0, 0).
    ASSERT_TRUE(loadText(scene, "camera [ angle 90 near-far 1 50 ] camera [ up 0 0 2 look 3 0 0 ] " + kRoot));
    const Camera& c = scene.getCamera();
    EXPECT_DOUBLE_EQ(c.getViewAngle(), 3.141592653589793 / 2);
    EXPECT_DOUBLE_EQ(c.getFarPlane(), 50);
    EXPECT_EQ(c.getUp(), Vector3(0, 0, 1));
    EXPECT_EQ(c.getLook(), Vector3(1, 0, 0));
}

TEST(SceneParser, LightKeywordsAndDefaults) {
    Scene scene;
    // A light block adds one light when it is read, whatever it contains, so three blocks give
    // three lights in the order of the text.
    ASSERT_TRUE(loadText(scene,
                         "light [ ambient 0.2 0.2 0.2 ] "
                         "light [ type spotlight position 1 2 3 direction 0 0 -2 color 1 0.5 0 "
                         "function 1 0.1 0.3 aperture 30 exponent 2 ] "
                         "light [ type directional ] " +
                             kRoot));
    ASSERT_EQ(scene.getLights().size(), 3u);
    // The keyword "ambient" sets a colour of the whole scene, not of the light whose block it
    // stands in.
    EXPECT_EQ(scene.getGlobalAmbient(), Color3(0.2f, 0.2f, 0.2f));

    const Light& d = scene.getLights()[0];  // only "ambient": a default light
    EXPECT_EQ(d.type, POINT_LIGHT);
    EXPECT_EQ(d.position[0], 1.0f);
    // The fourth component is 1 for a position and 0 for a direction, so that a translation moves
    // the first and leaves the second alone.
    EXPECT_EQ(d.position[3], 1.0f);
    EXPECT_EQ(d.direction[0], 1.0f);  // the default direction is not normalised
    EXPECT_EQ(d.direction[3], 0.0f);
    EXPECT_EQ(d.color, Color3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(d.attenuation[0], 1.0);
    EXPECT_EQ(d.attenuation[2], 0.0);
    // The default light is not narrowed to a cone: its aperture stays at 180 until a text gives
    // another.
    EXPECT_EQ(d.aperture, 180.0f);
    EXPECT_EQ(d.exponent, 1.0f);

    const Light& s = scene.getLights()[1];
    EXPECT_EQ(s.type, SPOT_LIGHT);
    EXPECT_EQ(s.position[2], 3.0f);
    EXPECT_EQ(s.direction[2], -1.0f);  // normalised when given
    EXPECT_EQ(s.color, Color3(1.0f, 0.5f, 0.0f));
    // Attenuation passes through single precision.
    EXPECT_EQ(s.attenuation[1], static_cast<double>(0.1f));
    EXPECT_EQ(s.attenuation[2], static_cast<double>(0.3f));
    EXPECT_EQ(s.aperture, 30.0f);
    EXPECT_EQ(s.exponent, 2.0f);
    EXPECT_EQ(scene.getLights()[2].type, DIRECTIONAL_LIGHT);
}

TEST(SceneParser, MaterialKeywordsAndDefaults) {
    Scene scene;
    ASSERT_TRUE(loadText(scene,
                         "mastersubgraph root [ trans [ object cone [ ] ] trans [ object cube [ "
                         "ambient .1 .2 .3 diffuse .4 .5 .6 specular .7 .8 .9 reflect 1 0 0 "
                         "transparent 0 1 0 emit 0 0 1 shine 25 ior 1.5 roughness 0.25 ] ] ]"));
    const Subgraph* root = scene.findSubgraph("root");
    ASSERT_EQ(root->size(), 2u);
    // The cone's block is empty, so these are the defaults: black colours and zero values, except
    // the ior, which starts at 1.
    const SceneObject& plain = *root->node(0)->object;
    EXPECT_EQ(plain.diffuse, Color3());
    EXPECT_EQ(plain.emit, Color3());
    EXPECT_EQ(plain.shine, 0.0);
    EXPECT_EQ(plain.ior, 1.0);
    EXPECT_EQ(plain.roughness, 0.0);
    EXPECT_EQ(plain.texture, nullptr);
    EXPECT_EQ(plain.textureRepeatU, 0.0);

    const SceneObject& m = *root->node(1)->object;
    // Colours hold single precision, hence the f suffixes; the numbers below that are compared as
    // doubles have exact binary forms or are whole.
    EXPECT_EQ(m.ambient, Color3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(m.diffuse, Color3(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(m.specular, Color3(0.7f, 0.8f, 0.9f));
    EXPECT_EQ(m.reflect, Color3(1, 0, 0));
    EXPECT_EQ(m.transparent, Color3(0, 1, 0));
    EXPECT_EQ(m.emit, Color3(0, 0, 1));
    EXPECT_EQ(m.shine, 25.0);
    EXPECT_EQ(m.ior, 1.5);
    EXPECT_EQ(m.roughness, 0.25);
    // Objects share the scene's prototypes.
    EXPECT_NE(plain.shape, m.shape);
    // The scene above shows that different kinds get different shapes; this one shows that two
    // objects of the same kind get the same.
    Scene other;
    ASSERT_TRUE(
        loadText(other, "mastersubgraph root [ trans [ object cube [ ] ] trans [ object cube [ ] ] ]"));
    EXPECT_EQ(other.findSubgraph("root")->node(0)->object->shape,
              other.findSubgraph("root")->node(1)->object->shape);
}

// The background's map with its strength and turn, for the physical tracer;
// the colour stays. Tests run from build/, so the repository's own sky is at ../data.
TEST(SceneParser, BackgroundMap) {
    Scene scene;
    // The path is relative to the working folder, so the test depends on where it is started.
    // Message and detail are printed if the load fails.
    ASSERT_TRUE(loadText(scene,
                         "background [ color 0.1 0.2 0.3 map ../data/maps/sky.exr strength 2.5 rotate 30 ] "
                         "mastersubgraph root [ ]"))
        << scene.getErrorMessage() << " " << scene.getErrorDetail();
    // A reference into the scene. After the next load the test asks for the environment again
    // instead of relying on this one.
    const EnvironmentMap& map = scene.getEnvironment();
    ASSERT_NE(map.picture, nullptr);
    EXPECT_EQ(map.picture->width, 256);
    EXPECT_EQ(map.strength, 2.5);
    // The turn stays in degrees as written, unlike the camera angle, which is stored in radians.
    EXPECT_EQ(map.rotation, 30.0);
    EXPECT_EQ(scene.getBackground(), Color3(0.1f, 0.2f, 0.3f));
    // A scene without a map must not inherit the last one: the picture goes back to null and the
    // strength to 1.
    ASSERT_TRUE(loadText(scene, "mastersubgraph root [ ]"));
    EXPECT_EQ(scene.getEnvironment().picture, nullptr);
    EXPECT_EQ(scene.getEnvironment().strength, 1.0);

    // A map that cannot be read fails the whole load; the message names the file and the detail
    // holds the reason.
    EXPECT_FALSE(loadText(scene, "background [ map ../data/maps/none.hdr ] mastersubgraph root [ ]"));
    EXPECT_EQ(scene.getErrorMessage(), "Error loading environment map: \"../data/maps/none.hdr\"");
    EXPECT_NE(scene.getErrorDetail().find("is missing"), std::string::npos) << scene.getErrorDetail();
    // Pictures in this format can be textures but not environment maps, so the error is about the
    // extension.
    EXPECT_FALSE(loadText(scene, "background [ map ../data/tux.jpg ] mastersubgraph root [ ]"));
    EXPECT_EQ(scene.getErrorMessage(), "Invalid environment map extension: \".jpg\"");
}

// The matrix of the single flattened node of a one-object scene.
const TransNode& onlyNode(const Scene& scene) {
    // Callers assert a successful load first, because a missing root would be dereferenced below.
    const Subgraph* root = scene.findSubgraph("root");
    // EXPECT rather than ASSERT, since a googletest ASSERT returns without a value and so cannot
    // be used in a function that returns one.
    EXPECT_NE(root, nullptr);
    EXPECT_EQ(root->size(), 1u);
    // The node belongs to the scene, which must outlive the reference and not be loaded again
    // while it is in use.
    return *root->node(0);
}

TEST(SceneParser, TransformsApplyLastWrittenFirst) {
    Scene scene;
    ASSERT_TRUE(
        loadText(scene, "mastersubgraph root [ trans [ translate 1 0 0 rotate 0 0 1 90 object cube [ ] ] ]"));
    const TransNode& node = onlyNode(scene);
    // The origin is unchanged by the turn and then moved to (1, 0, 0). With the two applied the
    // other way round it would end at (0, 1, 0).
    EXPECT_TRUE((node.transform.matrix() * Point3(0, 0, 0)).approxEqual(Point3(1, 0, 0), 1e-12));
    // Rotated first: the cube's +x corner direction turns to +y, then moves.
    EXPECT_TRUE((node.transform.matrix() * Point3(0.5, 0, 0)).approxEqual(Point3(1, 0.5, 0), 1e-12));
}

TEST(SceneParser, RowAndColumnMatricesBothTranslate) {
    // Both texts describe a move by 5 along x. Read by rows, the 5 is the fourth number, at the
    // end of the first row; read by columns, it is the thirteenth, at the start of the last
    // column.
    for (const char* matrix :
         {"matrixRC 1 0 0 5 0 1 0 0 0 0 1 0 0 0 0 1", "matrixCR 1 0 0 0 0 1 0 0 0 0 1 0 5 0 0 1"}) {
        Scene scene;
        ASSERT_TRUE(
            loadText(scene, std::string("mastersubgraph root [ trans [ ") + matrix + " object cube [ ] ] ]"))
            << matrix;
        const TransNode& node = onlyNode(scene);
        EXPECT_TRUE(node.transform.matrix().approxEqual(translation(Vector3(5, 0, 0)), 1e-12)) << matrix;
        // The inverse has to follow an explicit matrix too, not just the named transforms.
        EXPECT_TRUE(node.transform.inverse().approxEqual(translation(Vector3(-5, 0, 0)), 1e-12)) << matrix;
    }
}

// Upper-left 3x3 parts equal within eps.
bool sameLinearPart(const Matrix4& a, const Matrix4& b, double eps) {
    // The fourth row and column are left out, so two matrices that differ only in their
    // translation count as equal.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(a(r, c) - b(r, c)) > eps) return false;
        }
    }
    return true;
}

TEST(SceneParser, InverseAndNormalMatricesFollowEveryTransform) {
    Scene scene;
    // The chain mixes cases that a shortcut would get wrong: an axis that is not of unit length,
    // an uneven scale and a shear. For a pure rotation the normal matrix equals the matrix itself,
    // so rotations alone would prove little.
    ASSERT_TRUE(loadText(scene,
                         "mastersubgraph root [ trans [ translate 1 2 3 rotate 1 1 0 30 scale 2 3 0.5 "
                         "matrixRC 1 0.5 0 2  0 1 0 0  0 0 1 1  0 0 0 1 rotate 0 1 0 -70 translate 0 0 -4 "
                         "object sphere [ ] ] ]"));
    const TransNode& node = onlyNode(scene);
    EXPECT_TRUE((node.transform.matrix() * node.transform.inverse()).approxEqual(Matrix4(), 1e-12));
    // Compares the inverse built up step by step with one computed from the finished matrix, which
    // catches factors multiplied in the wrong order.
    EXPECT_TRUE(node.transform.inverse().approxEqual(node.transform.matrix().inverse(), 1e-12));
    // Only the 3 x 3 part is comparable, because the transposed inverse carries the translation in
    // its bottom row.
    EXPECT_TRUE(
        sameLinearPart(node.transform.normalMatrix(), node.transform.matrix().inverse().transpose(), 1e-12));
}

TEST(SceneParser, ZeroScaleGivesANonFiniteInverseNotAnError) {
    Scene scene;
    // A flat scale has no inverse, but the text is well formed and the load must succeed. Code
    // that uses the inverse has to cope with infinities or NaN.
    ASSERT_TRUE(loadText(scene, "mastersubgraph root [ trans [ scale 0 1 1 object cube [ ] ] ]"));
    EXPECT_FALSE(std::isfinite(onlyNode(scene).transform.inverse()(0, 0)));
}

TEST(SceneParser, FailureKeepsWhatWasReadBefore) {
    Scene scene;
    // Leaves a valid root in the scene, so that the checks at the end can tell whether the failed
    // load removed it.
    ASSERT_TRUE(loadText(scene, kRoot));
    // Parsing goes in text order and stops at "teapot". The blocks before it have already been
    // stored, while the root is still open at that point.
    EXPECT_FALSE(loadText(scene,
                          "background [ color 0 0 1 ] camera [ eye 0 0 7 ] light [ ] "
                          "mastersubgraph a [ trans [ object sphere [ ] ] ] "
                          "mastersubgraph root [ trans [ object cube [ ] ] trans [ object teapot ] ]"));
    // What remains can be inspected, but the flag tells callers that the scene is incomplete.
    EXPECT_FALSE(scene.isLoaded());
    EXPECT_EQ(scene.getBackground(), Color3(0, 0, 1));
    EXPECT_EQ(scene.getCamera().getEye(), Point3(0, 0, 7));
    EXPECT_EQ(scene.getLights().size(), 1u);
    ASSERT_NE(scene.findSubgraph("a"), nullptr);
    // A subgraph whose block was closed before the error stays, with its node.
    EXPECT_EQ(scene.findSubgraph("a")->size(), 1u);
    // The failing subgraph and the earlier root are both gone.
    EXPECT_EQ(scene.findSubgraph("root"), nullptr);
}

TEST(SceneParser, LoadStartsFromAResetScene) {
    Scene scene;
    // The first text changes background, lights and camera; the second mentions none of them, so
    // each must be back at its reset value.
    ASSERT_TRUE(loadText(scene, "background [ color 1 1 1 ] light [ ] camera [ eye 3 3 3 ] " + kRoot));
    ASSERT_TRUE(loadText(scene, kRoot));
    EXPECT_EQ(scene.getBackground(), Color3());
    EXPECT_TRUE(scene.getLights().empty());
    EXPECT_EQ(scene.getCamera().getEye(), Point3(0, 0, 1));
    EXPECT_EQ(scene.getErrorMessage(), "");
}

// The same file by another name: its folder written as folder/./
std::string otherSpelling(const std::string& path) {
    // Turns "/tmp/a.bmp" into "/tmp/./a.bmp", which opens the same file but is a different string.
    // The path must contain a slash: without one, substr would be asked to start past the end and
    // would throw.
    const std::size_t slash = path.rfind('/');
    return path.substr(0, slash) + "/." + path.substr(slash);
}

// Gives each test its own freshly written 2 x 2 picture and deletes it afterwards. The tests run
// real files through the loader, so they cover the decoding as well as the bookkeeping.
class TextureFile : public ::testing::Test {
protected:
    std::string path = ::testing::TempDir() + "scene_texture.bmp";
    void SetUp() override {
        // Red, green and blue bytes for each pixel, starting with the top row: red and green, then
        // blue and white.
        const unsigned char pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};  // 2 x 2
        writeBmp(path, 2, 2, pixels);
    }
    // Runs even when an ASSERT has left the test body early, so the picture does not stay behind.
    void TearDown() override { std::remove(path.c_str()); }
};

// However often and however spelled, one file is decoded once and shared.
TEST_F(TextureFile, EachTextureFileLoadsOnce) {
    Scene scene;
    // The cube names the file twice with different repeats, and the sphere names it under another
    // spelling. Three mentions must still come down to one decoded picture.
    ASSERT_TRUE(loadText(scene, "mastersubgraph root [ trans [ object cube [ texture " + path +
                                    " 2 3 texture " + path + " 4 5 ] ] trans [ object sphere [ texture " +
                                    otherSpelling(path) + " 1 1 ] ] ]"))
        << scene.getErrorMessage();
    EXPECT_EQ(scene.textureCount(), 1u);
    // The list of files read follows the file as well, not the spellings used for it.
    EXPECT_EQ(scene.filesRead().size(), 1u);
    const SceneObject& cube = *scene.findSubgraph("root")->node(0)->object;
    ASSERT_NE(cube.texture, nullptr);
    EXPECT_EQ(cube.texture->width, 2);
    // The second texture keyword in the block overrides the repeats of the first, so 4 and 5
    // remain.
    EXPECT_EQ(cube.textureRepeatU, 4.0);
    EXPECT_EQ(cube.textureRepeatV, 5.0);
    EXPECT_EQ(cube.texture, scene.findSubgraph("root")->node(1)->object->texture);
    // Row 0 is the top row of the picture.
    EXPECT_EQ(cube.textureColor(0, 0), Color3(1, 0, 0));
    // Unlike the shared shapes, textures go with the reset. The cube reference above must not be
    // used after this.
    scene.reset();
    EXPECT_EQ(scene.textureCount(), 0u);
}

TEST_F(TextureFile, FailedLoadKeepsTexturesLoadedBeforeTheError) {
    Scene scene;
    // The first texture loads and the second fails within the same object block, so the picture is
    // already stored when the parser stops.
    EXPECT_FALSE(loadText(scene, "mastersubgraph root [ trans [ object cube [ texture " + path +
                                     " 1 1 texture missing.png 1 1 ] ] ]"));
    EXPECT_EQ(scene.getErrorMessage(), "Error loading texture: \"missing.png\"");
    // The count shows that a failed load does not undo its file reads; the next load or reset
    // clears them.
    EXPECT_EQ(scene.textureCount(), 1u);
}

TEST_F(TextureFile, RefusedTextureKeepsItsMessageAndGivesTheReadersReason) {
    char folder[4096];
    // The detail for a relative path quotes the working folder, which differs between machines and
    // has to be asked for here.
    ASSERT_NE(::getcwd(folder, sizeof folder), nullptr);
    const std::string cut = ::testing::TempDir() + "scene_texture_cut.bmp";
    {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Dropping the last four bytes leaves the header intact but the pixel data short, so the
        // reader starts on a valid picture and runs out of input. The surrounding block closes the
        // input file before the test goes on.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 4);
    }
    // The file name as written in the scene, and the detail expected for it. An absolute path gets
    // the short form, since the working folder plays no part in finding it.
    struct Case {
        std::string file, detail;
    };
    const Case cases[] = {
        {"no/such.jpg",
         "The image file \"no/such.jpg\" is missing: there is no such file below the working "
         "folder \"" +
             std::string(folder) + "\"."},
        {"/no/such.png", "The image file \"/no/such.png\" is missing."},
        // Shown as the message quotes it: no terminal control byte gets through.
        {"/no/\x1b[2J.png", "The image file \"/no/\\x1B[2J.png\" is missing."},
        {cut, "The image file \"" + cut + "\" ends before its picture is complete."},
    };
    for (const Case& c : cases) {
        Scene scene;
        EXPECT_FALSE(
            loadText(scene, "mastersubgraph root [ trans [ object cube [ texture " + c.file + " 1 1 ] ] ]"));
        // The escape byte is shown as the four characters \x1B. Only one case contains it, so the
        // other names are expected unchanged.
        const std::string shown = c.file.find('\x1b') == std::string::npos ? c.file : "/no/\\x1B[2J.png";
        EXPECT_EQ(scene.getErrorMessage(), "Error loading texture: \"" + shown + "\"");
        EXPECT_EQ(scene.getErrorDetail(), c.detail);
        // The next load, good or failing otherwise, starts without it.
        EXPECT_FALSE(loadText(scene, "light [ ]"));
        EXPECT_EQ(scene.getErrorDetail(), "");
    }
    // The fixture removes only its own picture, so the shortened copy is deleted here.
    std::remove(cut.c_str());
}

}  // namespace
