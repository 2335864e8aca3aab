/*
 * Tessellates the cone slice by slice: each turn of the outer loop adds a cap triangle, the apex
 * triangle and one quad for each lower band. The rim point just computed then becomes the next
 * slice's starting edge.
 */
#include "shapes/Cone.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"

Cone::Cone(int slices, int stacks) {
    slices = std::max(slices, 3);
    // Fewer than one band would put the first ring at an infinite or inverted height.
    stacks = std::max(stacks, 1);
    const double y1 = 0.5 - 1.0 / stacks;
    const double s1 = 1.0 / stacks;
    double xp = 0.5, zp = 0.0;
    for (int k = 1; k <= slices; ++k) {
        const double angle = k * kTwoPi / slices;
        const double x = 0.5 * std::cos(angle);
        const double z = 0.5 * std::sin(angle);
        // The side drops 1 while its radius grows 0.5, so the normal is (cos, 0.5, sin); doubling
        // a rim coordinate gives the cosine or sine. Its length is about 1.118, not 1.
        const Vector3 np(2 * xp, 0.5, 2 * zp);
        const Vector3 nc(2 * x, 0.5, 2 * z);
        const Vector3 down(0, -1, 0);
        addTriangle(Point3(0, -0.5, 0), Point3(xp, -0.5, zp), Point3(x, -0.5, z), down, down, down);
        addTriangle(Point3(0, 0.5, 0), Point3(x * s1, y1, z * s1), Point3(xp * s1, y1, zp * s1),
                    Vector3(0, 1, 0), nc, np);
        // With 4 stacks, i = 1 spans y 0.25 to 0 at scales 0.25 to 0.5; with 1 stack the apex
        // triangle alone reaches the base.
        for (int i = 1; i <= stacks - 1; ++i) {
            const double si = static_cast<double>(i) / stacks;
            const double sj = static_cast<double>(i + 1) / stacks;
            const double yi = 0.5 - static_cast<double>(i) / stacks;
            const double yj = 0.5 - static_cast<double>(i + 1) / stacks;
            addQuad(Point3(xp * si, yi, zp * si), Point3(x * si, yi, z * si), Point3(x * sj, yj, z * sj),
                    Point3(xp * sj, yj, zp * sj), np, nc, nc, np);
        }
        xp = x;
        zp = z;
    }
}
