#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <utility>

#include "shapes/MeshShape.h"
#include "shapes/TriangleBvh.h"

namespace {

// A closed sphere of radius r: an octahedron split `levels` times, corners pushed out to the sphere.
MeshData sphere(int levels, double r = 1) {
    MeshData m;
    m.positions = {1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1};
    m.triangles = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    for (int l = 0; l < levels; ++l) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middle;
        auto mid = [&](std::uint32_t a, std::uint32_t b) {
            const auto key = std::minmax(a, b);
            const auto found = middle.find(key);
            if (found != middle.end()) return found->second;
            double p[3], len = 0;
            for (int k = 0; k < 3; ++k) {
                p[k] = (double{m.positions[3 * a + k]} + m.positions[3 * b + k]) / 2;
                len += p[k] * p[k];
            }
            for (double x : p) m.positions.push_back(static_cast<float>(x / std::sqrt(len)));
            return middle[key] = static_cast<std::uint32_t>(m.positions.size() / 3 - 1);
        };
        std::vector<std::uint32_t> next;
        for (std::size_t k = 0; k < m.triangles.size(); k += 3) {
            const std::uint32_t a = m.triangles[k], b = m.triangles[k + 1], c = m.triangles[k + 2];
            const std::uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            next.insert(next.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        m.triangles = next;
    }
    for (float& x : m.positions) x = static_cast<float>(x * r);
    return m;
}

Point3 vertex(const MeshData& m, std::uint32_t i) {
    return Point3(m.positions[3 * i], m.positions[3 * i + 1], m.positions[3 * i + 2]);
}

// How many triangles the whole line through the ray meets, tested one by one.
int crossings(const TriangleBvh& bvh, const MeshData& m, const Point3& o, const Vector3& d) {
    int n = 0;
    TriangleBvh::Hit h;
    for (std::uint32_t k = 0; k < m.triangleCount(); ++k)
        n += bvh.hitTriangle(k, o, d, -HUGE_VAL, HUGE_VAL, h);
    return n;
}

TEST(TriangleBvh, RaysThroughSharedEdgesAndVerticesNeverMissAndNeverHitTwice) {
    // Off-centre and scaled so coordinates are not round numbers.
    MeshData m = sphere(3, 1.7);
    for (std::size_t i = 0; i < m.positions.size(); i += 3) m.positions[i] += 0.3f;
    TriangleBvh bvh;
    bvh.build(m);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    int tested = 0;
    for (std::size_t k = 0; k < m.triangles.size(); k += 3) {
        const std::uint32_t a = m.triangles[k], b = m.triangles[k + 1];
        const Point3 A = vertex(m, a), B = vertex(m, b);
        // A shared vertex, and a point on a shared edge.
        const Point3 targets[] = {A, A + (B - A) * 0.5, A + (B - A) * 0.25};
        for (const Point3& target : targets) {
            // From outside, towards the surface point, through the inside.
            Vector3 away(target.x - 0.3, target.y, target.z);
            away.normalize();
            Vector3 jitter(unit(random), unit(random), unit(random));
            const Point3 origin = target + (away + jitter * 0.4) * 5.0;
            const Vector3 d = target - origin;
            TriangleBvh::Hit hit;
            ASSERT_TRUE(bvh.nearest(origin, d, 0, HUGE_VAL, hit)) << "missed at triangle " << k / 3;
            EXPECT_NEAR(hit.t, 1.0, 1e-5);
            ASSERT_EQ(crossings(bvh, m, origin, d), 2) << "at triangle " << k / 3;
            ++tested;
        }
    }
    EXPECT_GT(tested, 1000);
}

TEST(TriangleBvh, AxisRaysThroughAGridsEdgesAndCornersHitExactlyOneTriangle) {
    // A flat grid of whole-number squares, each cut along a diagonal that
    // alternates: rays along an axis through its lines and corners make edge
    // functions exactly 0 in single precision and in double, so the tie rule
    // alone decides, in the tree's four-wide leaves as for one triangle.
    constexpr int kSide = 6;
    for (int plane = 0; plane < 3; ++plane) {
        MeshData m;
        auto put = [&](float u, float v) {
            float p[3];
            p[plane] = 0.5f;
            p[(plane + 1) % 3] = u;
            p[(plane + 2) % 3] = v;
            m.positions.insert(m.positions.end(), p, p + 3);
        };
        for (int j = 0; j <= kSide; ++j)
            for (int i = 0; i <= kSide; ++i) put(static_cast<float>(i), static_cast<float>(j));
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) {
                const std::uint32_t a = j * (kSide + 1) + i, b = a + 1, c = a + kSide + 1, d = c + 1;
                if ((i + j) % 2)
                    m.triangles.insert(m.triangles.end(), {a, b, d, a, d, c});
                else
                    m.triangles.insert(m.triangles.end(), {a, b, c, b, d, c});
            }
        TriangleBvh bvh;
        bvh.build(m);
        for (double sign : {-1.0, 1.0})
            for (int j = 2; j <= 2 * kSide - 2; ++j)
                for (int i = 2; i <= 2 * kSide - 2; ++i) {
                    // Every half step inside the grid: corners, edge midpoints, square centres.
                    double o[3], d[3] = {0, 0, 0};
                    o[plane] = 0.5 - 3 * sign;
                    o[(plane + 1) % 3] = i / 2.0;
                    o[(plane + 2) % 3] = j / 2.0;
                    d[plane] = sign;
                    const Point3 origin(o[0], o[1], o[2]);
                    const Vector3 dir(d[0], d[1], d[2]);
                    ASSERT_EQ(crossings(bvh, m, origin, dir), 1)
                        << plane << " " << sign << " " << i << " " << j;
                    TriangleBvh::Hit hit;
                    ASSERT_TRUE(bvh.nearest(origin, dir, 0, HUGE_VAL, hit)) << plane << " " << i << " " << j;
                    EXPECT_EQ(hit.t, 3.0);
                    EXPECT_TRUE(bvh.any(origin, dir, 0, HUGE_VAL));
                    EXPECT_FALSE(bvh.any(origin, dir, 0, 2.999));
                }
    }
}

TEST(TriangleBvh, AgreesWithTestingEveryTriangle) {
    // A closed sphere plus a soup of random triangles, some degenerate, some huge.
    MeshData m = sphere(2);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coord(-3, 3);
    for (int k = 0; k < 600; ++k) {
        const auto base = static_cast<std::uint32_t>(m.positions.size() / 3);
        const float scale = k % 50 == 0 ? 10.0f : 0.3f;
        const float c[3] = {coord(random), coord(random), coord(random)};
        for (int v = 0; v < 3; ++v)
            for (int a = 0; a < 3; ++a)
                m.positions.push_back(c[a] + (k % 37 == 0 && v == 2 ? 0 : scale * coord(random) / 3));
        m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
    }
    TriangleBvh bvh;
    bvh.build(m);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int r = 0; r < 3000; ++r) {
        const Point3 o(4 * unit(random), 4 * unit(random), 4 * unit(random));
        Vector3 d(unit(random), unit(random), unit(random));
        if (r % 10 == 0) d = Vector3(0, 0, unit(random) < 0 ? -1 : 1);  // parallel to two axes
        const double tMax = r % 3 == 0 ? 2.0 : HUGE_VAL;
        double best = tMax;
        TriangleBvh::Hit h, nearest;
        bool any = false;
        for (std::uint32_t k = 0; k < m.triangleCount(); ++k)
            if (bvh.hitTriangle(k, o, d, 1e-5, best, h)) {
                best = h.t;
                nearest = h;
                any = true;
            }
        TriangleBvh::Hit got;
        ASSERT_EQ(bvh.nearest(o, d, 1e-5, tMax, got), any) << "ray " << r;
        ASSERT_EQ(bvh.any(o, d, 1e-5, tMax), any) << "ray " << r;
        if (any) {
            EXPECT_EQ(got.t, nearest.t) << "ray " << r;
        }
    }
}

TEST(MeshShape, HitsCarryInterpolatedNormalsTextureCoordinatesAndBounds) {
    MeshData m;
    m.positions = {0, 0, 0, 2, 0, 0, 0, 2, 0};
    m.normals = {0, 0, 1, 1, 0, 0, 1, 0, 0};
    m.uvs = {0, 0, 1, 0, 0, 1};
    m.triangles = {0, 1, 2};
    const MeshShape shape(std::move(m));
    HitRecord hit;
    ASSERT_TRUE(shape.nearestHit(Point3(0.5, 0.5, 3), Vector3(0, 0, -1), hit));
    EXPECT_DOUBLE_EQ(hit.t, 3);
    EXPECT_NEAR(hit.u, 0.25, 1e-12);
    EXPECT_NEAR(hit.v, 0.25, 1e-12);
    EXPECT_NEAR(hit.point.x, 0.5, 1e-12);
    const Vector3 expected = Vector3(0.5, 0, 0.5) * (1 / std::sqrt(0.5));
    EXPECT_NEAR(hit.normal.x, expected.x, 1e-12);
    EXPECT_NEAR(hit.normal.z, expected.z, 1e-12);
    // The floor of 1e-5 holds for meshes as for scenes; a shadow ray's range is respected.
    EXPECT_FALSE(shape.nearestHit(Point3(0.5, 0.5, 1e-6), Vector3(0, 0, -1), hit));
    EXPECT_TRUE(shape.anyHit(Point3(0.5, 0.5, 3), Vector3(0, 0, -1), 0, 3.5));
    EXPECT_FALSE(shape.anyHit(Point3(0.5, 0.5, 3), Vector3(0, 0, -1), 0, 2.5));
    const BoundingBox box = shape.localBounds();
    EXPECT_EQ(box.min, Point3(0, 0, 0));
    EXPECT_EQ(box.max, Point3(2, 2, 0));
}

}  // namespace

TEST(TriangleBvh, ThreadedBuildOfALargeMeshFindsWhatOneThreadAndEveryTriangleFind) {
    // Past the size at which the build splits its ranges over threads.
    const MeshData m = sphere(7, 2);
    ASSERT_GT(m.triangleCount(), 65536u);
    TriangleBvh threaded, single;
    threaded.build(m);
    single.build(m, false);
    EXPECT_EQ(threaded.nodeCount(), single.nodeCount());
    EXPECT_EQ(threaded.depth(), single.depth());
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int r = 0; r < 400; ++r) {
        const Point3 o(3 * unit(random), 3 * unit(random), 3 * unit(random));
        const Vector3 d(unit(random), unit(random), unit(random));
        TriangleBvh::Hit a, b;
        const bool hit = threaded.nearest(o, d, 1e-5, HUGE_VAL, a);
        ASSERT_EQ(single.nearest(o, d, 1e-5, HUGE_VAL, b), hit) << "ray " << r;
        if (hit) {
            EXPECT_EQ(a.t, b.t) << "ray " << r;
            EXPECT_EQ(a.triangle, b.triangle) << "ray " << r;
        }
        if (r % 40 != 0) continue;
        double best = HUGE_VAL;
        TriangleBvh::Hit h;
        std::uint32_t nearest = 0;
        for (std::uint32_t k = 0; k < m.triangleCount(); ++k)
            if (threaded.hitTriangle(k, o, d, 1e-5, best, h)) {
                best = h.t;
                nearest = k;
            }
        ASSERT_EQ(best < HUGE_VAL, hit) << "ray " << r;
        if (hit) {
            EXPECT_EQ(a.t, best) << "ray " << r;
            EXPECT_EQ(a.triangle, nearest) << "ray " << r;
        }
    }
}

TEST(TriangleBvh, TrianglesSpreadOverFloatsWholeRangeBuildABoundedTreeThatFindsEveryHit) {
    // Each triangle twelve times further along x than the one before and as much
    // larger: binned splits take them off one a level, past the heuristic's
    // levels, and the box tests' widening grows with the largest coordinate.
    MeshData m;
    for (int k = -35; k <= 35; ++k) {
        const auto x = static_cast<float>(std::pow(12.0, k));
        const auto base = static_cast<std::uint32_t>(m.positions.size() / 3);
        m.positions.insert(m.positions.end(), {x, -x, -x, x, x, -x, x, 0, x});
        m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
    }
    TriangleBvh bvh;
    bvh.build(m);
    EXPECT_LE(bvh.depth(), 128);
    for (int k = -35; k <= 35; k += 2) {
        // Along the axis, through every triangle wider than the ray's offset.
        const double offset = 0.1 * std::pow(12.0, k);
        const Point3 o(0, offset, 0);
        const Vector3 d(1, 0, 0);
        double best = HUGE_VAL;
        TriangleBvh::Hit h;
        for (std::uint32_t i = 0; i < m.triangleCount(); ++i)
            if (bvh.hitTriangle(i, o, d, 0, best, h)) best = h.t;
        ASSERT_LT(best, HUGE_VAL) << k;
        ASSERT_TRUE(bvh.nearest(o, d, 0, HUGE_VAL, h)) << k;
        EXPECT_EQ(h.t, best) << k;
    }
}
