#pragma once

// The renderers: the GL scanline picture, the ray tracer, the path tracer and
// the physically based path tracer.
// A new type is added here (enum, count, label) and to the renderers.
enum class RenderType { scanline, ray, path, physical };
constexpr int renderTypeCount = 4;

// The Rendering mode's Render Type choice, in RenderType order.
inline constexpr const char* renderTypeLabels[renderTypeCount] = {"Scanline", "Ray trace", "Path trace",
                                                                  "Physical path trace"};

// The types that sample paths from a seed, and so take a seed and a sample count.
inline bool samplesPaths(RenderType type) { return type == RenderType::path || type == RenderType::physical; }
