#pragma once

#include <cstdint>

#include "rendering/RenderDefaults.h"
#include "rendering/RenderType.h"
#include "rendering/TraceAccel.h"

// What to render: a band of rows [rowBegin, rowEnd) of a width x height image
// (row 0 at the bottom), so a caller may split an image into bands and render
// each on its own. The whole image by default. The driver traces rays and
// paths; the scanline renderer draws with GL on the caller's thread instead.
struct RenderJob {
    RenderType type = RenderType::ray;
    int width = 0;
    int height = 0;
    int rowBegin = 0;
    int rowEnd = -1;  // -1: up to the top row
    int threads = 0;  // 0: one per core
    // Sampled types (the path tracer): samples per pixel, for the path tracer
    // those at the primary hit. The seed from which every pixel's own random
    // stream is derived (also the ray tracer's jitter with aa above 1).
    int samples = defaultPathSamples;
    std::uint64_t seed = defaultRenderSeed;
    // Physical path tracer: scattering events after the camera's hit, at most.
    int maxDepth = defaultMaxDepth;
    // When set, also receives each pixel's linear colour, laid out like the
    // bytes: the ray tracer's before clamping (with aa, the mean of the clamped
    // rays), the sampled types' sample average before their encoding.
    float* linear = nullptr;
    // Sampled types: render the whole band in passes of growing sample counts
    // (see PassSchedule), publishing the running average after each; the last
    // picture is the same bytes as one pass.
    bool progressive = false;
    // Progressive: end after the pass where the next one would end later than
    // this many seconds from the start (0: no limit). The first pass always runs.
    double timeLimit = 0;
    // Ray tracer: aa x aa stratified jittered rays per pixel, box filtered; 1 is one central ray.
    int aa = 1;
    TraceAccel accel = TraceAccel::bvh;  // what the tracers find hits with

    int firstRow() const { return rowBegin; }
    int endRow() const { return rowEnd < 0 ? height : rowEnd; }
    int rows() const { return endRow() - firstRow(); }
};
