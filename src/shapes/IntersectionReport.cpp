/*
 * Writes a repeatable listing of how a fixed run of rays meets four primitives. The generator is
 * first stepped to the seed, then once for each ray, and its five coordinates become an origin and
 * a direction. No other randomness enters, so equal seeds give equal rays.
 */
#include "shapes/IntersectionReport.h"

#include <cmath>
#include <fstream>

#include "math/Constants.h"
#include "shapes/Cone.h"
#include "shapes/Cube.h"
#include "shapes/Cylinder.h"
#include "shapes/Sphere.h"

namespace {
const double inverseBases[5] = {0.5, 0.3333333333333333, 0.2, 0.14285714285714285, 0.09090909090909091};

void writeTuple(std::ostream& out, double x, double y, double z) {
    out << "(" << x << ", " << y << ", " << z << ")";
}
}  // namespace

// Adds 1/base with the carry running towards smaller digits, so no step counter is needed. In base
// 2 the values run 0.5, 0.25, 0.75, 0.125: from 0.75, the loop stops at m = 0.25 and m2 = 0.125,
// giving 0.75 + 0.25 + 0.125 - 1.
void Halton5::advance() {
    for (int k = 0; k < 5; ++k) {
        const double b = inverseBases[k];
        // The 1e-10 keeps the carry from running away when h is a hair below 1.
        const double r = 1 - h[k] - 1e-10;
        if (b < r) {
            h[k] += b;
        } else {
            double m = b;
            double m2 = m * b;
            while (m2 >= r) {
                m = m2;
                m2 = m * b;
            }
            h[k] = h[k] + m + m2 - 1;
        }
    }
}

void writeIntersectionReport(std::ostream& out, int seed) {
    const Cube cube(1);
    const Cylinder cylinder(1, 1);
    const Cone cone(1, 1);
    const Sphere sphere(1);
    const Shape* shapes[4] = {&cube, &cylinder, &cone, &sphere};
    const char* labels[4] = {" Cube     ", " Cylinder ", " Cone     ", " Sphere   "};

    // Four significant digits; the setting stays on the caller's stream after the return.
    out.precision(4);
    Halton5 halton;
    // Ray i is drawn after i + 1 steps whatever the seed, so the first ray for seed 10 is ray 10
    // of a report from seed 0.
    for (int n = 0; n < seed; ++n) halton.advance();
    // Wide enough that seeds near the top of the int range cannot overflow.
    const long long first = seed;
    for (long long i = first; i < first + reportRays; ++i) {
        halton.advance();
        // Spherical coordinates: halton[4] is the distance from the centre, below 1, so origins
        // stay inside the unit ball. The direction built the same way has length 1.
        const double radius = halton[4] * std::sin(kPi * halton[0]);
        const Point3 origin(radius * std::cos(2 * kPi * halton[1]), radius * std::sin(2 * kPi * halton[1]),
                            halton[4] * std::cos(kPi * halton[0]));
        const Vector3 direction(std::sin(kPi * halton[2]) * std::cos(2 * kPi * halton[3]),
                                std::sin(kPi * halton[2]) * std::sin(2 * kPi * halton[3]),
                                std::cos(kPi * halton[2]));
        for (int s = 0; s < 4; ++s) {
            const HitList hits = shapes[s]->intersect(origin, direction);
            out << i << labels[s] << "Hits: " << hits.size();
            for (const HitRecord& hit : hits) {
                out << " |"
                    << " " << hit.t << " ";
                writeTuple(out, hit.point.x, hit.point.y, hit.point.z);
                out << " ";
                writeTuple(out, hit.normal.x, hit.normal.y, hit.normal.z);
            }
            out << std::endl;
        }
    }
}

bool writeIntersectionReportFile(const char* path, int seed) {
    std::ofstream out(path);
    if (!out.is_open()) return false;
    writeIntersectionReport(out, seed);
    // Closing flushes the buffer, so a write that fails only then still shows in fail().
    out.close();
    return !out.fail();
}
