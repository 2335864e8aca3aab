/*
 * Gathers a scene's lights into one EmitterList. buildEmitters measures the scene's extent first,
 * then runs each source function over the same list, so emitters stand in source order and, within
 * a source, in the scene's order. Each source leaves out lights whose mean colour is not positive,
 * and the object and lamp sources also drop those for which no emitter could be made.
 */
#include "rendering/SceneEmitters.h"

#include <algorithm>
#include <unordered_map>

#include "rendering/AreaEmitter.h"
#include "rendering/DirectionalEmitter.h"
#include "rendering/MeshEmitter.h"
#include "rendering/PointEmitter.h"
#include "rendering/SkyEmitter.h"
#include "rendering/SphereEmitter.h"
#include "rendering/SpotEmitter.h"
#include "scene/Scene.h"
#include "shapes/Shape.h"
#include "shapes/SurfaceSampling.h"

namespace {

// Callers test the result for null and then treat the scene as having no objects.
const Subgraph* rootOf(const Scene& scene) { return scene.findSubgraph("root"); }

bool emits(const SceneObject& object) {
    const Color3& e = object.emit;
    return (e.r > 0 || e.g > 0 || e.b > 0) && colourMean(e) > 0;
}

// Emitting objects, in the order of the scene's root.
void objectEmitters(const Scene& scene, const SceneExtent&, EmitterList& emitters) {
    // A mesh's table of areas in its own coordinates, built once for every
    // placement that keeps its proportions.
    std::unordered_map<const MeshData*, std::shared_ptr<const MeshAreaSampler>> meshTables;
    const Subgraph* root = rootOf(scene);
    for (std::size_t i = 0; root && i < root->size(); ++i) {
        const TransNode* node = root->node(i);
        if (!node->object || !node->object->shape || !emits(*node->object)) continue;
        const Shape& shape = *node->object->shape;
        const Matrix4& M = node->transform.matrix();
        double scale = 1;
        const bool keepsProportions = isUniformScaling(M, scale);
        if (const MeshData* mesh = shape.meshData()) {
            std::shared_ptr<const MeshAreaSampler> table;
            // Uniform scaling multiplies all triangle areas alike (a scale of 2 makes each 4 times
            // larger), so their shares hold and one untransformed table serves each such
            // placement. Any other transform shifts the shares and needs a table built with M.
            if (keepsProportions) {
                // A reference into the map, so filling it below also caches the table for later
                // nodes.
                auto& shared = meshTables[mesh];
                if (!shared) shared = std::make_shared<MeshAreaSampler>(*mesh, Matrix4());
                table = shared;
            } else {
                table = std::make_shared<MeshAreaSampler>(*mesh, M);
            }
            if (auto emitter = MeshEmitter::make(*node, shape, std::move(table), keepsProportions, scale))
                emitters.add(std::move(emitter));
            continue;
        }
        const SurfaceSampler* sampler = shape.surface();
        // A shape with neither mesh data nor a surface sampler is not listed as an emitter.
        if (!sampler) continue;
        std::unique_ptr<AreaEmitter> emitter = AreaEmitter::make(*node, *sampler);
        if (!emitter) continue;
        Point3 centre;
        double radius = 0;
        // A ball stays a ball only under uniform scaling; a stretched one keeps the general area
        // emitter made above.
        if (keepsProportions && sampler->ball(centre, radius))
            emitter = std::make_unique<SphereEmitter>(*node, *sampler, centre, radius, scale);
        emitters.add(std::move(emitter));
    }
}

// The scene's lamps, in its order.
void lampEmitters(const Scene& scene, const SceneExtent& extent, EmitterList& emitters) {
    for (const Light& lamp : scene.getLights()) {
        // Written as a negated comparison so that a NaN mean is dropped too.
        if (!(colourMean(lamp.color) > 0)) continue;
        // Applies to point lamps as well, because the type is not looked at until later.
        if (!(Vector3(lamp.direction[0], lamp.direction[1], lamp.direction[2]).lengthSquared() > 0)) continue;
        std::unique_ptr<Emitter> emitter;
        if (lamp.type == DIRECTIONAL_LIGHT)
            emitter = std::make_unique<DirectionalEmitter>(lamp, extent);
        else if (lamp.type == SPOT_LIGHT && lamp.aperture != 180.0f)
            emitter = SpotEmitter::make(lamp, extent);
        else
            emitter = PointEmitter::make(lamp, extent);
        if (emitter) emitters.add(std::move(emitter));
    }
}

// The background, lighting the scene from all around.
void skyEmitter(const Scene& scene, const SceneExtent& extent, EmitterList& emitters) {
    if (colourMean(scene.getBackground()) > 0)
        emitters.add(std::make_unique<SkyEmitter>(scene.getBackground(), extent));
}

SceneExtent extentOf(const Scene& scene) {
    BoundingBox bounds;
    const Subgraph* root = rootOf(scene);
    for (std::size_t i = 0; root && i < root->size(); ++i)
        if (root->node(i)->object) bounds.extend(root->node(i)->worldBounds());
    // With no objects the box is still inverted, min above max. A unit cube then stands in, giving
    // surface 6 and reach about 0.87.
    const bool empty = bounds.min.x > bounds.max.x;
    const Vector3 size = empty ? Vector3(1, 1, 1) : bounds.max - bounds.min;
    SceneExtent extent;
    // The floor keeps the surface positive when the objects' box has no area, such as a single
    // point.
    extent.surface = std::max(1e-6, 2 * (size.x * size.y + size.y * size.z + size.z * size.x));
    extent.reach = size.length() / 2;
    return extent;
}

}  // namespace

// Built on the first call and kept for the program's life, so the reference used as buildEmitters'
// default argument stays valid.
const std::vector<EmitterSource>& emitterSources() {
    static const std::vector<EmitterSource> sources = {objectEmitters, lampEmitters, skyEmitter};
    return sources;
}

EmitterList buildEmitters(const Scene& scene, const std::vector<EmitterSource>& sources) {
    const SceneExtent extent = extentOf(scene);
    EmitterList emitters;
    for (EmitterSource source : sources) source(scene, extent, emitters);
    return emitters;
}
