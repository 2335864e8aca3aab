#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "accel/Lanes.h"
#include "math/Point3.h"
#include "math/Vector3.h"

// The watertight ray-triangle test, four triangles at once.
//
// Every triangle is seen in the ray's own frame (translated to the origin, the
// axes permuted so the ray runs along the largest direction component, sheared
// onto +z), and the signs of the three edge functions decide. Each vertex goes
// through the same operations whichever triangle asks, and an edge's function
// computed from its other side is the exact negation (the build keeps
// floating-point contraction off: ISO C++, no FMA), so no ray passes between two
// triangles that share an edge. The edge functions are single precision; one
// that comes out exactly 0 (or NaN) is computed again in double, and only that
// edge, so both triangles of the edge still decide it alike. A ray exactly on a
// shared edge even in double belongs to the one triangle for which that edge,
// oriented as the winding facing the ray runs it, points up in the sheared plane
// (or right when level): never both, never neither, and at a shared vertex
// exactly one triangle of the fan. The distance and barycentric weights of a
// hit are computed in double.
namespace accel {

// Up to four triangles: corner c's coordinate a of triangle k at v[c][a][k].
struct alignas(16) TrianglePacket {
    // Left unset: whoever makes one writes every field, and a mesh's worth need not be zeroed first.
    // cppcheck-suppress uninitMemberVar
    TrianglePacket() {}  // NOLINT(modernize-use-equals-default): = default would zero them in a vector
    float v[3][3][4];
    std::uint32_t id[4];  // the caller's index of each triangle
};

struct TriangleHit {
    double t = 0;
    double b1 = 0, b2 = 0;       // barycentric weights of the triangle's second and third vertices
    std::uint32_t triangle = 0;  // the packet's id of the triangle hit
};

// A ray's frame for the test, in double and the same in single precision.
struct TriangleRay {
    int kx, ky, kz;
    double o[3];
    double sx, sy, sz;
    float of[3];
    float sxf, syf;

    TriangleRay(const Point3& origin, const Vector3& d) {
        kz = std::fabs(d.x) > std::fabs(d.y) ? (std::fabs(d.x) > std::fabs(d.z) ? 0 : 2)
                                             : (std::fabs(d.y) > std::fabs(d.z) ? 1 : 2);
        kx = (kz + 1) % 3;
        ky = (kx + 1) % 3;
        // Keeps the winding's sign the same whichever way the ray points along kz.
        if (d[kz] < 0) std::swap(kx, ky);
        sx = -d[kx] / d[kz];
        sy = -d[ky] / d[kz];
        sz = 1.0 / d[kz];
        for (int a = 0; a < 3; ++a) {
            o[a] = origin[a];
            of[a] = static_cast<float>(origin[a]);
        }
        sxf = static_cast<float>(sx);
        syf = static_cast<float>(sy);
    }
};

// Lane `lane` again in double: its edges where single precision left one at 0
// or NaN (decided false), then its distance and weights.
inline bool finishLane(const TriangleRay& ray, const TrianglePacket& packet, int lane, const float ef[3],
                       bool decided, double tMin, double tMax, TriangleHit& hit) {
    double x[3], y[3], z[3];
    for (int c = 0; c < 3; ++c) {
        const double dx = packet.v[c][ray.kx][lane] - ray.o[ray.kx];
        const double dy = packet.v[c][ray.ky][lane] - ray.o[ray.ky];
        const double dz = packet.v[c][ray.kz][lane] - ray.o[ray.kz];
        x[c] = dx + ray.sx * dz;
        y[c] = dy + ray.sy * dz;
        z[c] = ray.sz * dz;
    }
    // e[i]: the edge from vertex i+1 to vertex i+2, the one opposite vertex i.
    double e[3];
    for (int i = 0; i < 3; ++i) {
        const int a = (i + 1) % 3, b = (i + 2) % 3;
        e[i] = x[a] * y[b] - y[a] * x[b];
    }
    if (!decided) {
        // Single precision left some edge at 0 or NaN: those edges, and only
        // those, are decided by their double functions, then by the tie rule.
        double s[3];
        bool up = false, down = false;
        for (int i = 0; i < 3; ++i) {
            s[i] = ef[i] > 0 || ef[i] < 0 ? double{ef[i]} : e[i];
            up = up || s[i] > 0;
            down = down || s[i] < 0;
        }
        if (up == down) return false;  // edges disagree, or none has a side (degenerate, NaN)
        for (int i = 0; i < 3; ++i) {
            if (s[i] == 0) {
                const int a = (i + 1) % 3, b = (i + 2) % 3;
                double dx = x[b] - x[a], dy = y[b] - y[a];
                if (down) {
                    dx = -dx;
                    dy = -dy;
                }
                if (!(dy > 0 || (dy == 0 && dx > 0))) return false;
            } else if (!(s[i] > 0 || s[i] < 0)) {
                return false;
            }
        }
    }
    const double det = e[0] + e[1] + e[2];
    if (det == 0 || std::isnan(det)) return false;
    const double t = (e[0] * z[0] + e[1] * z[1] + e[2] * z[2]) / det;
    if (!(t > tMin && t < tMax)) return false;
    hit.t = t;
    hit.b1 = e[1] / det;
    hit.b2 = e[2] / det;
    hit.triangle = packet.id[lane];
    return true;
}

// Tests the first `count` triangles of the packet, in lane order; the nearest
// hit with tMin < t < tMax goes to hit (the first lane on equal t). With anyHit
// the first hit found ends the test.
template <bool anyHit>
inline bool testPacket(const TriangleRay& ray, const TrianglePacket& packet, int count, double tMin,
                       double tMax, TriangleHit& hit) {
    const F4 ox = F4::all(ray.of[ray.kx]), oy = F4::all(ray.of[ray.ky]), oz = F4::all(ray.of[ray.kz]);
    const F4 sx = F4::all(ray.sxf), sy = F4::all(ray.syf);
    F4 x[3], y[3];
    for (int c = 0; c < 3; ++c) {
        const F4 dz = F4::load(packet.v[c][ray.kz]) - oz;
        x[c] = (F4::load(packet.v[c][ray.kx]) - ox) + sx * dz;
        y[c] = (F4::load(packet.v[c][ray.ky]) - oy) + sy * dz;
    }
    const F4 e[3] = {x[1] * y[2] - y[1] * x[2], x[2] * y[0] - y[2] * x[0], x[0] * y[1] - y[0] * x[1]};
    const int valid = (1 << count) - 1;
    const int up[3] = {positive(e[0]), positive(e[1]), positive(e[2])};
    const int down[3] = {negative(e[0]), negative(e[1]), negative(e[2])};
    // Every edge on one side: a hit in single precision.
    const int clear = ((up[0] & up[1] & up[2]) | (down[0] & down[1] & down[2])) & valid;
    // No two edges on opposite sides, yet not clear: some edge is 0 or NaN.
    const int unsure = ~((up[0] | up[1] | up[2]) & (down[0] | down[1] | down[2])) & ~clear & valid;
    int lanes = clear | unsure;
    if (!lanes) return false;
    alignas(16) float ef[3][4];
    for (int i = 0; i < 3; ++i) e[i].store(ef[i]);
    bool found = false;
    do {
        const int k = __builtin_ctz(static_cast<unsigned>(lanes));
        lanes &= lanes - 1;
        const float edges[3] = {ef[0][k], ef[1][k], ef[2][k]};
        if (finishLane(ray, packet, k, edges, (clear >> k) & 1, tMin, tMax, hit)) {
            if (anyHit) return true;
            tMax = hit.t;
            found = true;
        }
    } while (lanes);
    return found;
}

}  // namespace accel
