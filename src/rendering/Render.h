#pragma once

#include <functional>
#include <string>

#include "rendering/RenderType.h"

class Scene;

// The tracers, each to the end before returning (on every core; the path
// tracer with seed 1). The buffer holds width * height RGB triples, bottom row
// first. The scene's camera is set to the image size. progress, when given,
// hears the fraction done, 1 last, also when there is nothing to render (no
// scene loaded, an empty size or no buffer). The scanline picture needs GL:
// the drawing floor's renderScanline makes it, and here it leaves the buffer
// as it is.
void render(Scene& scene, RenderType type, int width, int height, unsigned char* buffer,
            const std::function<void(double)>& progress = {});

// Whether any object of the scene emits (a positive average emit colour): the
// path tracer's only light, as it leaves lamps out. Without one its picture is black.
bool sceneEmitsLight(const Scene& scene);
// What to say before a path trace of a scene that emits nothing; empty when it emits.
std::string darkPathTraceWarning(const Scene& scene);
