/*
 * Tessellates the cylinder slice by slice, adding a triangle to each cap and then a column of side
 * quads. xp and zp carry the previous rim point, so neighbouring slices share an edge.
 */
#include "shapes/Cylinder.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"

Cylinder::Cylinder(int slices, int stacks) {
    slices = std::max(slices, 3);
    double xp = 0.5, zp = 0.0;
    const Vector3 up(0, 1, 0), down(0, -1, 0);
    for (int k = 1; k <= slices; ++k) {
        const double angle = k * kTwoPi / slices;
        const double x = 0.5 * std::cos(angle);
        const double z = 0.5 * std::sin(angle);
        // The top lists the new rim point before the old one and the bottom the reverse, so both
        // wind counter-clockwise seen from outside.
        addTriangle(Point3(0, 0.5, 0), Point3(x, 0.5, z), Point3(xp, 0.5, zp), up, up, up);
        addTriangle(Point3(0, -0.5, 0), Point3(xp, -0.5, zp), Point3(x, -0.5, z), down, down, down);
        if (stacks > 0) {
            // Doubling a coordinate on the 0.5 radius gives a unit normal; each edge has its own,
            // so shading runs smoothly around the side.
            const Vector3 np(2 * xp, 0, 2 * zp);
            const Vector3 nc(2 * x, 0, 2 * z);
            for (int i = 0; i < stacks; ++i) {
                const double yi = 0.5 - static_cast<double>(i) / stacks;
                const double yj = 0.5 - static_cast<double>(i + 1) / stacks;
                addQuad(Point3(xp, yi, zp), Point3(x, yi, z), Point3(x, yj, z), Point3(xp, yj, zp), np, nc,
                        nc, np);
            }
        }
        xp = x;
        zp = z;
    }
}
