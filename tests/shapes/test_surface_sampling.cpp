#include <cmath>

#include <gtest/gtest.h>

#include "math/Constants.h"
#include "shapes/Cone.h"
#include "shapes/Cube.h"
#include "shapes/Cow.h"
#include "shapes/Cylinder.h"
#include "shapes/MeshData.h"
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
        const SurfaceSampler* sampler = c.shape->surface();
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
    const SurfaceSampler* sampler = cone.surface();
    int far = 0;
    const int n = 1000;
    for (int i = 0; i < n; ++i)
        far += 0.5 - sampler->samplePiece(0, (i + 0.5) / n, 0.3).point.y > 1 / std::sqrt(2.0) ? 1 : 0;
    EXPECT_NEAR(far, n / 2, 2);
}

// A mesh is sampled by its area after the transform: two unit right
// triangles, one in the xy plane and one in the yz plane, stretched 3 times
// along x, so the first holds three quarters of the area. Points lie on their
// triangle, whose normal comes with them.
TEST(SurfaceSampling, MeshesAreSampledByTheirAreaAfterTheTransform) {
    MeshData mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0, 1, 0.5f, 0, 0, 1.5f};
    mesh.triangles = {0, 1, 2, 3, 5, 4};
    Matrix4 M;
    M(0, 0) = 3;
    M(0, 3) = 2;  // and moved along x
    const MeshAreaSampler sampler(mesh, M);
    EXPECT_NEAR(sampler.area(), 1.5 + 0.5, 1e-12);
    EXPECT_NEAR(sampler.faceNormal(0).z, 1, 1e-12);
    EXPECT_NEAR(sampler.faceNormal(1).x, -1, 1e-12);
    const int n = 4000;
    int first = 0;
    double meanX = 0;
    for (int i = 0; i < n; ++i) {
        const SurfacePoint sp =
            sampler.sample((i + 0.5) / n, (i * 7 % 61 + 0.5) / 61, (i * 13 % 37 + 0.5) / 37);
        if (sp.normal.z > 0.5) {
            ++first;
            ASSERT_NEAR(sp.point.z, 0, 1e-12);
            ASSERT_LE((sp.point.x - 2) / 3 + sp.point.y, 1 + 1e-12);
            meanX += sp.point.x;
        } else {
            ASSERT_NEAR(sp.point.x, 2, 1e-12);
            ASSERT_LE(sp.point.y + (sp.point.z - 0.5), 1 + 1e-12);
        }
    }
    EXPECT_NEAR(first, 3 * n / 4, 2);
    // Uniform within the triangle: its centroid's x, 2 + 3 / 3.
    EXPECT_NEAR(meanX / first, 3, 0.02);
}

TEST(SurfaceSampling, TheCowCannotBeSampled) {
    const Cow cow("/nonexistent/cow.raw");
    EXPECT_EQ(cow.surface(), nullptr);
}

}  // namespace
