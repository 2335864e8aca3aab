/*
 * Checks ray-traced images and colours against values worked out by hand, recomputed in the test
 * or taken from a second render. Scene text goes through loadSceneText into a Scene; from there a
 * test either renders a whole image into a byte buffer, or builds a TracedScene and asks shadeRay
 * for the colour of one ray. The byte path clamps and truncates, while shadeRay returns floats
 * that may exceed 1. The tests share only constants, so they can run in any order.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "rendering/Render.h"
#include "rendering/Tracing.h"
#include "rendering/TestScenes.h"

namespace {

// The shadow and spotlight tests loop over both structures, since shading must not depend on which
// one finds the hits.
constexpr TraceAccel kAccels[] = {TraceAccel::grid, TraceAccel::bvh};

TEST(ColorBytes, ClampThenTruncate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in;
        int out;
    } cases[] = {{nan, 0},      {-0.5f, 0},  {0.0f, 0},   {0.5f, 127},
                 {0.999f, 254}, {1.0f, 255}, {7.0f, 255}, {inf, 255}};
    // 0.5 * 255 is 127.5 and gives 127, so nothing is rounded up. NaN and infinity need handling
    // before the conversion, because casting them to int is undefined in C++.
    for (const auto& c : cases) EXPECT_EQ(colorByte(c.in), c.out) << c.in;
    // Gamma 1/2.2 first: 0.5 becomes 0.7297; a negative value has no real power and counts as 0.
    EXPECT_EQ(gammaByte(0.5f), 186);
    EXPECT_EQ(gammaByte(1.0f), 255);
    EXPECT_EQ(gammaByte(-0.1f), 0);
    EXPECT_EQ(gammaByte(0.0f), 0);
}

TEST(RayTracer, EmptySceneIsTheBackgroundTruncated) {
    Scene scene;
    loadSceneText(scene, "grey", "background [ color 0.5 0.5 0.5 ] mastersubgraph root [ ]");
    // The filler 9 differs from the expected 127, so a pixel the render skipped would fail the
    // check.
    std::vector<unsigned char> image(7 * 5 * 3, 9);
    double progress = 0;
    render(scene, RenderType::ray, 7, 5, image.data(), [&progress](double f) { progress = f; });
    for (unsigned char b : image) ASSERT_EQ(b, 127);
    EXPECT_EQ(progress, 1.0);
    // render leaves the scene's camera at the size of the image it made.
    EXPECT_EQ(scene.getCamera().getWidth(), 7);
}

TEST(RayTracer, UnloadedSceneLeavesTheBufferAlone) {
    Scene scene;
    std::vector<unsigned char> image(4 * 4 * 3, 42);
    double progress = 0;
    // With no scene loaded the pixels stay as they were, yet progress must still end at 1.
    render(scene, RenderType::ray, 4, 4, image.data(), [&progress](double f) { progress = f; });
    for (unsigned char b : image) ASSERT_EQ(b, 42);
    EXPECT_EQ(progress, 1.0);
}

// A white diffuse sphere lit from the eye: every pixel is 255 * (N . L), truncated.
// The global ambient and the emitted colour play no part in ray tracing.
TEST(RayTracer, DiffuseSphereLitFromTheEye) {
    Scene scene;
    loadSceneText(scene, "lit_sphere",
                  "camera [ eye 0 0 1.5 focus 0 0 0 up 0 1 0 angle 60 ] "
                  "light [ type point position 0 0 1.5 color 1 1 1 function 1 0 0 ambient 0.5 0.5 0.5 ] "
                  "mastersubgraph root [ trans [ object sphere [ diffuse 1 1 1 emit 0.4 0.4 0.4 ] ] ]");
    // Shows that the ambient light was really read, so its absence from the pixels below means
    // something.
    ASSERT_EQ(scene.getGlobalAmbient().r, 0.5f);
    const int size = 21;
    std::vector<unsigned char> image(size * size * 3);
    render(scene, RenderType::ray, size, size, image.data());
    EXPECT_EQ(byteAt(image, size, 10, 10, 0), 255);
    EXPECT_EQ(byteAt(image, size, 0, 0, 0), 0);
    const double t = std::tan(3.141592653589793 / 6);
    int lit = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixels 0 and 20 lie exactly on the edges of the 60 degree view and pixel 10 on its
            // axis: 2 * 10 / 20 - 1 = 0.
            Vector3 d(t * (2.0 * x / (size - 1) - 1), t * (2.0 * y / (size - 1) - 1), -1);
            d.normalize();
            // |eye + s d|^2 = 0.25 with eye (0, 0, 1.5).
            const double b = 1.5 * d.z, disc = b * b - (2.25 - 0.25);
            int expected = 0;
            if (disc >= 0) {
                // The smaller root is the side facing the eye. At the centre pixel b = -1.5 and
                // disc = 0.25, so s = 1.5 - 0.5 = 1.
                const double s = -b - std::sqrt(disc);
                const Point3 P = Point3(0, 0, 1.5) + d * s;
                Vector3 N = P - Point3(0, 0, 0), L = Point3(0, 0, 1.5) - P;
                N.normalize();
                L.normalize();
                expected = static_cast<int>(static_cast<float>(N.dot(L)) * 255);
                ++lit;
            }
            // The tolerance of 1 covers products that rounding puts on either side of a whole
            // number before truncation.
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(byteAt(image, size, x, y, c), expected, 1) << x << "," << y;
        }
    }
    // Guards against a loop that compared little but black background.
    EXPECT_GT(lit, 100);
}

// A floor under a far-away sphere, both seen from the side.
const char* const kFloorScene =
    "mastersubgraph root [ trans [ translate 0 -1 0 scale 10 0.1 10 "
    "object cube [ ambient 0.1 0.1 0.1 diffuse 1 1 1 ] ] "
    "trans [ translate 0 20 0 scale 2 2 2 object sphere [ ambient 1 0 0 ] ] ]";

TEST(RayTracer, DirectionalLightShadowsAtAnyDistanceAndIsNotAttenuated) {
    Scene scene;
    loadSceneText(
        scene, "shadow",
        std::string("light [ type directional direction 0 1 0 color 1 1 1 function 0 0 4 ] ") + kFloorScene);
    for (const TraceAccel accel : kAccels) {
        const TracedScene traced(scene, accel);
        // The floor's top is at -1 + 0.05 = -0.95. The light's direction points towards the light,
        // so the shadow ray goes straight up and meets the sphere 20 units above; only the ambient
        // 0.1 is left.
        const Color3 shadowed = shadeRay(traced, Point3(0, 0, 3), Point3(0, -0.95, 0) - Point3(0, 0, 3), 0);
        EXPECT_NEAR(shadowed.r, 0.1f, 1e-6);
        // x = 5 is clear of the sphere's radius of 1, so the full diffuse 1 joins the ambient 0.1.
        // Attenuation by the function 0 0 4 would make this smaller.
        const Color3 lit = shadeRay(traced, Point3(5, 0, 3), Point3(5, -0.95, 0) - Point3(5, 0, 3), 0);
        EXPECT_NEAR(lit.r, 1.1f, 1e-6);
    }
}

TEST(RayTracer, SpotlightLightsOnlyItsConeWithTheExponentApplied) {
    Scene scene;
    loadSceneText(
        scene, "spot",
        std::string("light [ type spotlight position 0 4.05 0 direction 0 -1 0 aperture 30 exponent 2 "
                    "color 1 1 1 function 1 0 0 ] ") +
            kFloorScene);
    const double pi = 3.141592653589793;
    for (const TraceAccel accel : kAccels) {
        const TracedScene traced(scene, accel);
        // Floor points 5 units below the light at these angles from its axis.
        for (double degrees : {0.0, 20.0, 29.0, 31.0, 40.0}) {
            // At 0 degrees the red sphere stands directly above the light, so the shadow ray must
            // end at the light or this point would turn dark.
            const double x = 5 * std::tan(degrees * pi / 180);
            const Color3 c = shadeRay(traced, Point3(x, 0, 0), Vector3(0, -1, 0), 0);
            const double cosine = std::cos(degrees * pi / 180);
            // The aperture counts from the axis to the cone's edge: 29 degrees is lit and 31 is
            // not. At 20 degrees the value is 0.1 + 0.9397 squared, about 0.983.
            const double expected = 0.1 + (degrees < 30 ? cosine * cosine : 0.0);
            EXPECT_NEAR(c.g, expected, 1e-5) << degrees;
        }
    }
}

TEST(RayTracer, MirrorsStopAfterFiveBounces) {
    Scene scene;
    loadSceneText(
        scene, "mirrors",
        "mastersubgraph root [ "
        "trans [ translate -2 0 0 scale 0.2 10 10 object cube [ ambient 0.1 0.1 0.1 reflect 1 1 1 ] ] "
        "trans [ translate 2 0 0 scale 0.2 10 10 object cube [ ambient 0.1 0.1 0.1 reflect 1 1 1 ] ] ]");
    const TracedScene traced(scene);
    // The primary hit and five reflections each add the ambient 0.1.
    const Color3 c = shadeRay(traced, Point3(0, 0, 0), Vector3(1, 0, 0), 0);
    EXPECT_NEAR(c.r, 0.6f, 1e-6);
    // The last argument is the number of bounces already used: starting at 4 leaves the hit and
    // one reflection, 2 * 0.1.
    EXPECT_NEAR(shadeRay(traced, Point3(0, 0, 0), Vector3(1, 0, 0), 4).r, 0.2f, 1e-6);
}

// Renders nine cubes in a 3 by 3 grid behind the given glass. Red grows by column and green by
// row, in steps of 0.4, so a shifted view changes pixel colours. An empty string gives the cubes
// alone.
std::vector<unsigned char> renderGlass(const std::string& glass) {
    Scene scene;
    std::string text = "camera [ eye 0 0 4 focus 0 0 0 ] mastersubgraph root [ ";
    for (int i = 0; i < 9; ++i) {
        text += "trans [ translate " + std::to_string(i % 3 - 1) + " " + std::to_string(i / 3 - 1) +
                " -3 scale 0.6 0.6 0.6 object cube [ ambient " + std::to_string(i % 3 * 0.4) + " " +
                std::to_string(i / 3 * 0.4) + " 0.5 ] ] ";
    }
    loadSceneText(scene, "glass", text + glass + " ]");
    std::vector<unsigned char> image(40 * 40 * 3);
    render(scene, RenderType::ray, 40, 40, image.data());
    return image;
}

// Counts a pixel once however many of its three channels differ. Both images must have the same
// size.
int differentPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size(); i += 3)
        count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return count;
}

TEST(RayTracer, GlassOfIndexOneShowsWhatIsBehindUndistorted) {
    const auto bare = renderGlass("");
    const auto clear = renderGlass("trans [ scale 1.5 1.5 1.5 object sphere [ transparent 1 1 1 ior 1 ] ]");
    const auto bent = renderGlass("trans [ scale 1.5 1.5 1.5 object sphere [ transparent 1 1 1 ior 1.5 ] ]");
    // Exact equality also means that the sphere adds no shading, outline or tint of its own.
    EXPECT_EQ(differentPixels(bare, clear), 0);
    // The same glass with a real index visibly bends the cubes behind it.
    EXPECT_GT(differentPixels(bare, bent), 40);
}

}  // namespace
