#pragma once

#include <functional>

class Scene;

// The scanline picture: the scene drawn with GL into the current context (off
// screen when it can), read back as width * height RGB triples, bottom row
// first. The scene's camera is set to the image size. progress, when given,
// hears 0 and then 1, also 1 alone when there is nothing to render (no scene
// loaded, an empty size or no buffer).
void renderScanline(Scene& scene, int width, int height, unsigned char* buffer,
                    const std::function<void(double)>& progress = {});
