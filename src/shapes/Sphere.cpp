/*
 * Builds the sphere mesh from an icosahedron by splitting every triangle into four, pass after
 * pass, then scales the result to radius 0.5. Vertices aren't shared between triangles, and each
 * gets its own normal.
 */
#include "shapes/Sphere.h"

#include <algorithm>
#include <cmath>

namespace {
Point3 midpoint(const Point3& a, const Point3& b) {
    return Point3((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

Point3 onUnitSphere(const Point3& v) {
    const double len = v.length();
    return Point3(v.x / len, v.y / len, v.z / len);
}
}  // namespace

Sphere::Sphere(int level) {
    level = std::min(level, 5);
    // About 0.618, the inverse golden ratio, which makes all the icosahedron's edges equally long
    // (2t).
    const double t = 2.0 / (1.0 + std::sqrt(5.0));
    // The twelve icosahedron corners, named by where they sit.
    const Point3 a(0, t, -1), b(-t, 1, 0), c(t, 1, 0), d(0, t, 1), e(-1, 0, t), f(0, -t, 1), g(1, 0, t),
        h(1, 0, -t), i(0, -t, -1), j(-1, 0, -t), k(-t, -1, 0), l(t, -1, 0);
    addTriangle(a, b, c);
    addTriangle(d, c, b);
    addTriangle(d, e, f);
    addTriangle(d, f, g);
    addTriangle(a, h, i);
    addTriangle(a, i, j);
    addTriangle(f, k, l);
    addTriangle(i, l, k);
    addTriangle(b, j, e);
    addTriangle(k, e, j);
    addTriangle(c, g, h);
    addTriangle(l, h, g);
    addTriangle(d, b, e);
    addTriangle(d, g, c);
    addTriangle(a, j, b);
    addTriangle(a, c, h);
    addTriangle(i, k, j);
    addTriangle(i, h, l);
    addTriangle(f, e, k);
    addTriangle(f, l, g);

    // Runs level - 1 times, so level 3 goes from 20 to 80 to 320 triangles and level 1 or less
    // keeps 20.
    for (int pass = 1; pass < level; ++pass) {
        for (Point3& v : vertices) v = onUnitSphere(v);
        std::vector<Point3> previous;
        // Empties vertices before addTriangle() appends to it again; the references below point
        // into previous, which stays unchanged.
        previous.swap(vertices);
        vertices.reserve(4 * previous.size());
        for (std::size_t n = 0; n + 2 < previous.size(); n += 3) {
            const Point3& pa = previous[n];
            const Point3& pb = previous[n + 1];
            const Point3& pc = previous[n + 2];
            const Point3 mab = midpoint(pa, pb), mbc = midpoint(pb, pc), mca = midpoint(pc, pa);
            addTriangle(pa, mab, mca);
            addTriangle(mab, pb, mbc);
            addTriangle(mca, mbc, pc);
            addTriangle(mca, mab, mbc);
        }
    }

    normals.reserve(vertices.size());
    // The last pass leaves its midpoints inside the sphere, so every vertex is projected here. Its
    // direction from the centre is also its normal.
    for (Point3& v : vertices) {
        const double len = v.length();
        const Vector3 n(v.x / len, v.y / len, v.z / len);
        normals.push_back(n);
        v = Point3(0.5 * n.x, 0.5 * n.y, 0.5 * n.z);
    }
}
