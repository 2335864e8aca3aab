#pragma once

// The three renderers: the GL scanline picture, the ray tracer and the path tracer.
enum class RenderType { scanline, ray, path };

// The types that sample paths from a seed, and so take a seed and a sample count.
inline bool samplesPaths(RenderType type) { return type == RenderType::path; }
