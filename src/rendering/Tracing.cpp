/*
 * Builds the one hit structure a traced scene was asked for and sends every ray query to it. The
 * public constructors only choose the camera and delegate to the private one, which builds from
 * the flattened root. Both queries branch on the same accel value, so they never read the
 * structure left unbuilt.
 */
#include "rendering/Tracing.h"

#include "scene/Scene.h"

namespace {
// One counter per thread, so counting needs no lock; a total over several threads has to be summed
// by the caller.
thread_local std::uint64_t raysCast = 0;
}  // namespace

namespace {

Camera sizedCamera(const Camera& camera, int width, int height) {
    Camera sized = camera;
    sized.setWidthHeight(width, height);
    return sized;
}

}  // namespace

TracedScene::TracedScene(const Scene& scene, int width, int height, TraceAccel accel)
    : TracedScene(scene, sizedCamera(scene.getCamera(), width, height), accel) {}

TracedScene::TracedScene(const Scene& scene, TraceAccel accel)
    : TracedScene(scene, scene.getCamera(), accel) {}

TracedScene::TracedScene(const Scene& scene, const Camera& camera, TraceAccel accel)
    : scene(scene), camera(camera), accel(accel) {
    const Subgraph* root = scene.findSubgraph("root");
    // Without a root neither structure is built.
    if (!root) return;
    if (accel == TraceAccel::grid)
        grid.buildFrom(*root);
    else
        bvh.build(*root);
}

SceneHit nearestSceneHit(const TracedScene& traced, const Point3& origin, const Vector3& direction) {
    ++raysCast;
    if (traced.accel == TraceAccel::grid) return traced.grid.intersect(origin, direction);
    return traced.bvh.intersect(origin, direction);
}

bool sceneBlocked(const TracedScene& traced, const Point3& origin, const Vector3& direction, double maxT) {
    ++raysCast;
    if (traced.accel == TraceAccel::grid) {
        // The grid path finds the nearest hit first and then compares it with maxT; the hierarchy
        // is given maxT itself.
        const SceneHit hit = traced.grid.intersect(origin, direction);
        return hit.isHit() && hit.t < maxT;
    }
    return traced.bvh.occluded(origin, direction, maxT);
}

std::uint64_t raysCastOnThisThread() { return raysCast; }
