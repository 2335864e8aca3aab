#pragma once

#include <cstdint>

#include "camera/Camera.h"
#include "math/Matrix4.h"
#include "math/Point3.h"
#include "math/Vector3.h"
#include "rendering/TracingConstants.h"
#include "rendering/Bvh.h"
#include "rendering/Grid.h"
#include "rendering/Sampling.h"
#include "rendering/TraceAccel.h"
#include "scene/Color3.h"
#include "scene/SceneHit.h"

class Scene;

// The pieces of the ray and path tracers that work on one pixel. They read a
// traced scene and change nothing, so the render driver calls them from several
// threads at once.

// A scene made ready for tracing: the scene itself, only read, the camera
// of the picture, and the structure that finds its hits, built over the
// flattened root on construction (the one accel names; the other stays
// empty). The scene must not change while this lives.
class TracedScene {
public:
    // The scene's camera as it is.
    explicit TracedScene(const Scene& scene, TraceAccel accel = TraceAccel::bvh);
    // The scene's camera for a picture of width x height; the scene's own stays as it is.
    TracedScene(const Scene& scene, int width, int height, TraceAccel accel = TraceAccel::bvh);
    TracedScene(const TracedScene&) = delete;
    TracedScene& operator=(const TracedScene&) = delete;

    const Scene& scene;
    const Camera camera;
    const TraceAccel accel;
    Grid grid;
    Bvh bvh;

private:
    TracedScene(const Scene& scene, const Camera& camera, TraceAccel accel);
};

// The nearest hit beyond 1e-5 along the ray, through the prepared structure.
SceneHit nearestSceneHit(const TracedScene& traced, const Point3& origin, const Vector3& direction);
// Whether the nearest hit beyond 1e-5 lies before maxT: a shadow ray's test,
// answered by the first blocker found.
bool sceneBlocked(const TracedScene& traced, const Point3& origin, const Vector3& direction, double maxT);
// The two queries above made on this thread so far: every ray the tracers cast.
std::uint64_t raysCastOnThisThread();

// Primary rays through the pixels of the camera's image, from the eye.
class PrimaryRays {
public:
    explicit PrimaryRays(const Camera& camera);
    // Through the scene's camera as it is.
    explicit PrimaryRays(const Scene& scene);
    Point3 origin() const { return eye; }
    // Unit direction through pixel (x, y), row 0 at the bottom.
    Vector3 direction(int x, int y) const;
    // Through the point (x, y) of the film in pixel units: pixel centres at whole numbers.
    Vector3 direction(double x, double y) const;

private:
    Matrix4 filmToWorld;
    Point3 eye;
    double width, height;
};

// Clamped to 0 .. 1 (NaN gives 0) and truncated, so only exactly 1 gives 255.
unsigned char colorByte(float component);
// The path tracer's output: gamma 1/2.2 first, then as colorByte.
unsigned char gammaByte(float component);

// The ray tracer's shading of the ray origin + t * direction; depth 0 is the primary ray.
Color3 shadeRay(const TracedScene& traced, const Point3& origin, const Vector3& direction, int depth);

// The path tracer's estimate along one ray, drawing from random. The primary
// hit (depth 0) is sampled primarySamples times, deeper hits once.
Color3 samplePath(const TracedScene& traced, const Point3& origin, const Vector3& direction, int depth,
                  Random15& random, int primarySamples = defaultPathSamples);
// Samples [first, last) of the primary hit of the ray (origin, direction),
// added to sum in order and drawing from random: a pixel's primary samples
// taken in several calls draw and add exactly as one samplePath call does,
// whose colour is the whole sum times 1 / primarySamples.
void addPrimarySamples(const TracedScene& traced, const Point3& origin, const Vector3& direction,
                       Random15& random, int first, int last, Color3& sum);
