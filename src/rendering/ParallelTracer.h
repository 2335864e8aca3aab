#pragma once

#include <cstdint>
#include <functional>

class Scene;

// Multi-threaded drivers of the scene's ray and path tracers for batch use.
// Rows are handed out one at a time to the worker threads, so the work stays
// balanced however the cost varies across the image. The scene is only read.
struct ParallelRenderSettings {
    int threads = 1;
    // Path tracer: samples at the primary hit and the seed from which every
    // pixel's own random stream is derived.
    int samples = 128;
    std::uint64_t seed = 1;
    // Only rows [rowBegin, rowEnd) of the full image (row 0 at the bottom, as
    // the tracers count), written to a buffer of just those rows. Pixels keep
    // their full-image rays and random streams, so a band has the very bytes
    // of the same rows of a whole render. rowEnd 0: up to the top.
    int rowBegin = 0;
    int rowEnd = 0;
    // Called on the calling thread about ten times a second and once at the
    // end with the fraction of rows done.
    std::function<void(double)> progress;
};

// The same bytes as Scene::rayTrace, for any number of threads.
void parallelRayTrace(Scene& scene, int width, int height, unsigned char* buffer,
                      const ParallelRenderSettings& settings);

// Each pixel draws from its own stream derived from (seed, pixel index), so
// the image depends on the seed and not on the number of threads.
void parallelPathTrace(Scene& scene, int width, int height, unsigned char* buffer,
                       const ParallelRenderSettings& settings);

// The seed of pixel (x, y)'s random stream.
std::uint64_t pixelStreamSeed(std::uint64_t seed, int x, int y, int width);
