#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "rendering/PhysicalTracer.h"
#include "rendering/Sampling.h"
#include "rendering/RenderDriver.h"
#include "rendering/Tracing.h"
#include "scene/Scene.h"
#include "rendering/TestScenes.h"

// Counts heap allocations while a test asks for it.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// GCC takes the replaced pair below for a mismatch of new and free; they are one pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop

namespace {

// Reflection, refraction, texture-free diffuse and glossy surfaces, lights with shadows; for the
// physical tracer, once built, the lamps, the emitter and the sky picked point by point too.
TEST(TracerHotPath, TracingRaysAndPathsAllocatesNothing) {
    Scene scene;
    loadSceneText(
        scene, "hot_path",
        "light [ type point position 0 3 3 color 1 1 1 ] "
        "light [ type spotlight position 0 4 0 direction 0 -1 0 aperture 40 ] "
        "light [ type directional direction 1 1 1 ] background [ color 0.1 0.1 0.2 ] "
        "mastersubgraph root [ "
        "trans [ translate 0 -1 0 scale 8 0.2 8 object cube [ diffuse 0.8 0.8 0.8 specular 0.3 0.3 0.3 "
        "shine 20 ] ] "
        "trans [ translate -0.8 0 0 object sphere [ reflect 0.9 0.9 0.9 ] ] "
        "trans [ translate 0.8 0 0 object sphere [ transparent 0.9 0.9 0.9 ior 1.5 ] ] "
        "trans [ translate 0 0 -2 object cylinder [ diffuse 0.2 0.5 0.9 emit 1 1 1 ] ] "
        "trans [ translate 0 1 -1 object cone [ diffuse 0.9 0.1 0.1 ] ] ]");
    scene.setImageSize(16, 16);
    for (const TraceAccel accel : {TraceAccel::grid, TraceAccel::bvh}) {
        const TracedScene traced(scene, accel);
        const PrimaryRays rays(scene);
        const PhysicalTracer physical(traced);
        Random15 random;
        float sum = 0;
        allocations = 0;
        counting = true;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                sum += shadeRay(traced, rays.origin(), rays.direction(x, y), 0).r;
                sum += samplePath(traced, rays.origin(), rays.direction(x, y), 0, random, 8).g;
                for (int i = 0; i < 4; ++i) sum += physical.sample(x, y, pixelStreamSeed(1, x, y, 16), i).b;
            }
        }
        counting = false;
        EXPECT_EQ(allocations, 0) << static_cast<int>(accel);
        EXPECT_GT(sum, 0.0f) << static_cast<int>(accel);
    }
}

}  // namespace
