#pragma once

// Every render setting's default and limit, in one place: the window, lab-render
// and the drivers' checks all read them from here.

// Samples the path tracer draws at each primary hit unless told otherwise.
constexpr int defaultPathSamples = 128;
// The most samples per pixel a render takes (window and command line alike).
constexpr int maxPathSamples = 1 << 20;
// Physical path tracer: scattering events after the camera's hit, at most.
constexpr int defaultMaxDepth = 16;
constexpr int maxMaxDepth = 1000;
// The most rays per pixel side the ray tracer's anti-aliasing takes.
constexpr int kMaxAntiAliasing = 16;
// lab-render's picture side when --size is not given.
constexpr int defaultImageSide = 256;
// The most tracing threads lab-render starts.
constexpr int maxRenderThreads = 1024;
// The seed every pixel's stream is derived from unless told otherwise.
constexpr unsigned long long defaultRenderSeed = 1;
