/*
 * Samples a placed triangle mesh uniformly by world area, and gives the density of a direction
 * that met the mesh by other means. Construction fixes the world-space area that both sample and
 * pdf divide by, so the two measure alike. With objectSpace set, the table's points and normals
 * are in the mesh's own coordinates and M carries them to world space; otherwise they are used as
 * they come.
 */
#include "rendering/MeshEmitter.h"

#include <cmath>
#include <utility>

#include "math/Constants.h"
#include "rendering/AreaEmitter.h"
#include "scene/SceneGraph.h"
#include "scene/SceneObject.h"
#include "shapes/Shape.h"
#include "shapes/SurfaceSampling.h"

// table_ has been moved from by the time area is set, so area reads the member table, which must
// stay declared before it. Area grows with the square of the scale: a scale of 2 gives 4 times the
// table's area.
MeshEmitter::MeshEmitter(const TransNode& node, const Shape& mesh_,
                         std::shared_ptr<const MeshAreaSampler> table_, bool objectSpace_, double scale)
    : Emitter(node.object->emit),
      placed(&node),
      mesh(mesh_),
      table(std::move(table_)),
      objectSpace(objectSpace_),
      bounds(node.worldBounds()),
      M(node.transform.matrix()),
      Minv(node.transform.inverse()),
      area(objectSpace_ ? table->area() * scale * scale : table->area()) {
    powerValue = colourMean(radiance) * kPi * area;
}

std::unique_ptr<Emitter> MeshEmitter::make(const TransNode& node, const Shape& mesh,
                                           std::shared_ptr<const MeshAreaSampler> table, bool objectSpace,
                                           double scale) {
    auto emitter = std::make_unique<MeshEmitter>(node, mesh, std::move(table), objectSpace, scale);
    // The negated comparison also turns away NaN. The densities divide by area, so it has to be
    // finite and above 0.
    if (!(emitter->area > 0) || !std::isfinite(emitter->area)) return nullptr;
    return emitter;
}

Vector3 MeshEmitter::faceNormal(int triangle) const {
    const Vector3 n = table->faceNormal(static_cast<std::size_t>(triangle));
    // Under a rotation and uniform scale, normals turn as the mesh does.
    return objectSpace ? (M * n).normalised() : n;
}

bool MeshEmitter::sample(double pick, const Point3& p, const Vector3&, double u0, double u1, double u2,
                         EmitterSample& out) const {
    SurfacePoint sp = table->sample(u0, u1, u2);
    if (objectSpace) sp = {M * sp.point, (M * sp.normal).normalised()};
    const Vector3 toLight = sp.point - p;
    out.dist = toLight.length();
    if (!(out.dist > 0)) return false;
    out.wi = toLight * (1 / out.dist);
    const double cosLight = std::fabs(sp.normal.dot(out.wi));
    if (!(cosLight > 1e-12)) return false;
    out.radiance = radiance;
    // The density 1 / area over the surface becomes one over solid angle through the factor dist
    // squared / cosLight: pick 0.5, dist 2, cosLight 1 and area 4 give 0.5.
    out.pdf = pick * out.dist * out.dist / (cosLight * area);
    out.delta = false;
    return true;
}

double MeshEmitter::pdf(double pick, const Point3& p, const Vector3&, const Vector3& wi,
                        const EmitterHit& hit) const {
    // The density depends on the face's own normal, not the smoothed one of
    // the hit: the triangle is found again in the mesh's coordinates.
    double t = 0;
    int triangle = 0;
    // The triangle number comes from mesh but is looked up in table, so both must number the
    // triangles alike.
    if (!mesh.nearestCandidate(Minv * p, Minv * wi, t, triangle)) return 0;
    const double cosLight = std::fabs(faceNormal(triangle).dot(wi));
    if (!(cosLight > 1e-12)) return 0;
    return pick * hit.dist * hit.dist / (cosLight * area);
}

double MeshEmitter::estimate(const Point3& p, const Vector3&) const {
    return emittingObjectEstimate(luminance, area, bounds, p);
}
