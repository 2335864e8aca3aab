#pragma once

// The renderers: the GL scanline picture, the ray tracer, the path tracer and
// the physically based path tracer.
enum class RenderType { scanline, ray, path, physical };
