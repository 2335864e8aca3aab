#pragma once

#include <cstdint>

#include "math/Matrix4.h"
#include "math/Point3.h"
#include "math/Vector3.h"
#include "rendering/Random15.h"
#include "scene/Color3.h"
#include "scene/SceneHit.h"

class Scene;

// The pieces of the ray and path tracers that work on one pixel. They read the
// scene (prepared by prepareTracing) and change nothing, so the render driver
// calls them from several threads at once.

// Builds the structure scene.traceAccel names over the flattened root (and
// empties the other). Every render calls it once before tracing any pixel.
void prepareTracing(Scene& scene);

// The nearest hit beyond 1e-5 along the ray, through the prepared structure.
SceneHit nearestSceneHit(const Scene& scene, const Point3& origin, const Vector3& direction);
// Whether the nearest hit beyond 1e-5 lies before maxT: a shadow ray's test,
// answered by the first blocker found.
bool sceneBlocked(const Scene& scene, const Point3& origin, const Vector3& direction, double maxT);
// The two queries above made on this thread so far: every ray the tracers cast.
std::uint64_t raysCastOnThisThread();

// Primary rays through the pixels of the camera's image, from the eye.
class PrimaryRays {
public:
    explicit PrimaryRays(const Scene& scene);
    Point3 origin() const { return eye; }
    // Unit direction through pixel (x, y), row 0 at the bottom.
    Vector3 direction(int x, int y) const;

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
Color3 shadeRay(const Scene& scene, const Point3& origin, const Vector3& direction, int depth);

// The path tracer's estimate along one ray, drawing from random. The primary
// hit (depth 0) is sampled primarySamples times, deeper hits once.
Color3 samplePath(const Scene& scene, const Point3& origin, const Vector3& direction, int depth,
                  Random15& random, int primarySamples = 128);
