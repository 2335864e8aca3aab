/*
 * Checks that the bounding volume hierarchy and the grid place an object by the bounds its shape
 * reports, not by the unit cube. A test shape larger than that cube is put into a small scene
 * graph twice, both structures are built from the finished graph, and the same rays are sent
 * through each. Hit distances are compared with exact ones.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "math/Transforms.h"
#include "rendering/Bvh.h"
#include "rendering/Grid.h"
#include "scene/SceneGraph.h"
#include "scene/SceneObject.h"
#include "shapes/Shape.h"

namespace {

// A ball of radius 2 about the origin: four times past the unit cube the primitives fill.
class BigBall : public Shape {
public:
    BoundingBox localBounds() const override {
        BoundingBox box;
        box.extend(Point3(-2, -2, -2));
        box.extend(Point3(2, 2, 2));
        return box;
    }
    // Solves |o + t d| = 2 with half the usual linear coefficient. Dividing by a keeps t in units
    // of d, so d need not have unit length, but it must not be zero. On a miss t and piece stay
    // untouched.
    bool nearestCandidate(const Point3& o, const Vector3& d, double& t, int& piece) const override {
        const Vector3 p = o - Point3();
        const double a = d.dot(d);
        const double b = p.dot(d);
        const double disc = b * b - a * (p.dot(p) - 4);
        if (disc < 0) return false;
        const double root = std::sqrt(disc);
        // The nearer root comes first; from inside the ball it is negative, and the far side is
        // taken instead.
        for (double candidate : {(-b - root) / a, (-b + root) / a}) {
            if (candidate > 1e-5) {
                t = candidate;
                piece = 0;
                return true;
            }
        }
        return false;
    }
    HitRecord candidateRecord(const Point3& o, const Vector3& d, double t, int) const override {
        const Point3 p = o + d * t;
        // Dividing by the radius 2 gives a normal of unit length.
        return HitRecord(t, 0, 0, p, (p - Point3()) / 2);
    }
    bool nearestHit(const Point3& o, const Vector3& d, HitRecord& hit) const override {
        double t = 0;
        int piece = 0;
        if (!nearestCandidate(o, d, t, piece)) return false;
        hit = candidateRecord(o, d, t, piece);
        return true;
    }
};

// Rays that pass outside the unit cube's image and through the ball only: both structures
// must find the ball there, which they do only if its world box comes from its own bounds.
TEST(ShapeBounds, ObjectsReachingOutsideTheUnitCubeAreFoundByBvhAndGrid) {
    // Declared before root and so destroyed after it, since the objects are built from its
    // address.
    const BigBall ball;
    Subgraph root;
    for (double x : {-10.0, 10.0}) {
        auto node = std::make_unique<TransNode>();
        node->object = std::make_unique<SceneObject>(&ball);
        node->transform.multiply(translation(Vector3(x, 0, 0)));
        root.append(std::move(node));
    }
    Bvh bvh;
    bvh.build(root);
    Grid grid;
    grid.buildFrom(root);
    // The first ray runs 1.5 above a centre, outside the unit cube's 0.5, and enters the ball at
    // 10 - 1.323 = 8.677. The last goes through both centres and must report the nearer ball, at x
    // = -12.
    const struct {
        Point3 origin;
        Vector3 direction;
        double t;
    } rays[] = {
        {Point3(-10, 1.5, 10), Vector3(0, 0, -1), 10 - std::sqrt(4 - 2.25)},
        {Point3(10, -1.8, -10), Vector3(0, 0, 1), 10 - std::sqrt(4 - 3.24)},
        {Point3(-20, 0, 0), Vector3(1, 0, 0), 8},
    };
    for (const auto& ray : rays) {
        const SceneHit fromBvh = bvh.intersect(ray.origin, ray.direction);
        const SceneHit fromGrid = grid.intersect(ray.origin, ray.direction);
        ASSERT_TRUE(fromBvh.isHit());
        ASSERT_TRUE(fromGrid.isHit());
        EXPECT_NEAR(fromBvh.t, ray.t, 1e-9);
        EXPECT_NEAR(fromGrid.t, ray.t, 1e-9);
        EXPECT_TRUE(bvh.occluded(ray.origin, ray.direction, 1e9));
    }
}

}  // namespace
