#include "rendering/Tracing.h"

#include "scene/Scene.h"

namespace {
thread_local std::uint64_t raysCast = 0;
}  // namespace

void prepareTracing(Scene& scene) {
    scene.grid.clear();
    scene.bvh.clear();
    const Subgraph* root = scene.findSubgraph("root");
    if (!root) return;
    if (scene.traceAccel == TraceAccel::grid)
        scene.grid.buildFrom(*root);
    else
        scene.bvh.build(*root);
}

SceneHit nearestSceneHit(const Scene& scene, const Point3& origin, const Vector3& direction) {
    ++raysCast;
    if (scene.traceAccel == TraceAccel::grid) return scene.grid.intersect(origin, direction);
    return scene.bvh.intersect(origin, direction);
}

bool sceneBlocked(const Scene& scene, const Point3& origin, const Vector3& direction, double maxT) {
    ++raysCast;
    if (scene.traceAccel == TraceAccel::grid) {
        const SceneHit hit = scene.grid.intersect(origin, direction);
        return hit.isHit() && hit.t < maxT;
    }
    return scene.bvh.occluded(origin, direction, maxT);
}

std::uint64_t raysCastOnThisThread() { return raysCast; }
