#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "rendering/InverseSquareLamp.h"
#include "rendering/PhysicalTracer.h"
#include "rendering/SceneEmitters.h"
#include "rendering/TestDisc.h"
#include "rendering/TestScenes.h"
#include "rendering/Tracing.h"
#include "scene/Scene.h"
#include "scene/SceneGraph.h"
#include "scene/SceneObject.h"

namespace {

// A light kind the scene format does not know lights the physical tracer once
// its source is listed where lights are built: a diffuse floor of albedo 0.5
// under a lamp of intensity pi, 2 above it, shows 0.5 cos / d^2.
TEST(PhysicalExtensions, ANewLightKindIsOneSourceMore) {
    Scene scene;
    loadSceneText(scene, "new_light",
                  "mastersubgraph root [ trans [ translate 0 -0.05 0 scale 20 0.1 20 "
                  "object cube [ diffuse 0.5 0.5 0.5 specular 0 0 0 ] ] ]");
    scene.setImageSize(4, 4);
    const TracedScene traced(scene);
    std::vector<EmitterSource> sources = emitterSources();
    sources.push_back(inverseSquareLamps);
    const PhysicalTracer tracer(traced, {}, buildEmitters(scene, sources));
    ASSERT_EQ(tracer.emitters().size(), 1u);
    for (double x : {0.0, 1.0, 2.5}) {
        const Point3 floor(x, 0, 0.2);
        const Point3 eye(x, 1, 1.2);
        const Vector3 lamp = Point3(0, 2, 0) - floor;
        const double d = lamp.length();
        SampleStream random(1);
        const Color3 L = tracer.radiance(eye, (floor - eye).normalised(), random);
        // Within the offset of the shadow ray's start from the surface.
        const double expected = 0.5 * (lamp.y / d) / (d * d);
        EXPECT_NEAR(L.g, expected, 5e-4 * expected) << "x " << x;
    }
}

// A shape the catalogue does not hold, with its own surface sampling, lights
// the physical tracer as an emitter like any catalogue shape: a disc of
// radiance 1 and radius 0.5 at height 1 gives the floor straight below it
// 0.5 r^2 / (h^2 + r^2) = 0.1, by light sampling, by BSDF sampling and by both.
TEST(PhysicalExtensions, ANewShapeEmitsThroughItsOwnSampling) {
    Scene scene;
    loadSceneText(scene, "new_shape",
                  "mastersubgraph root [ trans [ translate 0 -0.05 0 scale 20 0.1 20 "
                  "object cube [ diffuse 0.5 0.5 0.5 specular 0 0 0 ] ] "
                  "trans [ translate 0 1 0 object sphere [ emit 1 1 1 diffuse 0 0 0 specular 0 0 0 ] ] ]");
    scene.setImageSize(4, 4);
    const std::unique_ptr<Shape> disc = testDiscKind().make(0, 0);
    scene.findSubgraph("root")->node(1)->object->shape = disc.get();
    const TracedScene traced(scene);
    const Point3 floor(0, 0, 0);
    const Point3 eye(0, 0.5, 1.5);
    for (LightStrategy strategy :
         {LightStrategy::combined, LightStrategy::lightsOnly, LightStrategy::bsdfOnly}) {
        PhysicalSettings settings;
        settings.strategy = strategy;
        const PhysicalTracer tracer(traced, settings);
        ASSERT_EQ(tracer.emitters().size(), 1u);
        SampleStream random(9);
        const int n = 20000;
        double sum = 0, sum2 = 0;
        for (int i = 0; i < n; ++i) {
            const double v = tracer.radiance(eye, (floor - eye).normalised(), random).g;
            sum += v;
            sum2 += v * v;
        }
        const double mean = sum / n;
        const double error = std::sqrt(std::max(0.0, sum2 / n - mean * mean) / n);
        EXPECT_NEAR(mean, 0.1, 4.5 * error + 1e-3) << "strategy " << static_cast<int>(strategy);
    }
}

}  // namespace
