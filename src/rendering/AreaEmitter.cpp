/*
 * Turns an emitting scene object into a light that is sampled uniformly by world area. The
 * constructor measures how the transform stretches each piece of the shape and builds a cumulative
 * table from the results. sample() picks a piece and a point from that table, while pdf() works
 * back from a surface hit to the same density, so a change to one must be matched in the other.
 * Both depend on the tables being filled, which is why make() drops any emitter whose area stayed
 * 0.
 */
#include "rendering/AreaEmitter.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "scene/SceneGraph.h"
#include "scene/SceneObject.h"
#include "shapes/SurfaceSampling.h"

namespace {

// M's upper 3x3 transposed, applied to v.
Vector3 transposedTimes(const Matrix4& M, const Vector3& v) {
    // Takes a world normal back to object space, undoing N up to a scale factor.
    return Vector3(M(0, 0) * v.x + M(1, 0) * v.y + M(2, 0) * v.z,
                   M(0, 1) * v.x + M(1, 1) * v.y + M(2, 1) * v.z,
                   M(0, 2) * v.x + M(1, 2) * v.y + M(2, 2) * v.z);
}

Vector3 column(const Matrix4& M, int k) { return Vector3(M(0, k), M(1, k), M(2, k)); }

}  // namespace

double emittingObjectEstimate(double luminance, double area, const BoundingBox& bounds, const Point3& p) {
    double d2 = 0;
    for (int k = 0; k < 3; ++k) {
        // The gap is 0 on an axis where p lies between the two sides: for a box from 1 to 3, p at
        // 0 gives 1, p at 2 gives 0 and p at 5 gives 2.
        const double gap = std::max({bounds.min[k] - p[k], p[k] - bounds.max[k], 0.0});
        d2 += gap * gap;
    }
    // The floor on d2 avoids dividing by zero when p is inside the box; the cap below then limits
    // the share to 1.
    const double share = 0.25 * area * kInvPi / std::max(d2, 1e-12);
    return luminance * std::min(1.0, share);
}

AreaEmitter::AreaEmitter(const TransNode& node, const SurfaceSampler& sampler_)
    : Emitter(node.object->emit),
      placed(&node),
      sampler(sampler_),
      bounds(node.worldBounds()),
      M(node.transform.matrix()),
      Minv(node.transform.inverse()),
      N(node.transform.normalMatrix()) {
    const Vector3 c0 = column(M, 0), c1 = column(M, 1), c2 = column(M, 2);
    absDet = std::fabs(c0.dot(c1.cross(c2)));
    // Written as a negation so that NaN is caught too. Returning here leaves area at 0, the sign
    // make() looks for.
    if (!(absDet > 0) || !std::isfinite(absDet)) return;
    // Each piece weighted by its world area, averaged over a few points on curved ones.
    const int pieces = sampler.pieces();
    pieceCdf.assign(pieces, 0);
    pieceProbability.assign(pieces, 0);
    double total = 0;
    for (int k = 0; k < pieces; ++k) {
        double jacobian = 0;
        constexpr int grid = 4;
        for (int a = 0; a < grid; ++a)
            for (int b = 0; b < grid; ++b) {
                const SurfacePoint sp = sampler.samplePiece(k, (a + 0.5) / grid, (b + 0.5) / grid);
                // A surface element with unit normal n grows by |det M| * |N n|. Scaling every
                // axis by 2 gives 8 * 1/2 = 4.
                jacobian += absDet * (N * sp.normal).length();
            }
        // Holds a world area until the loop below divides it by the total.
        pieceProbability[k] = sampler.pieceArea(k) * jacobian / (grid * grid);
        total += pieceProbability[k];
        pieceCdf[k] = total;
    }
    if (!(total > 0)) return;
    for (int k = 0; k < pieces; ++k) {
        pieceProbability[k] /= total;
        pieceCdf[k] /= total;
    }
    area = total;
    powerValue = colourMean(radiance) * kPi * area;
}

std::unique_ptr<AreaEmitter> AreaEmitter::make(const TransNode& node, const SurfaceSampler& sampler) {
    auto emitter = std::make_unique<AreaEmitter>(node, sampler);
    if (!(emitter->area > 0)) return nullptr;
    return emitter;
}

bool AreaEmitter::sample(double pick, const Point3& p, const Vector3&, double u0, double u1, double u2,
                         EmitterSample& out) const {
    const int pieces = static_cast<int>(pieceCdf.size());
    // Because equality moves on, a piece of probability 0 is never chosen ahead of a later one
    // with area. The bound on piece keeps u0 inside the table even if it reaches 1.
    int piece = 0;
    while (piece + 1 < pieces && u0 >= pieceCdf[piece]) ++piece;
    const SurfacePoint sp = sampler.samplePiece(piece, u1, u2);
    const Point3 x = M * sp.point;
    const Vector3 normal = N * sp.normal;
    const double normalLength = normal.length();
    const Vector3 toLight = x - p;
    out.dist = toLight.length();
    if (!(out.dist > 0) || !(normalLength > 0)) return false;
    out.wi = toLight * (1 / out.dist);
    // The absolute value makes both sides of the surface emit.
    const double cosLight = std::fabs(normal.dot(out.wi)) / normalLength;
    if (!(cosLight > 1e-12)) return false;
    const double areaPdf = pieceProbability[piece] / (sampler.pieceArea(piece) * absDet * normalLength);
    out.radiance = radiance;
    // Converts a density per area to one per solid angle: 0.5 per unit area at distance 2 and
    // cosine 0.5 becomes 0.5 * 4 / 0.5 = 4.
    out.pdf = pick * areaPdf * out.dist * out.dist / cosLight;
    out.delta = false;
    return true;
}

double AreaEmitter::pdf(double pick, const Point3&, const Vector3&, const Vector3& wi,
                        const EmitterHit& hit) const {
    // The length of hit.normal is part of the area stretch, so the normal must arrive as N times
    // the object's unit normal, not normalised.
    const double normalLength = hit.normal.length();
    if (!(normalLength > 0)) return 0;
    const double cosLight = std::fabs(hit.normal.dot(wi)) / normalLength;
    if (!(cosLight > 1e-12)) return 0;
    const Point3 objectPoint = Minv * hit.point;
    const Vector3 objectNormal = transposedTimes(M, hit.normal).normalised();
    const int piece = sampler.pieceAt(objectPoint, objectNormal);
    const double areaPdf = pieceProbability[piece] / (sampler.pieceArea(piece) * absDet * normalLength);
    return pick * areaPdf * hit.dist * hit.dist / cosLight;
}

double AreaEmitter::estimate(const Point3& p, const Vector3&) const {
    return emittingObjectEstimate(luminance, area, bounds, p);
}
