// Exact analytic ray intersection of the four primitives. No tolerances: every test is an exact
// double comparison, and rays parallel to a slab or an axis rely on IEEE infinities and NaNs.
#include <cmath>

#include "shapes/Cone.h"
#include "shapes/Cube.h"
#include "shapes/Cylinder.h"
#include "shapes/Sphere.h"

namespace {
const double pi = 3.141592653589793;
const double twoPi = 6.283185307179586;

Vector3 normalized(Vector3 v) {
    v.normalize();
    return v;
}
}  // namespace

// Solves |p + t d|^2 = 0.25, a sphere of radius 0.5 at the origin, as a quadratic in t. From (-2,
// 0, 0) along (1, 0, 0), qa = 1, qb = -4 and qc = 3.75, so disc = 1 and t is 2.5 or 1.5. A tangent
// ray has disc 0 and yields two equal hits.
HitList Sphere::intersect(const Point3& p, const Vector3& d) const {
    HitList hits;
    const Point3 centre(0, 0, 0);
    const Vector3 pc = p - centre;
    const double qa = d.dot(d);
    const double qb = (2 * d).dot(pc);
    const double qc = pc.dot(pc) - 0.25;
    const double disc = qb * qb - 4 * qa * qc;
    // The negated comparison also turns away a NaN discriminant, which disc < 0 would let through.
    if (!(disc >= 0)) return hits;
    const double s = std::sqrt(disc);
    const double roots[2] = {(s - qb) / (2 * qa), (-s - qb) / (2 * qa)};
    for (double t : roots) {
        // Drops hits at or behind the start, and NaN roots with them.
        if (!(t > 0)) continue;
        const Point3 hit = p + t * d;
        // u winds around the z axis, and v climbs from 0 at z = -0.5 to 1 at z = 0.5.
        const double u = std::atan2(hit.y, hit.x) / twoPi + 0.5;
        const double v = (pi - std::acos(2 * hit.z)) / pi;
        hits.emplace_back(t, u, v, hit, normalized(hit - centre));
    }
    hits.sort();
    return hits;
}

// Cuts the interval [tNear, tFar] down by the slab from -0.5 to 0.5 on each axis; what is left
// lies inside the cube. From (-2, 0, 0) along (1, 0, 0), the x slab gives 1.5 to 2.5 and the other
// two change nothing.
HitList Cube::intersect(const Point3& p, const Vector3& d) const {
    HitList hits;
    // Starting at 0 means a ray that begins inside the cube records no entry face: nearAxis stays
    // -1 and just the exit is reported.
    double tNear = 0, tFar = 1e40;
    int nearAxis = -1, farAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A zero component makes inv infinite. Inside the slab the bounds become -infinity and
        // +infinity and change nothing; outside, both have the same sign and the interval empties.
        // A start exactly on a face gives 0 * infinity = NaN, which fails both comparisons and
        // leaves that bound alone.
        const double inv = 1 / d[i];
        const double tA = (-0.5 - p[i]) * inv;
        const double tB = (0.5 - p[i]) * inv;
        const double lo = inv > 0 ? tA : tB;
        const double hi = inv > 0 ? tB : tA;
        // Strict comparisons: at an edge or corner the earlier axis names the face.
        if (lo > tNear) {
            tNear = lo;
            nearAxis = i;
        }
        if (hi < tFar) {
            tFar = hi;
            farAxis = i;
        }
        if (tNear > tFar) return hits;
    }
    auto append = [&](double t, int axis, double sign) {
        const Point3 hit = p + t * d;
        Vector3 n(0, 0, 0);
        // Against the direction on entry and along it on exit, so the normal points outwards both
        // times. With d.x = 1 the entry normal is (-1, 0, 0) and the exit normal (1, 0, 0).
        n[axis] = sign * d[axis];
        n.normalize();
        double u, v;
        if (axis == 0) {
            u = hit.y + 0.5;
            v = hit.z + 0.5;
        } else if (axis == 1) {
            u = hit.x + 0.5;
            v = hit.z + 0.5;
        } else {
            u = hit.x + 0.5;
            v = hit.y + 0.5;
        }
        hits.emplace_back(t, u, v, hit, n);
    };
    if (tNear > 0 && nearAxis >= 0) append(tNear, nearAxis, -1);
    if (tFar > 0 && farAxis >= 0) append(tFar, farAxis, 1);
    hits.sort();
    return hits;
}

// The side wall is a circle of radius 0.5 in x and z, so its quadratic leaves y out; the end caps
// at y = -0.5 and 0.5 are tested separately.
HitList Cylinder::intersect(const Point3& p, const Vector3& d) const {
    HitList hits;
    const double qa = d.x * d.x + d.z * d.z;
    const double qb = 2 * (p.x * d.x + p.z * d.z);
    const double qc = p.x * p.x + p.z * p.z - 0.25;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc >= 0) {
        const double s = std::sqrt(disc);
        // A ray parallel to the y axis has qa, qb and s all 0, so both roots are 0 / 0 = NaN and
        // the t > 0 test drops them, leaving the caps to decide.
        const double roots[2] = {(s - qb) / (2 * qa), (-s - qb) / (2 * qa)};
        for (double t : roots) {
            if (!(t > 0)) continue;
            const Point3 hit = p + t * d;
            // Strict here while the cap test includes its rim, so a point exactly on the rim is
            // counted by the cap and not by the wall too.
            if (!(-0.5 < hit.y && hit.y < 0.5)) continue;
            const double u = std::atan2(hit.z, hit.x) / twoPi + 0.5;
            hits.emplace_back(t, u, hit.y + 0.5, hit, normalized(Vector3(2 * hit.x, 0, 2 * hit.z)));
        }
    }
    if (d.y != 0) {
        const double caps[2] = {(-0.5 - p.y) / d.y, (0.5 - p.y) / d.y};
        for (double t : caps) {
            if (!(t > 0)) continue;
            const Point3 hit = p + t * d;
            if (!(hit.x * hit.x + hit.z * hit.z <= 0.25)) continue;
            // The sign of y is enough to tell the caps apart, even if rounding puts the hit
            // slightly off 0.5.
            const Vector3 n = hit.y > 0 ? Vector3(0, 1, 0) : Vector3(0, -1, 0);
            hits.emplace_back(t, hit.x + 0.5, hit.z + 0.5, hit, n);
        }
    }
    hits.sort();
    return hits;
}

// The apex is at y = 0.5 and the base, of radius 0.5, at y = -0.5. From (-2, 0, 0) along (1, 0,
// 0), k = 0.5, qb = -4, qc = 3.9375 and disc = 0.25, so t is 2.25 or 1.75: x = 0.25 or -0.25, the
// radius at y = 0.
HitList Cone::intersect(const Point3& p, const Vector3& d) const {
    HitList hits;
    // The double cone x^2 + z^2 = ((0.5 - y) / 2)^2; the y test keeps only the lower nappe.
    const double k = 0.5 - p.y;
    const double qa = d.x * d.x + d.z * d.z - 0.25 * d.y * d.y;
    const double qb = 2 * (p.x * d.x + p.z * d.z) + 0.5 * d.y * k;
    const double qc = p.x * p.x + p.z * p.z - 0.25 * k * k;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc >= 0) {
        const double s = std::sqrt(disc);
        const double roots[2] = {(s - qb) / (2 * qa), (-s - qb) / (2 * qa)};
        for (double t : roots) {
            if (!(t > 0)) continue;
            const Point3 hit = p + t * d;
            if (!(-0.5 < hit.y && hit.y < 0.5)) continue;
            const double alpha = std::atan2(hit.z, hit.x);
            // The radius shrinks by 0.5 per unit of height, hence the 0.5 in the normal's y. u
            // runs from -0.5 to 0.5 here, without the shift used on the cylinder.
            hits.emplace_back(t, alpha / twoPi, hit.y + 0.5, hit,
                              normalized(Vector3(std::cos(alpha), 0.5, std::sin(alpha))));
        }
    }
    if (d.y != 0) {
        const double t = -(p.y + 0.5) / d.y;
        if (t > 0) {
            const Point3 hit = p + t * d;
            if (hit.x * hit.x + hit.z * hit.z <= 0.25)
                hits.emplace_back(t, hit.x + 0.5, hit.z + 0.5, hit, Vector3(0, -1, 0));
        }
    }
    hits.sort();
    return hits;
}
