/*
 * Checks the triangle meshes that shapes build: how many triangles and normals there are, which
 * way they wind and where the vertices lie. Vertices come as a flat list, three for each triangle,
 * while normals are stored once per triangle or once per vertex, so two helpers give the winding
 * tests one view of both layouts. A table of cases drives the count checks. The tests after it
 * often read fixed vertex indices, so they depend on the order in which a shape emits its faces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "shapes/Cone.h"
#include "shapes/Cow.h"
#include "shapes/Cube.h"
#include "shapes/Cylinder.h"
#include "shapes/MoebiusStrip.h"
#include "shapes/Sphere.h"

namespace {

// Exposes the builders so their layouts can be checked directly.
struct BuiltMesh : Shape {
    using Shape::addQuad;
    using Shape::addTriangle;
};

// Both overloads turn down NaN as well as infinity, which is what a division by a zero count would
// leave in a coordinate.
bool finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Crosses the two edges that leave the first corner, so the direction follows the winding and the
// length is twice the area. The corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1). The result is not
// normalised, and k must be below triangleCount().
Vector3 geometricNormal(const Shape& s, std::size_t k) {
    const auto& v = s.getVertices();
    return (v[3 * k + 1] - v[3 * k]).cross(v[3 * k + 2] - v[3 * k]);
}

// The stored normal of triangle k (the sum of its three when per vertex).
Vector3 storedNormal(const Shape& s, std::size_t k) {
    const auto& n = s.getNormals();
    if (!s.perVertexNormals()) return n[k];
    // Left undivided, since the winding test only looks at the sign of a dot product, which a
    // positive factor does not change.
    return n[3 * k] + n[3 * k + 1] + n[3 * k + 2];
}

struct CountCase {
    std::string name;
    // A factory, so that the shape is built when its test runs; whoever calls it owns the returned
    // pointer.
    std::function<Shape*()> make;
    std::size_t triangles;
    bool perVertex;
};

// Test listings name the case, not its bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class TriangleCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(TriangleCounts, CountLayoutAndFiniteness) {
    const CountCase& c = GetParam();
    std::unique_ptr<Shape> shape(c.make());
    EXPECT_EQ(shape->triangleCount(), c.triangles);
    EXPECT_EQ(shape->getVertices().size(), 3 * c.triangles);
    // Cube3 has 108 normals for its 324 vertices, whereas Cone2x1 has 18 normals for its 18
    // vertices.
    EXPECT_EQ(shape->getNormals().size(), c.perVertex ? 3 * c.triangles : c.triangles);
    for (const Point3& p : shape->getVertices()) ASSERT_TRUE(finite(p));
    for (const Vector3& n : shape->getNormals()) ASSERT_TRUE(finite(n));
}

// The counts follow from the two arguments. A cube has 12 * n * n triangles, so 3 gives 108, and
// none for n below 1. A cone has 2 * slices * stacks with at least 3 slices and 1 stack, so (2, 1)
// gives 6. A cylinder adds two caps to its side: 2 * 5 + 2 * 5 * 3 = 40, and without stacks only
// the caps remain. A sphere has 20 * 4^(level - 1) with the level held to 1 to 5. A Moebius strip
// has 4 per cell.
INSTANTIATE_TEST_SUITE_P(
    Primitives, TriangleCounts,
    ::testing::Values(CountCase{"Cube0", [] { return new Cube(0); }, 0, false},
                      CountCase{"CubeNegative", [] { return new Cube(-3); }, 0, false},
                      CountCase{"Cube1", [] { return new Cube(1); }, 12, false},
                      CountCase{"Cube3", [] { return new Cube(3); }, 108, false},
                      CountCase{"Cone2x1", [] { return new Cone(2, 1); }, 6, true},
                      CountCase{"Cone5x5", [] { return new Cone(5, 5); }, 50, true},
                      CountCase{"Cone5x0", [] { return new Cone(5, 0); }, 10, true},
                      CountCase{"Cone5xNegative", [] { return new Cone(5, -4); }, 10, true},
                      CountCase{"Cylinder3x0", [] { return new Cylinder(3, 0); }, 6, true},
                      CountCase{"Cylinder1xNegative", [] { return new Cylinder(1, -2); }, 6, true},
                      CountCase{"Cylinder5x3", [] { return new Cylinder(5, 3); }, 40, true},
                      CountCase{"SphereNegative", [] { return new Sphere(-2); }, 20, true},
                      CountCase{"Sphere0", [] { return new Sphere(0); }, 20, true},
                      CountCase{"Sphere1", [] { return new Sphere(1); }, 20, true},
                      CountCase{"Sphere2", [] { return new Sphere(2); }, 80, true},
                      CountCase{"Sphere5", [] { return new Sphere(5); }, 5120, true},
                      CountCase{"Sphere9", [] { return new Sphere(9); }, 5120, true},
                      CountCase{"Moebius4x0", [] { return new MoebiusStrip(4, 0); }, 0, false},
                      CountCase{"Moebius3x1", [] { return new MoebiusStrip(3, 1); }, 12, false},
                      CountCase{"Moebius1x1", [] { return new MoebiusStrip(1, 1); }, 12, false},
                      CountCase{"Moebius5x3", [] { return new MoebiusStrip(5, 3); }, 60, false}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

// Every closed primitive: each triangle's winding agrees with its stored normal and faces away from the
// centre.
TEST(Winding, TrianglesFaceOutward) {
    // These solids are convex and have the origin inside them, which is what lets a triangle's
    // centroid stand for the outward direction.
    std::unique_ptr<Shape> shapes[] = {std::make_unique<Cube>(3), std::make_unique<Cone>(7, 4),
                                       std::make_unique<Cone>(3, 1), std::make_unique<Cylinder>(6, 3),
                                       std::make_unique<Sphere>(3)};
    for (const auto& shape : shapes) {
        const auto& v = shape->getVertices();
        for (std::size_t k = 0; k < shape->triangleCount(); ++k) {
            const Vector3 g = geometricNormal(*shape, k);
            const Point3& a = v[3 * k];
            // Subtracting the default point turns each corner into a vector, so that the three can
            // be summed.
            const Vector3 centroid =
                ((a - Point3()) + (v[3 * k + 1] - Point3()) + (v[3 * k + 2] - Point3())) / 3;
            // Strictly greater, so a degenerate triangle, whose cross product is zero, fails as
            // well.
            ASSERT_GT(g.dot(storedNormal(*shape, k)), 0) << "triangle " << k;
            ASSERT_GT(g.dot(centroid), 0) << "triangle " << k;
        }
    }
}

TEST(Winding, MoebiusNormalsFollowWindingAndBothSidesAreCovered) {
    // A one-sided surface has no outside to compare with, so the stored normals are held against
    // the winding itself.
    MoebiusStrip strip(12, 2);
    const auto& v = strip.getVertices();
    for (std::size_t k = 0; k < strip.triangleCount(); ++k) {
        Vector3 g = geometricNormal(strip, k);
        g.normalize();
        ASSERT_TRUE(g.approxEqual(strip.getNormals()[k], 1e-12));
    }
    // Cell (0, 0) appears twice, wound both ways.
    EXPECT_EQ(v[0], v[7]);
    // Index 6 starts the third triangle. It walks the first edge backwards, from v[1] to v[0], as
    // the opposite winding does.
    EXPECT_EQ(v[1], v[6]);
    double reach = 0;
    for (const Point3& p : v) reach = std::max(reach, std::hypot(p.x, p.y));
    EXPECT_NEAR(reach, 0.98, 1e-12);
}

TEST(Builders, QuadSplitsAlongTheSecondDiagonalWithNormalsInOrder) {
    // A unit square, counter-clockwise seen from +z, with four different normals so that a swapped
    // one shows.
    const Point3 p(0, 0, 0), q(1, 0, 0), r(1, 1, 0), s(0, 1, 0);
    const Vector3 np(1, 0, 0), nq(0, 1, 0), nr(0, 0, 1), ns(1, 1, 1);
    BuiltMesh m;
    m.addQuad(p, q, r, s, np, nq, nr, ns);
    // The cut runs from q to s, so those two corners appear twice and four corners become six
    // vertices. Both halves keep the winding of the quad.
    const std::vector<Point3> expectV = {p, q, s, q, r, s};
    const std::vector<Vector3> expectN = {np, nq, ns, nq, nr, ns};
    EXPECT_EQ(m.getVertices(), expectV);
    EXPECT_EQ(m.getNormals(), expectN);

    // One normal for the whole quad is stored once for each of its two triangles.
    BuiltMesh flat;
    flat.addQuad(p, q, r, s, nr);
    EXPECT_EQ(flat.getVertices(), expectV);
    EXPECT_EQ(flat.getNormals(), std::vector<Vector3>({nr, nr}));

    BuiltMesh bare;
    bare.addQuad(p, q, r, s);
    bare.addTriangle(p, q, r);
    EXPECT_EQ(bare.triangleCount(), 3u);
    EXPECT_TRUE(bare.getNormals().empty());
}

TEST(Cube, OneFaceNormalPerTriangleAlongTheAxes) {
    Cube cube(1);
    // Faces come in the order +z, -z, +x, -x, +y, -y, two triangles each. Changing that order also
    // breaks the check of the first six vertices below.
    const std::vector<Vector3> expected = {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1},
                                           {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {-1, 0, 0},
                                           {0, 1, 0}, {0, 1, 0}, {0, -1, 0}, {0, -1, 0}};
    EXPECT_EQ(cube.getNormals(), expected);
    // The +z quad (s0,t0) (s0,t1) (s1,t1) (s1,t0) split into (P, Q, S) and (Q, R, S).
    const std::vector<Point3> front(cube.getVertices().begin(), cube.getVertices().begin() + 6);
    // Here t runs downwards, from y = 0.5 at t0 to y = -0.5 at t1, so P, Q, R, S go
    // counter-clockwise from the upper left.
    EXPECT_EQ(front, std::vector<Point3>({{-0.5, 0.5, 0.5},
                                          {-0.5, -0.5, 0.5},
                                          {0.5, 0.5, 0.5},
                                          {-0.5, -0.5, 0.5},
                                          {0.5, -0.5, 0.5},
                                          {0.5, 0.5, 0.5}}));
    Cube fine(4);
    for (const Point3& p : fine.getVertices()) {
        // On the cube's surface the largest coordinate is 0.5 in size; inside it is less and
        // outside more, so one maximum covers all six faces.
        const double m = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        ASSERT_EQ(m, 0.5);
    }
}

TEST(Cone, RimAtRadiusHalfAndTooFewSlicesRaisedToThree) {
    Cone cone(8, 3);
    for (const Point3& p : cone.getVertices()) {
        if (p.x == 0 && p.z == 0) continue;  // apex and base centre
        // Every other vertex lies on the side, radius (0.5 - y) / 2: the rim at 0.5.
        ASSERT_NEAR(std::hypot(p.x, p.z), (0.5 - p.y) / 2, 1e-15) << p.y;
    }
    // The first base triangle starts at rim point 0, (0.5, 0), and turns towards +z.
    EXPECT_EQ(cone.getVertices()[1], Point3(0.5, -0.5, 0));
    EXPECT_GT(cone.getVertices()[2].z, 0);
    // The apex keeps the straight-up normal; the side normals are (cos, 0.5, sin).
    EXPECT_EQ(cone.getNormals()[3], Vector3(0, 1, 0));
    // cos² + 0.5² + sin² = 1.25, so the side normals are stored without being normalised.
    EXPECT_NEAR(cone.getNormals()[5].length(), std::sqrt(1.25), 1e-15);

    Cone two(2, 1), three(3, 1);
    EXPECT_EQ(two.getVertices(), three.getVertices());
    EXPECT_EQ(two.getVertices()[4].y, -0.5);  // one band: the apex triangle reaches the rim
    // No stacks gives the same cone as one stack, unlike the cylinder, which then keeps only its
    // caps.
    Cone flat(4, 0), one(4, 1);
    EXPECT_EQ(flat.getVertices(), one.getVertices());
}

TEST(Cylinder, CapsAndSideOnTheSurface) {
    Cylinder cylinder(9, 2);
    for (const Point3& p : cylinder.getVertices()) {
        // Cap centres lie on the axis, where the radius check below cannot hold.
        if (p.x == 0 && p.z == 0) continue;
        ASSERT_NEAR(std::hypot(p.x, p.z), 0.5, 1e-15);
        ASSERT_LE(std::fabs(p.y), 0.5);
    }
    Cylinder caps(3, 0);
    const auto& v = caps.getVertices();
    EXPECT_EQ(v[0], Point3(0, 0.5, 0));
    // The top cap has rim point 0 as its third corner, where the cone's base has it second,
    // because the two face opposite ways.
    EXPECT_EQ(v[2], Point3(0.5, 0.5, 0));
}

TEST(Sphere, EveryVertexAtRadiusHalfWithRadialUnitNormals) {
    for (int level : {1, 3, 5}) {
        Sphere sphere(level);
        const auto& v = sphere.getVertices();
        const auto& n = sphere.getNormals();
        for (std::size_t i = 0; i < v.size(); ++i) {
            ASSERT_NEAR(v[i].length(), 0.5, 1e-15);
            ASSERT_NEAR(n[i].length(), 1, 1e-15);
            // The radius is 0.5, so each position is half its normal. This also fixes the
            // direction as outward, which the two length checks would not show.
            ASSERT_TRUE((v[i] - Point3()).approxEqual(0.5 * n[i], 1e-15));
        }
    }
    Sphere capped(9), five(5);
    EXPECT_EQ(capped.getVertices(), five.getVertices());
}

TEST(NoHits, MoebiusAndCowAreNeverHit) {
    MoebiusStrip strip(10, 2);
    Cow cow;
    EXPECT_TRUE(strip.intersect(Point3(1, 0, -3), Vector3(0, 0, 1)).empty());
    EXPECT_TRUE(cow.intersect(Point3(0, 0, -3), Vector3(0, 0, 1)).empty());
}

}  // namespace
