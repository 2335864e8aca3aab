/*
 * Finds where a ray first meets a unit-sized shape centred on the origin, in the shape's own
 * coordinates. nearestHit picks a routine by the shape's exact type; each routine solves for the
 * ray parameter t, drops candidates that are not above 0, and builds one record for the smallest
 * left. Directions need not have unit length, as t counts in multiples of the direction. On a miss
 * the caller's record is left untouched.
 */
#include "rendering/NearestHit.h"

#include <cmath>
#include <typeinfo>

#include "shapes/Cone.h"
#include "shapes/Cow.h"
#include "shapes/Cube.h"
#include "shapes/Cylinder.h"
#include "shapes/MoebiusStrip.h"
#include "shapes/Sphere.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

Vector3 normalised(Vector3 v) {
    v.normalize();
    return v;
}

// Keeps the smallest t offered; on equal t the earlier candidate stays, as a stable sort would keep it first.
struct Nearest {
    double t = 0;
    // Negative until something is offered, and t means nothing before that. Afterwards the id
    // tells the caller which surface was met, and so which normal and texture coordinates apply.
    int which = -1;
    void offer(double candidate, int id) {
        if (which < 0 || candidate < t) {
            t = candidate;
            which = id;
        }
    }
};

// Puts the ray into x² + y² + z² = 0.25, a sphere of radius 0.5, and solves the quadratic in t.
// From (0, 0, 2) along (0, 0, -1), qa = 1, qb = -4 and qc = 3.75 give disc = 1 and roots 2.5 and
// 1.5, so the hit is at z = 0.5.
bool sphereHit(const Point3& p, const Vector3& d, HitRecord& hit) {
    const Vector3 op = p - Point3(0, 0, 0);
    const double qa = d.dot(d);
    const double qb = (d * 2.0).dot(op);
    const double qc = op.dot(op) - 0.25;
    const double disc = qb * qb - 4 * qa * qc;
    // Written as a negation so that a NaN discriminant counts as a miss too.
    if (!(disc >= 0)) return false;
    const double s = std::sqrt(disc);
    const double t1 = (s - qb) / (2 * qa);
    const double t2 = (-s - qb) / (2 * qa);
    Nearest best;
    if (t1 > 0) best.offer(t1, 0);
    if (t2 > 0) best.offer(t2, 1);
    if (best.which < 0) return false;
    const Point3 P = p + d * best.t;
    hit = HitRecord(best.t, std::atan2(P.y, P.x) / kTwoPi + 0.5, (kPi - std::acos(2 * P.z)) / kPi, P,
                    normalised(P - Point3(0, 0, 0)));
    return true;
}

HitRecord cubeRecord(const Point3& p, const Vector3& d, double t, int axis, double sign) {
    const Point3 P = p + d * t;
    Vector3 n(0, 0, 0);
    // Only the sign of d[axis] survives normalising. With sign -1 the normal faces against the ray
    // at its entry, with +1 along it at its exit, so it points out of the cube both times.
    n[axis] = sign * d[axis];
    n = normalised(n);
    double u, v;
    if (axis == 0) {
        u = P.y + 0.5;
        v = P.z + 0.5;
    } else if (axis == 1) {
        u = P.x + 0.5;
        v = P.z + 0.5;
    } else {
        u = P.x + 0.5;
        v = P.y + 0.5;
    }
    return HitRecord(t, u, v, P, n);
}

// Cuts the ray's interval [tNear, tFar] down by the slab between -0.5 and 0.5 on each axis,
// remembering which axis set each end. An empty interval is a miss.
bool cubeHit(const Point3& p, const Vector3& d, HitRecord& hit) {
    double tNear = 0, tFar = 1e40;
    int nearAxis = -1, farAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A zero component gives an infinite inverse. Between the planes the bounds then become
        // minus and plus infinity and change nothing; outside them both have the same sign, which
        // empties the interval.
        const double inv = 1 / d[i];
        const double tA = (-0.5 - p[i]) * inv;
        const double tB = (0.5 - p[i]) * inv;
        const double lo = inv > 0 ? tA : tB;
        const double hi = inv > 0 ? tB : tA;
        if (lo > tNear) {
            tNear = lo;
            nearAxis = i;
        }
        if (hi < tFar) {
            tFar = hi;
            farAxis = i;
        }
        if (tNear > tFar) return false;
    }
    // tNear never exceeds tFar here, so the entry, when there is one, comes first.
    if (tNear > 0 && nearAxis >= 0) {
        hit = cubeRecord(p, d, tNear, nearAxis, -1.0);
        return true;
    }
    // The origin is inside the cube or on its surface, so no entry lies ahead and the exit is the
    // hit. From the centre along +z that is t = 0.5 on the z axis.
    if (tFar > 0 && farAxis >= 0) {
        hit = cubeRecord(p, d, tFar, farAxis, 1.0);
        return true;
    }
    return false;
}

bool cylinderHit(const Point3& p, const Vector3& d, HitRecord& hit) {
    Nearest best;
    const double qa = d.x * d.x + d.z * d.z;
    const double qb = 2 * (p.x * d.x + p.z * d.z);
    const double qc = p.x * p.x + p.z * p.z - 0.25;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc >= 0) {
        const double s = std::sqrt(disc);
        const double ts[2] = {(s - qb) / (2 * qa), (-s - qb) / (2 * qa)};
        for (int k = 0; k < 2; ++k) {
            // A ray parallel to the axis has qa = 0 and gives 0 / 0 here; the negated test skips
            // the NaN and leaves such a ray to the caps.
            if (!(ts[k] > 0)) continue;
            const double y = (p + d * ts[k]).y;
            // The ends are left out here while the caps include their rim, so a point exactly on
            // the edge belongs to the cap.
            if (-0.5 < y && y < 0.5) best.offer(ts[k], k);
        }
    }
    if (d.y != 0) {
        const double ts[2] = {(-0.5 - p.y) / d.y, (0.5 - p.y) / d.y};
        for (int k = 0; k < 2; ++k) {
            if (!(ts[k] > 0)) continue;
            const Point3 P = p + d * ts[k];
            // Ids 0 and 1 are the side's two roots, 2 and 3 the bottom and top caps; the record
            // below is chosen by this split.
            if (P.x * P.x + P.z * P.z <= 0.25) best.offer(ts[k], 2 + k);
        }
    }
    if (best.which < 0) return false;
    const Point3 P = p + d * best.t;
    if (best.which < 2) {
        hit = HitRecord(best.t, std::atan2(P.z, P.x) / kTwoPi + 0.5, P.y + 0.5, P,
                        normalised(Vector3(2 * P.x, 0, 2 * P.z)));
    } else {
        hit = HitRecord(best.t, P.x + 0.5, P.z + 0.5, P, P.y > 0 ? Vector3(0, 1, 0) : Vector3(0, -1, 0));
    }
    return true;
}

bool coneHit(const Point3& p, const Vector3& d, HitRecord& hit) {
    Nearest best;
    // k is the origin's depth below the apex at y = 0.5. The radius is half the depth, so the side
    // satisfies x² + z² = 0.25 * (0.5 - y)², which gives radius 0.5 at the base, y = -0.5.
    const double k = 0.5 - p.y;
    const double qa = d.x * d.x + d.z * d.z - 0.25 * d.y * d.y;
    const double qb = 2 * (p.x * d.x + p.z * d.z) + 0.5 * d.y * k;
    const double qc = p.x * p.x + p.z * p.z - 0.25 * k * k;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc >= 0) {
        const double s = std::sqrt(disc);
        const double ts[2] = {(s - qb) / (2 * qa), (-s - qb) / (2 * qa)};
        for (int i = 0; i < 2; ++i) {
            if (!(ts[i] > 0)) continue;
            const double y = (p + d * ts[i]).y;
            // The equation also describes a mirrored cone above the apex; the upper bound cuts it
            // off.
            if (-0.5 < y && y < 0.5) best.offer(ts[i], i);
        }
    }
    if (d.y != 0) {
        const double t = -(p.y + 0.5) / d.y;
        if (t > 0) {
            const Point3 P = p + d * t;
            if (P.x * P.x + P.z * P.z <= 0.25) best.offer(t, 2);
        }
    }
    if (best.which < 0) return false;
    const Point3 P = p + d * best.t;
    if (best.which < 2) {
        const double alpha = std::atan2(P.z, P.x);
        // The side gains 0.5 in radius for each unit it descends, hence the fixed y of 0.5 against
        // a horizontal part of length 1.
        hit = HitRecord(best.t, alpha / kTwoPi, P.y + 0.5, P,
                        normalised(Vector3(std::cos(alpha), 0.5, std::sin(alpha))));
    } else {
        hit = HitRecord(best.t, P.x + 0.5, P.z + 0.5, P, Vector3(0, -1, 0));
    }
    return true;
}

}  // namespace

bool nearestHit(const Shape& shape, const Point3& origin, const Vector3& direction, HitRecord& hit) {
    const std::type_info& type = typeid(shape);
    // Identity first: comparing type_info objects of different types compares
    // their names, which showed up as a tenth of a ray trace.
    const std::type_info* const kind = &type;
    if (kind == &typeid(Sphere)) return sphereHit(origin, direction, hit);
    if (kind == &typeid(Cube)) return cubeHit(origin, direction, hit);
    if (kind == &typeid(Cylinder)) return cylinderHit(origin, direction, hit);
    if (kind == &typeid(Cone)) return coneHit(origin, direction, hit);
    // Equal types can have more than one type_info object, for example across shared libraries, so
    // a failed identity test does not settle the matter and the full comparison follows.
    if (type == typeid(Sphere)) return sphereHit(origin, direction, hit);
    if (type == typeid(Cube)) return cubeHit(origin, direction, hit);
    if (type == typeid(Cylinder)) return cylinderHit(origin, direction, hit);
    if (type == typeid(Cone)) return coneHit(origin, direction, hit);
    if (type == typeid(Cow) || type == typeid(MoebiusStrip) || type == typeid(Shape)) return false;
    // A shape this file does not know: ask it for the list.
    const HitList hits = shape.intersect(origin, direction);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}
