#pragma once

// The renderers: the GL scanline picture, the ray tracer, the path tracer and
// the physically based path tracer.
enum class RenderType { scanline, ray, path, physical };

// The types that sample paths from a seed, and so take a seed and a sample count.
inline bool samplesPaths(RenderType type) { return type == RenderType::path || type == RenderType::physical; }
