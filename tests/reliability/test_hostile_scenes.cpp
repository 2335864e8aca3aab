// Scene files a user might load by mistake or on purpose: non-finite and huge
// numbers, zero scales, very deep nesting and millions of objects. Each loads
// or is refused with a message, and renders and picks without crashing. The
// size caps bound the work; a load or render that never ends shows as the test
// run's timeout, not as a stopwatch that a busy machine can trip.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "interactive/Selection.h"
#include "rendering/Render.h"
#include "scene/Scene.h"
#include "scene/SceneFixtures.h"

namespace {

// Ray and path traces at a tiny size, and a pick in every pixel.
void renderAndPick(Scene& scene) {
    const int w = 6, h = 4;
    std::vector<unsigned char> image(3 * w * h);
    scene.setImageSize(w, h);
    for (RenderType type : {RenderType::ray, RenderType::path}) {
        double progress = 0;
        render(scene, type, w, h, image.data(), [&progress](double f) { progress = f; });
        EXPECT_EQ(progress, 1.0);
    }
    Selection selection;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (selection.pickObject(scene, x, y)) selection.transformSelected(Matrix4());
}

struct NumberCase {
    const char* what;
    const char* text;
};

// Test listings name the case, not its bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.what; }

class HostileNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(HostileNumbers, LoadRenderAndPickFinish) {
    Scene scene;
    ASSERT_TRUE(loadText(scene, GetParam().text)) << scene.getErrorMessage();
    renderAndPick(scene);
}

const char* const kLitSphere = " light [ position 2 2 2 ] ";

INSTANTIATE_TEST_SUITE_P(
    Scenes, HostileNumbers,
    testing::Values(
        NumberCase{"nan_transforms",
                   "mastersubgraph root [ trans [ translate nan 0 0 rotate nan 1 0 45 scale 1 nan 1 object "
                   "sphere ] ] "
                   "trans [ matrixRC nan 0 0 0 0 nan 0 0 0 0 nan 0 0 0 0 1 object cube ] ] ]"},
        NumberCase{
            "huge_transforms",
            "mastersubgraph root [ trans [ translate 1e308 -1e308 1e308 scale 1e308 1e308 1e308 object "
            "cone ] ] trans [ scale 1e-320 1e-320 1e-320 object cylinder ] ] trans [ rotate 1 1 1 1e300 "
            "object sphere ] ] ]"},
        NumberCase{"infinite_numbers",
                   "camera [ eye inf 0 1 ] mastersubgraph root [ trans [ translate 1e999 0 0 object sphere [ "
                   "diffuse inf inf inf ] ] ]"},
        NumberCase{"nan_camera",
                   "camera [ eye nan nan nan look nan 0 0 up 0 0 0 angle nan near-far nan nan ] "
                   "mastersubgraph root [ trans [ object sphere ] ] ]"},
        NumberCase{
            "degenerate_camera",
            "camera [ eye 0 0 5 focus 0 0 5 up 0 0 -1 angle 180 near-far 10 10 ] mastersubgraph root [ "
            "trans [ object cube ] ] trans [ object cone ] ] ]"},
        NumberCase{"hostile_lights_and_materials",
                   "light [ type spotlight position nan 1 1 direction 0 0 0 function 0 0 0 aperture -1e30 "
                   "exponent nan color 1e38 1e38 1e38 ] light [ type directional direction nan nan nan ] "
                   "mastersubgraph root [ trans [ object sphere [ reflect 1 1 1 transparent 1 1 1 ior 0 "
                   "shine -1e308 emit nan 1e38 1 ] ] trans [ translate 0 0 -1 object cube [ reflect 2 2 2 "
                   "transparent 2 2 2 ior nan ] ] ]"},
        NumberCase{
            "zero_scales",
            "mastersubgraph root [ trans [ scale 0 0 0 object sphere ] ] trans [ scale 0 1 1 object cube ] ] "
            "trans [ matrixCR 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 object cow ] ] ]"}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.what); });

TEST(HostileNumbers, ZeroScaledObjectsAreInvisible) {
    Scene scene;
    ASSERT_TRUE(
        loadText(scene, std::string("background [ color 0.2 0.4 0.6 ]") + kLitSphere +
                            "mastersubgraph root [ trans [ scale 0 0 0 object sphere [ diffuse 1 0 0 ] ] "
                            "trans [ scale 0 5 5 object cube [ diffuse 1 0 0 ] ] ]"));
    const int w = 8, h = 8;
    std::vector<unsigned char> image(3 * w * h);
    scene.setImageSize(w, h);
    render(scene, RenderType::ray, w, h, image.data());
    for (int i = 0; i < w * h; ++i) {
        ASSERT_EQ(image[3 * i], 51) << "pixel " << i;
        ASSERT_EQ(image[3 * i + 1], 102) << "pixel " << i;
        ASSERT_EQ(image[3 * i + 2], 153) << "pixel " << i;
    }
}

// s0 holds one sphere; each later subgraph refers to the one before it `copies` times.
std::string nestedScene(int levels, int copies) {
    std::ostringstream text;
    text << "mastersubgraph s0 [ trans [ object sphere ] ] ]\n";
    for (int i = 1; i <= levels; ++i) {
        text << "mastersubgraph s" << i << " [";
        for (int c = 0; c < copies; ++c) text << " trans [ translate 0.00001 0 0 subgraph s" << i - 1 << " ]";
        text << " ]\n";
    }
    text << "mastersubgraph root [ trans [ subgraph s" << levels << " ] ]\n";
    return text.str();
}

TEST(HostileNesting, HundredThousandLevelsLoad) {
    Scene scene;
    ASSERT_TRUE(loadText(scene, nestedScene(100000, 1))) << scene.getErrorMessage();
    const Subgraph* root = scene.findSubgraph("root");
    ASSERT_EQ(root->size(), 1u);
    // Every level moved it a little: the transforms of all levels were applied.
    EXPECT_NEAR((root->node(0)->transform.matrix() * Point3(0, 0, 0)).x, 1.0, 1e-6);
    renderAndPick(scene);
}

TEST(HostileNesting, SubgraphsCopiedIntoMillionsOfObjectsAreRefused) {
    for (int levels : {20, 64}) {
        Scene scene;
        EXPECT_FALSE(loadText(scene, nestedScene(levels, 2)));
        EXPECT_EQ(scene.getErrorMessage(), "Scene has too many objects: more than 1000000");
        EXPECT_FALSE(scene.isLoaded());
    }
}

TEST(HostileNesting, CopiesWithinTheLimitLoadAndRender) {
    Scene scene;
    ASSERT_TRUE(loadText(scene, nestedScene(12, 2))) << scene.getErrorMessage();
    EXPECT_EQ(scene.findSubgraph("root")->size(), 4096u);
    renderAndPick(scene);
}

TEST(HostileNesting, MoreThanAMillionTransBlocksAreRefusedWhileReading) {
    // Two subgraphs of 600,000 objects each: neither is over the limit alone.
    std::string text;
    for (const char* name : {"a", "root"}) {
        text += std::string("mastersubgraph ") + name + " [\n";
        for (int i = 0; i < 600000; ++i) text += "trans [ object cube ] ]\n";
        text += "]\n";
    }
    Scene scene;
    EXPECT_FALSE(loadText(scene, text));
    EXPECT_EQ(scene.getErrorMessage(), "Scene has too many objects: more than 1000000");
}

}  // namespace
