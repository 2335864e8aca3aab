#pragma once

#include <cmath>
#include <memory>

#include "math/Constants.h"
#include "shapes/ShapeCatalogue.h"
#include "shapes/SurfaceSampling.h"

// A shape of the tests alone: the disc of radius 0.5 about the origin in the
// plane y = 0, its normal +y, with the area sampling a light needs.
class DiscSurface : public SurfaceSampler {
public:
    int pieces() const override { return 1; }
    double pieceArea(int) const override { return kPi / 4; }
    SurfacePoint samplePiece(int, double u1, double u2) const override {
        const double r = 0.5 * std::sqrt(u1), phi = kTwoPi * u2;
        return {Point3(r * std::cos(phi), 0, r * std::sin(phi)), Vector3(0, 1, 0)};
    }
    int pieceAt(const Point3&, const Vector3&) const override { return 0; }
};

class TestDisc : public Shape {
public:
    HitList intersect(const Point3& o, const Vector3& d) const override {
        HitList hits;
        const double t = -o.y / d.y;
        const Point3 p = o + d * t;
        if (t > 1e-5 && std::isfinite(t) && p.x * p.x + p.z * p.z <= 0.25)
            hits.push_back(HitRecord(t, p.x + 0.5, p.z + 0.5, p, Vector3(0, 1, 0)));
        return hits;
    }
    BoundingBox localBounds() const override {
        BoundingBox box;
        box.extend(Point3(-0.5, -1e-3, -0.5));
        box.extend(Point3(0.5, 1e-3, 0.5));
        return box;
    }
    const SurfaceSampler* surface() const override {
        static const DiscSurface disc;
        return &disc;
    }
};

// Its catalogue entry, as it would stand in shapeCatalogue().
inline const ShapeKind& testDiscKind() {
    static const ShapeKind kind = {
        "Disc",
        "disc",
        [](int, int) -> std::unique_ptr<Shape> { return std::make_unique<TestDisc>(); },
        [](int, int) { return 0.0; },
        {},
        false,
        {}};
    return kind;
}
