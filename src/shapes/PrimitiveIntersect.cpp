// Exact analytic ray intersection of the four primitives. No tolerances: every test is an exact
// double comparison, and rays parallel to a slab or an axis rely on IEEE infinities and NaNs.
//
// Each primitive lists its candidate hits (t and the surface piece) in the order they are found;
// intersect() turns them all into records, nearestHit() only the first by t. Both share the same
// arithmetic, so the nearest hit is bit for bit the first record of the sorted list.
#include <cmath>

#include "math/Constants.h"
#include "shapes/AnalyticPrimitive.h"

namespace {

struct Candidates {
    double t[4];
    int piece[4];
    int count = 0;
    void add(double candidate, int which) {
        t[count] = candidate;
        piece[count] = which;
        ++count;
    }
};

template <class Record>
HitList allHits(const Candidates& c, const Point3& p, const Vector3& d, Record record) {
    HitList hits;
    for (int i = 0; i < c.count; ++i) hits.push_back(record(p, d, c.t[i], c.piece[i]));
    hits.sort();
    return hits;
}

// The smallest t; on equal t the earlier candidate, as the stable sort keeps it first.
bool firstCandidate(const Candidates& c, double& t, int& piece) {
    if (c.count == 0) return false;
    int best = 0;
    for (int i = 1; i < c.count; ++i)
        if (c.t[i] < c.t[best]) best = i;
    t = c.t[best];
    piece = c.piece[best];
    return true;
}

template <class Record>
bool firstHit(const Candidates& c, const Point3& p, const Vector3& d, Record record, HitRecord& hit) {
    double t;
    int piece;
    if (!firstCandidate(c, t, piece)) return false;
    hit = record(p, d, t, piece);
    return true;
}

// Each kind's candidate hits and the record of one of them, defined below.
template <PrimitiveKind kind>
Candidates candidatesOf(const Point3& p, const Vector3& d);
template <PrimitiveKind kind>
HitRecord recordOf(const Point3& p, const Vector3& d, double t, int piece);

// The roots of qa t^2 + qb t + qc in the order the primitives report them.
int quadraticRoots(double qa, double qb, double qc, double roots[2]) {
    const double disc = qb * qb - 4 * qa * qc;
    if (!(disc >= 0)) return 0;
    const double s = std::sqrt(disc);
    roots[0] = (s - qb) / (2 * qa);
    roots[1] = (-s - qb) / (2 * qa);
    return 2;
}

template <>
Candidates candidatesOf<PrimitiveKind::sphere>(const Point3& p, const Vector3& d) {
    Candidates c;
    const Vector3 pc = p - Point3(0, 0, 0);
    double roots[2];
    const int n = quadraticRoots(d.dot(d), (2 * d).dot(pc), pc.dot(pc) - 0.25, roots);
    for (int i = 0; i < n; ++i)
        if (roots[i] > 0) c.add(roots[i], 0);
    return c;
}

template <>
HitRecord recordOf<PrimitiveKind::sphere>(const Point3& p, const Vector3& d, double t, int) {
    const Point3 hit = p + t * d;
    const double u = std::atan2(hit.y, hit.x) / kTwoPi + 0.5;
    const double v = (kPi - std::acos(2 * hit.z)) / kPi;
    return HitRecord(t, u, v, hit, (hit - Point3(0, 0, 0)).normalised());
}

// Pieces 0 to 2: entering through the face of that axis; 3 to 5: leaving through it.
template <>
Candidates candidatesOf<PrimitiveKind::cube>(const Point3& p, const Vector3& d) {
    Candidates c;
    double tNear = 0, tFar = 1e40;
    int nearAxis = -1, farAxis = -1;
    for (int i = 0; i < 3; ++i) {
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
        if (tNear > tFar) return c;
    }
    if (tNear > 0 && nearAxis >= 0) c.add(tNear, nearAxis);
    if (tFar > 0 && farAxis >= 0) c.add(tFar, 3 + farAxis);
    return c;
}

template <>
HitRecord recordOf<PrimitiveKind::cube>(const Point3& p, const Vector3& d, double t, int piece) {
    const int axis = piece % 3;
    const double sign = piece < 3 ? -1 : 1;
    const Point3 hit = p + t * d;
    Vector3 n(0, 0, 0);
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
    return HitRecord(t, u, v, hit, n);
}

// The side roots of a cylinder or cone that lie between its caps, as piece 0.
void addSideRoots(Candidates& c, int n, const double* roots, const Point3& p, const Vector3& d) {
    for (int i = 0; i < n; ++i) {
        if (!(roots[i] > 0)) continue;
        const Point3 hit = p + roots[i] * d;
        if (-0.5 < hit.y && hit.y < 0.5) c.add(roots[i], 0);
    }
}

// The disc of radius 0.5 in the plane at height y, as piece 1.
void addCap(Candidates& c, double y, const Point3& p, const Vector3& d) {
    const double t = (y - p.y) / d.y;
    if (!(t > 0)) return;
    const Point3 hit = p + t * d;
    if (hit.x * hit.x + hit.z * hit.z <= 0.25) c.add(t, 1);
}

// Piece 0: the side; 1: a cap.
template <>
Candidates candidatesOf<PrimitiveKind::cylinder>(const Point3& p, const Vector3& d) {
    Candidates c;
    double roots[2];
    const int n = quadraticRoots(d.x * d.x + d.z * d.z, 2 * (p.x * d.x + p.z * d.z),
                                 p.x * p.x + p.z * p.z - 0.25, roots);
    addSideRoots(c, n, roots, p, d);
    if (d.y != 0) {
        addCap(c, -0.5, p, d);
        addCap(c, 0.5, p, d);
    }
    return c;
}

template <>
HitRecord recordOf<PrimitiveKind::cylinder>(const Point3& p, const Vector3& d, double t, int piece) {
    const Point3 hit = p + t * d;
    if (piece == 0) {
        const double u = std::atan2(hit.z, hit.x) / kTwoPi + 0.5;
        return HitRecord(t, u, hit.y + 0.5, hit, Vector3(2 * hit.x, 0, 2 * hit.z).normalised());
    }
    const Vector3 n = hit.y > 0 ? Vector3(0, 1, 0) : Vector3(0, -1, 0);
    return HitRecord(t, hit.x + 0.5, hit.z + 0.5, hit, n);
}

// Piece 0: the side; 1: the base.
template <>
Candidates candidatesOf<PrimitiveKind::cone>(const Point3& p, const Vector3& d) {
    Candidates c;
    // The double cone x^2 + z^2 = ((0.5 - y) / 2)^2; the y test keeps only the lower nappe.
    const double k = 0.5 - p.y;
    double roots[2];
    const int n =
        quadraticRoots(d.x * d.x + d.z * d.z - 0.25 * d.y * d.y, 2 * (p.x * d.x + p.z * d.z) + 0.5 * d.y * k,
                       p.x * p.x + p.z * p.z - 0.25 * k * k, roots);
    addSideRoots(c, n, roots, p, d);
    if (d.y != 0) addCap(c, -0.5, p, d);
    return c;
}

template <>
HitRecord recordOf<PrimitiveKind::cone>(const Point3& p, const Vector3& d, double t, int piece) {
    const Point3 hit = p + t * d;
    if (piece == 0) {
        const double alpha = std::atan2(hit.z, hit.x);
        return HitRecord(t, alpha / kTwoPi, hit.y + 0.5, hit,
                         Vector3(std::cos(alpha), 0.5, std::sin(alpha)).normalised());
    }
    return HitRecord(t, hit.x + 0.5, hit.z + 0.5, hit, Vector3(0, -1, 0));
}
}  // namespace

template <PrimitiveKind kind>
HitList AnalyticPrimitive<kind>::intersect(const Point3& p, const Vector3& d) const {
    return allHits(candidatesOf<kind>(p, d), p, d, recordOf<kind>);
}
template <PrimitiveKind kind>
bool AnalyticPrimitive<kind>::nearestHit(const Point3& p, const Vector3& d, HitRecord& hit) const {
    return firstHit(candidatesOf<kind>(p, d), p, d, recordOf<kind>, hit);
}
template <PrimitiveKind kind>
bool AnalyticPrimitive<kind>::nearestCandidate(const Point3& p, const Vector3& d, double& t,
                                               int& piece) const {
    return firstCandidate(candidatesOf<kind>(p, d), t, piece);
}
template <PrimitiveKind kind>
HitRecord AnalyticPrimitive<kind>::candidateRecord(const Point3& p, const Vector3& d, double t,
                                                   int piece) const {
    return recordOf<kind>(p, d, t, piece);
}

template class AnalyticPrimitive<PrimitiveKind::sphere>;
template class AnalyticPrimitive<PrimitiveKind::cube>;
template class AnalyticPrimitive<PrimitiveKind::cylinder>;
template class AnalyticPrimitive<PrimitiveKind::cone>;
