/*
 * Checks the path tracer's random numbers, its light sources, its seeding and its bounce limit.
 * Small scenes are loaded from text and rendered to bytes, or a single path is sampled directly
 * where the depth matters. Light comes from emitting surfaces alone, so most expected pixels are
 * exactly black or exactly the emitted colour. Only the scene with two walls is noisy, and there
 * pictures are compared with each other instead of with fixed values.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "rendering/Sampling.h"
#include "rendering/Render.h"
#include "rendering/RenderDriver.h"
#include "rendering/Tracing.h"
#include "rendering/TestScenes.h"

namespace {

std::vector<unsigned char> pathTraced(Scene& scene, int width, int height) {
    // The buffer starts at 99, which is none of the bytes the tests expect, so a pixel the
    // renderer fails to write is noticed.
    std::vector<unsigned char> image(static_cast<size_t>(width) * height * 3, 99);
    render(scene, RenderType::path, width, height, image.data());
    return image;
}

TEST(Random15, DrawsFifteenBitFractionsBelowOne) {
    Random15 random;
    bool sawHigh = false, sawLow = false;
    for (int i = 0; i < 100000; ++i) {
        const double r = random.next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        // A multiple of 1/32768 stays whole when scaled by 32768, which shows that the draw has no
        // more than 15 bits.
        ASSERT_EQ(r * 32768, std::floor(r * 32768));
        // Only 32 of the 32768 values, from 32736 up, lie above 0.999, so about 98 of the 100000
        // draws should land there.
        sawHigh |= r > 0.999;
        sawLow |= r < 0.001;
    }
    EXPECT_TRUE(sawHigh && sawLow);
}

TEST(PathTracer, WithoutEmittersEverythingIsBlack) {
    Scene scene;
    loadSceneText(
        scene, "no_emit",
        "background [ color 1 1 1 ] light [ position 0 0 3 color 1 1 1 ambient 1 1 1 ] "
        "mastersubgraph root [ trans [ object sphere [ ambient 1 1 1 diffuse 1 1 1 specular 1 1 1 ] ] ]");
    for (unsigned char b : pathTraced(scene, 9, 9)) ASSERT_EQ(b, 0);
}

// A pure emitter is every sample's choice: its pixels are the emitted colour after gamma, misses are black.
TEST(PathTracer, EmittersGiveTheirGammaCorrectedColour) {
    const struct {
        const char* emit;
        // Half intensity gives 255 * 0.5^(1/2.2), about 186.1, so the byte is 186; full intensity
        // is unchanged by gamma.
        int byte;
    } cases[] = {{"1 1 1", 255}, {"0.5 0.5 0.5", 186}};
    for (const auto& c : cases) {
        Scene scene;
        loadSceneText(
            scene, "emitter",
            std::string("background [ color 1 1 1 ] mastersubgraph root [ trans [ object sphere [ emit ") +
                c.emit + " ] ] ]");
        const auto image = pathTraced(scene, 9, 9);
        EXPECT_EQ(byteAt(image, 9, 4, 4, 0), c.byte);
        EXPECT_EQ(byteAt(image, 9, 0, 0, 0), 0);
        // A pixel either sees the sphere or misses it; blending at the outline would give bytes in
        // between.
        for (unsigned char b : image) ASSERT_TRUE(b == 0 || b == c.byte) << c.emit;
    }
}

// The camera sits between the walls and faces the diffuse one, with the emitter behind it. Light
// reaches a pixel only after a bounce, and the bounces that miss the emitter make the noise.
const char* const kFacingWalls =
    "camera [ eye 0 0 1 focus 0 0 0 ] mastersubgraph root [ "
    "trans [ translate 0 0 -1 scale 4 4 0.1 object cube [ diffuse 1 1 1 ] ] "
    "trans [ translate 0 0 2 scale 4 4 0.1 object cube [ emit 1 1 1 ] ] ]";

// Every pixel draws from its own stream of the seed: another seed gives
// another noisy picture, the same seed the same one.
TEST(PathTracer, TheSeedChoosesThePicture) {
    Scene scene;
    loadSceneText(scene, "walls", kFacingWalls);
    // The job is filled in by hand because render() takes no seed.
    auto traced = [&scene](std::uint64_t seed) {
        RenderJob job;
        job.type = RenderType::path;
        job.width = job.height = 6;
        job.seed = seed;
        std::vector<unsigned char> image(6 * 6 * 3);
        renderRows(scene, job, image.data());
        return image;
    };
    const auto first = traced(1);
    EXPECT_EQ(traced(1), first);
    EXPECT_EQ(pathTraced(scene, 6, 6), first) << "the scene's own path trace uses seed 1";
    EXPECT_NE(traced(2), first);
    // A lit wall, but noisy: not every pixel alike.
    int lit = 0;
    for (size_t i = 0; i < first.size(); i += 3) lit += first[i] > 0;
    EXPECT_EQ(lit, 36);
    EXPECT_NE(std::vector<unsigned char>(first.begin(), first.begin() + 3),
              std::vector<unsigned char>(first.begin() + 3, first.begin() + 6));
}

TEST(PathTracer, TheTenthBounceReturnsBlack) {
    Scene scene;
    loadSceneText(scene, "emitter", "mastersubgraph root [ trans [ object sphere [ emit 1 1 1 ] ] ]");
    const TracedScene traced(scene);
    Random15 random;
    // The ray meets the emitter head-on, so the depth alone decides the result: 9 still returns
    // the emission, 10 returns black.
    EXPECT_EQ(samplePath(traced, Point3(0, 0, 2), Vector3(0, 0, -1), 9, random).r, 1.0f);
    EXPECT_EQ(samplePath(traced, Point3(0, 0, 2), Vector3(0, 0, -1), 10, random).r, 0.0f);
}

}  // namespace
