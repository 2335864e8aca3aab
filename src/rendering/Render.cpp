#include "rendering/Render.h"

#include "rendering/RenderDriver.h"
#include "scene/Scene.h"

namespace {

void trace(Scene& scene, RenderType type, int width, int height, unsigned char* buffer) {
    RenderJob job;
    job.type = type;
    job.width = width;
    job.height = height;
    renderRows(scene, job, buffer);
}

}  // namespace

void render(Scene& scene, RenderType type, int width, int height, unsigned char* buffer,
            const std::function<void(double)>& progress) {
    if (scene.isLoaded() && width > 0 && height > 0 && buffer) {
        if (progress) progress(0);
        if (type != RenderType::scanline) trace(scene, type, width, height, buffer);
    }
    if (progress) progress(1);
}
