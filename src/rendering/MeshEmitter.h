#pragma once

#include <memory>

#include "math/Matrix4.h"
#include "rendering/Emitter.h"
#include "shapes/BoundingBox.h"

class Shape;
class MeshAreaSampler;

// An emitting triangle mesh, sampled uniformly by world area over all its
// triangles. The table of triangle areas it samples by is the mesh's own,
// shared by every placement that keeps the mesh's proportions (a uniform
// scale times a rotation); a stretched placement, whose stretch changes which
// triangles are large, brings one of its own.
class MeshEmitter : public Emitter {
public:
    // table: areas in the mesh's own coordinates where the placement keeps
    // its proportions (scale: its uniform scale), else in world space.
    // Null where the placement leaves no area to sample.
    static std::unique_ptr<Emitter> make(const TransNode& node, const Shape& mesh,
                                         std::shared_ptr<const MeshAreaSampler> table, bool objectSpace,
                                         double scale);
    MeshEmitter(const TransNode& node, const Shape& mesh, std::shared_ptr<const MeshAreaSampler> table,
                bool objectSpace, double scale);

    bool sample(double pick, const Point3& p, const Vector3& ns, double u0, double u1, double u2,
                EmitterSample& out) const override;
    double pdf(double pick, const Point3& p, const Vector3& ns, const Vector3& wi,
               const EmitterHit& hit) const override;
    double estimate(const Point3& p, const Vector3& ns) const override;
    const TransNode* node() const override { return placed; }

private:
    // A triangle's unit face normal in world space.
    Vector3 faceNormal(int triangle) const;

    const TransNode* placed;
    const Shape& mesh;
    std::shared_ptr<const MeshAreaSampler> table;
    bool objectSpace;
    BoundingBox bounds;  // in world space
    Matrix4 M, Minv;
    double area = 0;  // in world space
};
