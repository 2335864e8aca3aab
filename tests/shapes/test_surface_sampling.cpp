#include <cmath>

#include <gtest/gtest.h>

#include "math/Constants.h"
#include "shapes/Cone.h"
#include "shapes/Cube.h"
#include "shapes/Cow.h"
#include "shapes/Cylinder.h"
#include "shapes/Sphere.h"
#include "shapes/SurfaceSampling.h"

namespace {

// Every sampled point lies on the shape where a ray finds it, with the
// normal the hit reports, in the piece it was drawn from; and the pieces'
// areas add up to the surface's.
TEST(SurfaceSampling, PointsLieOnTheSurfaceWithItsNormal) {
    const Cube cube(1);
    const Sphere sphere(3);
    const Cylinder cylinder(32, 1);
    const Cone cone(32, 1);
    const struct {
        const char* name;
        const Shape* shape;
        double area;
    } cases[] = {
        {"cube", &cube, 6},
        {"sphere", &sphere, kPi},
        {"cylinder", &cylinder, 1.5 * kPi},
        {"cone", &cone, kPi / 4 + kPi * 0.5 * std::sqrt(1.25)},
    };
    for (const auto& c : cases) {
        const SurfaceSampler* sampler = surfaceSamplerFor(*c.shape);
        ASSERT_NE(sampler, nullptr) << c.name;
        double area = 0;
        for (int piece = 0; piece < sampler->pieces(); ++piece) {
            area += sampler->pieceArea(piece);
            for (int i = 0; i < 50; ++i) {
                const SurfacePoint sp = sampler->samplePiece(piece, (i % 7 + 0.3) / 7, (i % 11 + 0.6) / 11);
                EXPECT_NEAR(sp.normal.length(), 1, 1e-12) << c.name;
                // A ray from outside along the normal meets the point first.
                const Point3 from = sp.point + sp.normal * 0.5;
                HitRecord hit;
                ASSERT_TRUE(c.shape->nearestHit(from, -sp.normal, hit)) << c.name << " piece " << piece;
                EXPECT_NEAR(hit.t, 0.5, 1e-9) << c.name << " piece " << piece;
                EXPECT_NEAR(hit.normal.dot(sp.normal), 1, 1e-9) << c.name << " piece " << piece;
                EXPECT_EQ(sampler->pieceAt(sp.point, sp.normal), piece) << c.name;
            }
        }
        EXPECT_NEAR(area, c.area, 1e-12) << c.name;
    }
}

// Uniform by area: on the cone's side, where area grows with the distance
// from the apex, half the points fall beyond 1 / sqrt(2) of the slant.
TEST(SurfaceSampling, ConeSideIsUniformByArea) {
    const Cone cone(32, 1);
    const SurfaceSampler* sampler = surfaceSamplerFor(cone);
    int far = 0;
    const int n = 1000;
    for (int i = 0; i < n; ++i)
        far += 0.5 - sampler->samplePiece(0, (i + 0.5) / n, 0.3).point.y > 1 / std::sqrt(2.0) ? 1 : 0;
    EXPECT_NEAR(far, n / 2, 2);
}

TEST(SurfaceSampling, TheCowCannotBeSampled) {
    const Cow cow("/nonexistent/cow.raw");
    EXPECT_EQ(surfaceSamplerFor(cow), nullptr);
}

}  // namespace
