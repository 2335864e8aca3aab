/*
 * Picks points uniformly by area on surfaces that act as lights. For the analytic primitives, a
 * stateless sampler per kind maps two numbers in [0, 1) onto a chosen piece and tells from a point
 * and normal which piece it lies on. For meshes, MeshAreaSampler sums the triangles' world areas
 * once in its constructor, and sample() then searches those sums to choose a triangle before
 * choosing a point within it.
 */
#include "shapes/SurfaceSampling.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "shapes/AnalyticPrimitive.h"
#include "shapes/MeshData.h"

namespace {

// Slightly less than 0.5, so that a point on a cap or base still counts as being there after
// rounding.
constexpr double kEdge = 0.5 - 1e-7;

// The cube -0.5 .. 0.5: six unit faces, piece 2a + s on axis a, s = 1 on the positive side.
class CubeSampler : public SurfaceSampler {
public:
    int pieces() const override { return 6; }
    double pieceArea(int) const override { return 1; }
    SurfacePoint samplePiece(int piece, double u1, double u2) const override {
        // Piece 3, for example, is axis 1 on the positive side: y = 0.5 with normal (0, 1, 0).
        const int axis = piece / 2;
        const double side = piece % 2 == 1 ? 0.5 : -0.5;
        double c[3];
        c[axis] = side;
        c[(axis + 1) % 3] = u1 - 0.5;
        c[(axis + 2) % 3] = u2 - 0.5;
        double n[3] = {0, 0, 0};
        n[axis] = side * 2;
        return {Point3(c[0], c[1], c[2]), Vector3(n[0], n[1], n[2])};
    }
    int pieceAt(const Point3& p, const Vector3&) const override {
        const double a[3] = {std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)};
        // On a face one coordinate has magnitude 0.5 and the others no more, so the largest names
        // the axis. Ties on an edge or corner go to the lower axis.
        const int axis = a[0] >= a[1] && a[0] >= a[2] ? 0 : (a[1] >= a[2] ? 1 : 2);
        const double c = axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
        return 2 * axis + (c > 0 ? 1 : 0);
    }
};

// The sphere of radius 0.5 about the origin: one piece.
class SphereSampler : public SurfaceSampler {
public:
    int pieces() const override { return 1; }
    double pieceArea(int) const override { return kPi; }
    SurfacePoint samplePiece(int, double u1, double u2) const override {
        // Slices of equal height on a sphere have equal area, so a uniform z is uniform by area.
        // fmax() keeps rounding from putting a negative number under the root.
        const double z = 1 - 2 * u1;
        const double r = std::sqrt(std::fmax(0.0, 1 - z * z));
        const double phi = kTwoPi * u2;
        const Vector3 n(r * std::cos(phi), r * std::sin(phi), z);
        return {Point3(0.5 * n.x, 0.5 * n.y, 0.5 * n.z), n};
    }
    int pieceAt(const Point3&, const Vector3&) const override { return 0; }
    bool ball(Point3& centre, double& radius) const override {
        centre = Point3(0, 0, 0);
        radius = 0.5;
        return true;
    }
};

// A disc of radius 0.5 at height y, facing up or down.
SurfacePoint discPoint(double y, double ny, double u1, double u2) {
    // The area within r grows with r squared, hence the root: u1 = 0.25 gives r = 0.25, half the
    // radius, which encloses a quarter of the disc.
    const double r = 0.5 * std::sqrt(u1);
    const double phi = kTwoPi * u2;
    return {Point3(r * std::cos(phi), y, r * std::sin(phi)), Vector3(0, ny, 0)};
}

// Radius 0.5, y from -0.5 to 0.5: the side (0), the top cap (1), the bottom cap (2).
class CylinderSampler : public SurfaceSampler {
public:
    int pieces() const override { return 3; }
    // The side is 2 * pi * 0.5 * 1 = pi, each cap pi * 0.5 * 0.5 = pi / 4.
    double pieceArea(int piece) const override { return piece == 0 ? kPi : kPi / 4; }
    SurfacePoint samplePiece(int piece, double u1, double u2) const override {
        if (piece == 1) return discPoint(0.5, 1, u1, u2);
        if (piece == 2) return discPoint(-0.5, -1, u1, u2);
        const double phi = kTwoPi * u2;
        const Vector3 n(std::cos(phi), 0, std::sin(phi));
        return {Point3(0.5 * n.x, u1 - 0.5, 0.5 * n.z), n};
    }
    int pieceAt(const Point3& p, const Vector3& n) const override {
        // Height alone can't decide at the rim, where side and cap meet; the side's normal is
        // horizontal, so the normal settles it.
        if (std::fabs(p.y) >= kEdge && std::fabs(n.y) > 0.5) return p.y > 0 ? 1 : 2;
        return 0;
    }
};

// Apex (0, 0.5, 0), base of radius 0.5 at y = -0.5: the side (0) and the base (1).
class ConeSampler : public SurfaceSampler {
public:
    int pieces() const override { return 2; }
    // Pi * radius * slant length, the slant being sqrt(0.5 * 0.5 + 1 * 1) = sqrt(1.25).
    double pieceArea(int piece) const override { return piece == 0 ? kPi * 0.5 * std::sqrt(1.25) : kPi / 4; }
    SurfacePoint samplePiece(int piece, double u1, double u2) const override {
        if (piece == 1) return discPoint(-0.5, -1, u1, u2);
        // The area grows linearly with the distance s from the apex.
        const double s = std::sqrt(u1);
        const double phi = kTwoPi * u2;
        const double c = std::cos(phi), sn = std::sin(phi);
        // The side falls by 1 while its radius grows by 0.5, so its normal rises 0.5 for each 1
        // outwards. At s = 0.5 the point is at y = 0 with radius 0.25.
        return {Point3(0.5 * s * c, 0.5 - s, 0.5 * s * sn), Vector3(c, 0.5, sn).normalised()};
    }
    int pieceAt(const Point3& p, const Vector3& n) const override {
        return p.y <= -kEdge && n.y < -0.5 ? 1 : 0;
    }
};

}  // namespace

const SurfaceSampler* primitiveSurface(PrimitiveKind kind) {
    static const CubeSampler cube;
    static const SphereSampler sphere;
    static const CylinderSampler cylinder;
    static const ConeSampler cone;
    switch (kind) {
        case PrimitiveKind::cube:
            return &cube;
        case PrimitiveKind::sphere:
            return &sphere;
        case PrimitiveKind::cylinder:
            return &cylinder;
        case PrimitiveKind::cone:
            return &cone;
    }
    return nullptr;
}

MeshAreaSampler::MeshAreaSampler(const MeshData& mesh_, const Matrix4& toWorld) : mesh(mesh_), M(toWorld) {
    const std::size_t count = mesh.triangleCount();
    cdf.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Point3 a, b, c;
        corners(i, a, b, c);
        const double area = 0.5 * (b - a).cross(c - a).length();
        // A non-finite area adds nothing, as it would spoil every later sum, but an entry is still
        // pushed so that cdf indices remain triangle indices.
        if (std::isfinite(area)) total += area;
        cdf.push_back(total);
    }
}

// Areas and normals are computed from these transformed corners, so no separate normal matrix is
// needed. A mirroring M reverses the winding and with it the face normal.
void MeshAreaSampler::corners(std::size_t triangle, Point3& a, Point3& b, Point3& c) const {
    const std::uint32_t* v = &mesh.triangles[3 * triangle];
    const float* p = mesh.positions.data();
    const auto at = [&](std::uint32_t k) {
        const float* q = p + 3 * static_cast<std::size_t>(k);
        return M * Point3(q[0], q[1], q[2]);
    };
    a = at(v[0]);
    b = at(v[1]);
    c = at(v[2]);
}

SurfacePoint MeshAreaSampler::sample(double u0, double u1, double u2) const {
    const double target = u0 * total;
    // Finds the first sum above the target, which skips triangles of zero area: areas 2, 0, 3 give
    // sums 2, 2, 5, and u0 = 0.4 gives target 2 and triangle 2. The clamp below covers a target
    // that reaches the total, and needs a mesh with at least one triangle.
    const auto it = std::upper_bound(cdf.begin(), cdf.end(), target);
    const std::size_t i = std::min(static_cast<std::size_t>(it - cdf.begin()), cdf.size() - 1);
    Point3 a, b, c;
    corners(i, a, b, c);
    // Uniform on the triangle: the square root spreads points evenly towards the far edge.
    const double s = std::sqrt(u1);
    // The corner weights are 1 - s, wb and wc, which add up to 1: u1 = 0.25 and u2 = 0.5 give 0.5,
    // 0.25 and 0.25.
    const double wb = s * (1 - u2), wc = s * u2;
    const Point3 point = a + (b - a) * wb + (c - a) * wc;
    return {point, (b - a).cross(c - a).normalised()};
}

Vector3 MeshAreaSampler::faceNormal(std::size_t triangle) const {
    Point3 a, b, c;
    corners(triangle, a, b, c);
    return (b - a).cross(c - a).normalised();
}
