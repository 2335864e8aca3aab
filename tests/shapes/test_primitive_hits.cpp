/*
 * Fires rays at a sphere, cube, cylinder and cone centred on the origin and compares the hits with
 * expected values. Each case names its shape by a letter; make builds it, intersect returns the
 * hits by rising t, and the test walks both lists side by side. The shapes are built with coarse
 * meshes, which is enough because the hits do not depend on the mesh, as the last test confirms
 * for the sphere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "shapes/Cone.h"
#include "shapes/Cube.h"
#include "shapes/Cylinder.h"
#include "shapes/Sphere.h"

namespace {

struct Expected {
    // t counts in lengths of the direction as given, so the point is origin + t * direction. From
    // z = -2 along (0, 0, 2) the sphere is met at t = 0.75, since -2 + 0.75 * 2 = -0.5. On the
    // cone's side u is signed, -0.25 towards -z and 0.25 towards +z, where the cylinder has 0.25
    // and 0.75.
    double t, u, v;
    Point3 point;
    Vector3 normal;
};

struct HitCase {
    std::string name;
    char shape;  // S sphere, B cube, Y cylinder, C cone
    Point3 origin;
    Vector3 direction;
    // In the order intersect must return them; empty for a miss.
    std::vector<Expected> hits;
};

const double rootFifth =
    1 / std::sqrt(1.25);  // normalise(0, 0.5, 1) has components 0.5 and 1 over sqrt(1.25)

// Letters other than S, B and Y give a cone, so a further shape needs its own case above the
// default.
std::unique_ptr<Shape> make(char kind) {
    switch (kind) {
        case 'S':
            return std::make_unique<Sphere>(1);
        case 'B':
            return std::make_unique<Cube>(1);
        case 'Y':
            return std::make_unique<Cylinder>(3, 1);
        default:
            return std::make_unique<Cone>(3, 1);
    }
}

// Test listings name the case, not its bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(PrimitiveHits, ListMatchesInOrder) {
    const HitCase& c = GetParam();
    // The shape is a temporary that is gone after this line, so the list must not depend on it.
    const HitList hits = make(c.shape)->intersect(c.origin, c.direction);
    // Has to stop the test on a mismatch, because the loop advances e once per hit and would run
    // past the end of the expected list.
    ASSERT_EQ(hits.size(), c.hits.size());
    auto e = c.hits.begin();
    for (const HitRecord& h : hits) {
        EXPECT_NEAR(h.t, e->t, 1e-12);
        EXPECT_NEAR(h.u, e->u, 1e-12);
        EXPECT_NEAR(h.v, e->v, 1e-12);
        EXPECT_TRUE(h.point.approxEqual(e->point, 1e-12))
            << h.point.x << " " << h.point.y << " " << h.point.z;
        EXPECT_TRUE(h.normal.approxEqual(e->normal, 1e-12))
            << h.normal.x << " " << h.normal.y << " " << h.normal.z;
        ++e;
    }
}

// Hits behind the origin are left out: from the centre of the sphere only the exit at t = 0.5 is
// listed, not the one at -0.5. A tangent ray lists its point twice. CubeParallelOutsideSlab has no
// movement in y and starts at y = 2, beyond 0.5, so nothing can bring it in. The cone's radius at
// height y is (0.5 - y) / 2, which is 0.25 at y = 0, so a ray from z = -2 meets it at 1.75 and
// 2.25. A ray down the axis passes the apex unreported and lists only the base.
INSTANTIATE_TEST_SUITE_P(
    Examples, PrimitiveHits,
    ::testing::Values(
        HitCase{"SphereThrough",
                'S',
                {0, 0, -2},
                {0, 0, 1},
                {{1.5, 0.5, 0, {0, 0, -0.5}, {0, 0, -1}}, {2.5, 0.5, 1, {0, 0, 0.5}, {0, 0, 1}}}},
        HitCase{"SphereFromInside", 'S', {0, 0, 0}, {1, 0, 0}, {{0.5, 0.5, 0.5, {0.5, 0, 0}, {1, 0, 0}}}},
        HitCase{"SphereMiss", 'S', {0, 2, -2}, {0, 0, 1}, {}},
        HitCase{"SphereTangentTwice",
                'S',
                {0, 0.5, -2},
                {0, 0, 1},
                {{2, 0.75, 0.5, {0, 0.5, 0}, {0, 1, 0}}, {2, 0.75, 0.5, {0, 0.5, 0}, {0, 1, 0}}}},
        HitCase{"SphereUnnormalisedDirection",
                'S',
                {0, 0, -2},
                {0, 0, 2},
                {{0.75, 0.5, 0, {0, 0, -0.5}, {0, 0, -1}}, {1.25, 0.5, 1, {0, 0, 0.5}, {0, 0, 1}}}},
        HitCase{"SphereAway", 'S', {0, 0, -2}, {0, 0, -1}, {}},
        HitCase{"CubeThrough",
                'B',
                {-2, 0, 0},
                {1, 0, 0},
                {{1.5, 0.5, 0.5, {-0.5, 0, 0}, {-1, 0, 0}}, {2.5, 0.5, 0.5, {0.5, 0, 0}, {1, 0, 0}}}},
        HitCase{"CubeFromInside", 'B', {0, 0, 0}, {0, 0, -1}, {{0.5, 0.5, 0.5, {0, 0, -0.5}, {0, 0, -1}}}},
        HitCase{"CubeParallelOutsideSlab", 'B', {-2, 2, 0}, {1, 0, 0}, {}},
        HitCase{"CubeAlongAFace",
                'B',
                {-2, 0.5, 0},
                {1, 0, 0},
                {{1.5, 1, 0.5, {-0.5, 0.5, 0}, {-1, 0, 0}}, {2.5, 1, 0.5, {0.5, 0.5, 0}, {1, 0, 0}}}},
        // Grazes the edge x = 0.5, z = -0.5: enters by z and leaves by x at the same t.
        HitCase{"CubeEdgeGrazing",
                'B',
                {0, 0, -1},
                {1, 0, 1},
                {{0.5, 1, 0.5, {0.5, 0, -0.5}, {0, 0, -1}}, {0.5, 0.5, 0, {0.5, 0, -0.5}, {1, 0, 0}}}},
        HitCase{"CubeAway", 'B', {-2, 0, 0}, {-1, 0, 0}, {}},
        HitCase{"CylinderSide",
                'Y',
                {0, 0, -2},
                {0, 0, 1},
                {{1.5, 0.25, 0.5, {0, 0, -0.5}, {0, 0, -1}}, {2.5, 0.75, 0.5, {0, 0, 0.5}, {0, 0, 1}}}},
        HitCase{"CylinderCaps",
                'Y',
                {0, 2, 0},
                {0, -1, 0},
                {{1.5, 0.5, 0.5, {0, 0.5, 0}, {0, 1, 0}}, {2.5, 0.5, 0.5, {0, -0.5, 0}, {0, -1, 0}}}},
        HitCase{"CylinderAlongAxisFromInside",
                'Y',
                {0.2, 0, 0},
                {0, 1, 0},
                {{0.5, 0.7, 0.5, {0.2, 0.5, 0}, {0, 1, 0}}}},
        HitCase{"CylinderAlongAxisOutside", 'Y', {1, 0, 0}, {0, 1, 0}, {}},
        HitCase{"CylinderTangent",
                'Y',
                {0.5, 0, -2},
                {0, 0, 1},
                {{2, 0.5, 0.5, {0.5, 0, 0}, {1, 0, 0}}, {2, 0.5, 0.5, {0.5, 0, 0}, {1, 0, 0}}}},
        HitCase{"CylinderAway", 'Y', {0, 0, -2}, {0, 0, -1}, {}},
        HitCase{"ConeSide",
                'C',
                {0, 0, -2},
                {0, 0, 1},
                {{1.75, -0.25, 0.5, {0, 0, -0.25}, {0, 0.5 * rootFifth, -rootFifth}},
                 {2.25, 0.25, 0.5, {0, 0, 0.25}, {0, 0.5 * rootFifth, rootFifth}}}},
        HitCase{"ConeBaseOnly", 'C', {0, -2, 0}, {0, 1, 0}, {{1.5, 0.5, 0.5, {0, -0.5, 0}, {0, -1, 0}}}},
        HitCase{
            "ConeApexNeverReported", 'C', {0, 2, 0}, {0, -1, 0}, {{2.5, 0.5, 0.5, {0, -0.5, 0}, {0, -1, 0}}}},
        HitCase{"ConeFromInside",
                'C',
                {0, 0, 0},
                {0, 0, 1},
                {{0.25, 0.25, 0.5, {0, 0, 0.25}, {0, 0.5 * rootFifth, rootFifth}}}},
        HitCase{"ConeAway", 'C', {0, 0, -2}, {0, 0, -1}, {}}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; });

TEST(HitRecord, OrdersByDistanceAlone) {
    // The nearer record has the larger u, v and coordinates, so an order that looked at those
    // first would fail.
    const HitRecord nearer(1, 9, 9, Point3(5, 5, 5), Vector3(1, 0, 0));
    const HitRecord farther(2, 0, 0, Point3(), Vector3(0, 1, 0));
    EXPECT_TRUE(nearer < farther);
    EXPECT_FALSE(farther < nearer);
    // The order is strict, as sorting and ordered containers require: a record does not come
    // before itself.
    EXPECT_FALSE(nearer < nearer);
}

// The mesh does not matter: a coarse and a fine sphere give identical hits.
TEST(Intersect, IndependentOfTessellation) {
    // A slanted ray that passes beside the centre, against meshes of 20 and 5120 triangles.
    const HitList a = Sphere(1).intersect(Point3(0.1, 0.2, -3), Vector3(0, -0.05, 1));
    const HitList b = Sphere(5).intersect(Point3(0.1, 0.2, -3), Vector3(0, -0.05, 1));
    // Checked first, because front and back need a list that is not empty.
    ASSERT_EQ(a.size(), 2u);
    // Equal to the last bit, not just close, since the level plays no part in the arithmetic.
    EXPECT_EQ(a.front().t, b.front().t);
    EXPECT_EQ(a.back().point, b.back().point);
}

}  // namespace
