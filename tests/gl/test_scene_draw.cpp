/*
 * Loads scenes from text or a file, draws them in a 160 x 120 GL window and compares single pixels
 * with expected colours. The two-argument drawScene helper sets up GL, loads the camera, draws and
 * reads the picture back; pixelAt then projects a world point through the same camera to find
 * which pixel to look at, and expectRgb compares it. Tests of GL's light switches or material call
 * the one-argument drawScene themselves, as the helper pops the attributes before it returns.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "gl/GlTestContext.h"
#include "gl/ProbeMode.h"
#include "math/Vector4.h"
#include "scene/Scene.h"
#include "scene/SceneFixtures.h"
#include "gldraw/SceneDraw.h"

namespace {

const int kW = 160;
const int kH = 120;

// Draws the scene the way the scene modes do and returns the picture.
std::vector<unsigned char> drawScene(GlTestContext& gl, Scene& scene) {
    ProbeMode mode;
    scene.setImageSize(kW, kH);
    const Color3 bg = scene.getBackground();
    mode.setup3DDrawing(bg.r, bg.g, bg.b, kW, kH, false);
    loadCameraMatrices(scene.getCamera());
    drawScene(scene);
    // Matches the push made by setup3DDrawing. It restores state and leaves the pixels alone, so
    // the picture can still be read.
    glPopAttrib();
    return gl.readPixels();
}

// The pixel a world point lands on.
const unsigned char* pixelAt(const GlTestContext& gl, const std::vector<unsigned char>& pixels,
                             const Scene& scene, const Point3& p) {
    const Camera& c = scene.getCamera();
    // World to camera first, then projection; dividing by w gives -1 to 1 across the view. A point
    // on the camera's axis gives 0 and lands on (80, 60). The point must lie inside the view: 1 on
    // the right edge would give column 160, one past the last.
    const Vector4 clip = c.getProjection() * (c.getWorldToCamera() * Vector4(p.x, p.y, p.z, 1));
    const int x = static_cast<int>((clip.x / clip.w + 1) / 2 * kW);
    const int y = static_cast<int>((clip.y / clip.w + 1) / 2 * kH);
    return gl.at(pixels, x, y);
}

// Blue behind everything, so a face that comes out black is still told apart from the background.
const std::string kCamera = "camera [ eye 0 0 4 focus 0 0 0 angle 40 ] background [ color 0 0 1 ] ";

// Two steps of slack cover rounding, as 0.5 * 255 is 127.5 and may be stored as 127 or 128.
void expectRgb(const unsigned char* p, int r, int g, int b, const std::string& what) {
    EXPECT_NEAR(p[0], r, 2) << what;
    EXPECT_NEAR(p[1], g, 2) << what;
    EXPECT_NEAR(p[2], b, 2) << what;
}

TEST(SceneDrawing, LightColourTimesMaterialReachesThePicture) {
    GlTestContext gl(kW, kH);
    // Expected values are light times material times 255. In the diffuse case red is 0.5 * 1 and
    // green 1 * 0.5, both about 128, while blue is 1 * 0 = 0. The attenuated light is divided by
    // its constant term 2, so white gives 128 too.
    struct Case {
        const char* what;
        std::string text;
        int r, g, b;
    } cases[] = {
        // No lights: the global ambient is black, not GL's default grey.
        {"no light", "mastersubgraph root [ trans [ object cube [ ambient 1 1 1 diffuse 1 1 1 ] ] ]", 0, 0,
         0},
        // Only the ambient: a default point light (colour 0.5) is added too,
        // but this material reflects only ambient light.
        {"global ambient",
         "light [ ambient 0.5 0.25 1 ] mastersubgraph root [ trans [ object cube [ ambient 1 1 0.5 ] ] ]",
         128, 64, 128},
        // Lights from straight ahead meet the cube's front face head on.
        {"diffuse",
         "light [ type directional direction 0 0 1 color 0.5 1 1 ] "
         "mastersubgraph root [ trans [ object cube [ diffuse 1 0.5 0 ] ] ]",
         128, 128, 0},
        {"point light attenuated",
         "light [ type point position 0 0 100 color 1 1 1 function 2 0 0 ] "
         "mastersubgraph root [ trans [ object cube [ diffuse 1 1 1 ] ] ]",
         128, 128, 128},
        {"spotlight pointing away",
         "light [ type spotlight position 0 0 50 direction 0 1 0 aperture 5 exponent 0 color 1 1 1 ] "
         "mastersubgraph root [ trans [ object cube [ diffuse 1 1 1 ] ] ]",
         0, 0, 0},
        {"spotlight on it",
         "light [ type spotlight position 0 0 50 direction 0 0 -1 aperture 5 exponent 0 color 1 1 1 ] "
         "mastersubgraph root [ trans [ object cube [ diffuse 1 1 1 ] ] ]",
         255, 255, 255},
    };
    for (const Case& c : cases) {
        Scene scene;
        ASSERT_TRUE(loadText(scene, kCamera + c.text)) << c.what << ": " << scene.getErrorMessage();
        const auto pixels = drawScene(gl, scene);
        expectRgb(pixelAt(gl, pixels, scene, Point3(0, 0, 0.5)), c.r, c.g, c.b, c.what);
        expectRgb(gl.at(pixels, 2, 2), 0, 0, 255, std::string(c.what) + " background");
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    }
}

TEST(SceneDrawing, DirectionalLightShinesFromItsDirection) {
    GlTestContext gl(kW, kH);
    Scene scene;
    ASSERT_TRUE(loadText(
        scene,
        "camera [ eye 0 2 3 focus 0 0 0 angle 50 ] light [ type directional direction 0 1 0 color 1 1 1 ] "
        "mastersubgraph root [ trans [ object cube [ diffuse 1 1 1 ] ] ]"));
    const auto pixels = drawScene(gl, scene);
    // The top face's normal is the light's direction, so it gets the full colour. The front face
    // is at right angles to it, the cosine is 0, and with no ambient light it stays black.
    expectRgb(pixelAt(gl, pixels, scene, Point3(0, 0.5, 0)), 255, 255, 255, "top face");
    expectRgb(pixelAt(gl, pixels, scene, Point3(0, -0.2, 0.5)), 0, 0, 0, "front face");
}

TEST(SceneDrawing, MoreLightsThanGlHasAreSkipped) {
    GlTestContext gl(kW, kH);
    std::string text = kCamera;
    // Twelve lights add up to 0.6 at most, below the clamp at 1, so the brightness tells how many
    // were used: with 8 it is 255 * 0.4 = 102.
    for (int i = 0; i < 12; ++i) text += "light [ type directional direction 0 0 1 color 0.05 0.05 0.05 ] ";
    Scene scene;
    ASSERT_TRUE(loadText(scene, text + "mastersubgraph root [ trans [ object cube [ diffuse 1 1 1 ] ] ]"));
    GLint maxLights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    // With twelve lights or more in GL, none would be left over and the test would prove nothing.
    ASSERT_LT(maxLights, 12);
    const auto pixels = drawScene(gl, scene);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Each light adds 0.05 where it meets the surface head on.
    EXPECT_NEAR(pixelAt(gl, pixels, scene, Point3(0, 0, 0.5))[0], 255 * 0.05 * maxLights, 3);
}

TEST(SceneDrawing, ShininessOutsideGlRangeKeepsTheOneInEffect) {
    GlTestContext gl(kW, kH);
    for (const char* shine : {"200", "-3"}) {
        Scene scene;
        ASSERT_TRUE(loadText(scene, kCamera + "light [ ] mastersubgraph root [ trans [ object cube [ shine " +
                                        shine + " ] ] ]"));
        // A valid value to start from. GL raises an error for shininess outside 0 to 128, so the
        // checks below catch a value passed on as it is, and also one clamped to 128 or 0.
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20.0f);
        drawScene(scene);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << shine;
        GLfloat current = 0;
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &current);
        EXPECT_EQ(current, 20.0f) << shine;
    }
}

TEST(SceneDrawing, TheDefaultSampleSceneIsDrawnLitInItsColours) {
    GlTestContext gl(kW, kH);
    Scene scene;
    ASSERT_TRUE(scene.load("../data/scenes/quillon.sc")) << scene.getErrorMessage();
    const auto pixels = drawScene(gl, scene);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Its two lights are on, no others.
    drawScene(scene);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    // The top corner is the night-blue background; the front of the golden
    // crossguard block is lit gold (red over green over blue).
    const Color3 bg = scene.getBackground();
    expectRgb(gl.at(pixels, 1, kH - 2), static_cast<int>(bg.r * 255 + 0.5f),
              static_cast<int>(bg.g * 255 + 0.5f), static_cast<int>(bg.b * 255 + 0.5f), "background");
    const unsigned char* guard = pixelAt(gl, pixels, scene, Point3(0, 0.61, 0.1));
    const std::string rgb =
        std::to_string(guard[0]) + "," + std::to_string(guard[1]) + "," + std::to_string(guard[2]);
    EXPECT_GT(guard[0], guard[1] + 20) << rgb;
    EXPECT_GT(guard[1], guard[2] + 20) << rgb;
    EXPECT_GT(guard[0], 100) << rgb;
}

TEST(SceneDrawing, AfterAFailedLoadNothingIsDrawnAndNoLightTouched) {
    GlTestContext gl(kW, kH);
    Scene scene;
    // This load succeeds and leaves a cube in the scene, so a cube drawn after the failed load
    // below would be a leftover.
    ASSERT_TRUE(loadText(scene, kCamera + "mastersubgraph root [ trans [ object cube [ ambient 1 1 1 ] ] ]"));
    EXPECT_FALSE(loadText(scene, kCamera + "light [ ] mastersubgraph root [ trans [ object teapot ] ]"));
    // A loaded scene would switch light 0 off and light 1 on here.
    glEnable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    drawScene(scene);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    glDisable(GL_LIGHT0);
    const auto pixels = drawScene(gl, scene);
    expectRgb(gl.at(pixels, kW / 2, kH / 2), 0, 0, 255, "centre shows the background");
}

}  // namespace

namespace {

// A mesh file's cube draws like the shared cube: the same lit front face, the
// background around it, and the vertex arrays switched off again afterwards.
TEST(SceneDrawing, AMeshDrawsLikeTheShapeItModels) {
    const std::string obj = ::testing::TempDir() + "gl_scene_cube.obj";
    // Corners at 0.5 either side of 0 match the shared cube. Each face lists its corners
    // counter-clockwise seen from outside, since setup3DDrawing turns on face culling; in 5//2 the
    // numbers are vertex 5 and normal 2, counted from 1.
    std::ofstream(obj) << "v -.5 -.5 -.5\nv .5 -.5 -.5\nv .5 .5 -.5\nv -.5 .5 -.5\n"
                          "v -.5 -.5 .5\nv .5 -.5 .5\nv .5 .5 .5\nv -.5 .5 .5\n"
                          "vn 0 0 -1\nvn 0 0 1\nvn -1 0 0\nvn 1 0 0\nvn 0 -1 0\nvn 0 1 0\n"
                          "f 1//1 4//1 3//1 2//1\nf 5//2 6//2 7//2 8//2\nf 1//3 5//3 8//3 4//3\n"
                          "f 2//4 3//4 7//4 6//4\nf 1//5 2//5 6//5 5//5\nf 4//6 8//6 7//6 3//6\n";
    const std::string lit = kCamera + "light [ type directional direction 0.3 0.2 1 color 1 1 1 ] ";
    const std::string material = " [ diffuse 0.9 0.2 0.1 ] ] ]";
    GlTestContext gl(kW, kH);
    Scene shape, mesh;
    ASSERT_TRUE(loadText(shape, lit + "mastersubgraph root [ trans [ object cube" + material));
    ASSERT_TRUE(loadText(mesh, lit + "mastersubgraph root [ trans [ object mesh [ file " + obj + material));
    const auto expected = drawScene(gl, shape);
    const auto pixels = drawScene(gl, mesh);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    const unsigned char* want = gl.at(expected, kW / 2, kH / 2);
    expectRgb(gl.at(pixels, kW / 2, kH / 2), want[0], want[1], want[2], "front face");
    // Two black pictures would also agree; this makes sure the face compared is really lit.
    EXPECT_GT(want[0], 150);
    expectRgb(gl.at(pixels, 2, 2), 0, 0, 255, "background");
    std::remove(obj.c_str());
}

}  // namespace
