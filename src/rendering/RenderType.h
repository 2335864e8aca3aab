#pragma once

// The three renderers: the GL scanline picture, the ray tracer and the path tracer.
enum class RenderType { scanline, ray, path };
