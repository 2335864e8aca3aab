/*
 * Runs a whole trace before returning, and tells whether a scene has emitting surfaces. render()
 * sets the scene's camera to the picture's size and hands the job to renderRows(). progress hears
 * 0 before a valid request and 1 at the end in either case, and a scanline request traces nothing.
 */
#include "rendering/Render.h"

#include "rendering/RenderDriver.h"
#include "scene/Scene.h"

namespace {

void trace(Scene& scene, RenderType type, int width, int height, unsigned char* buffer) {
    RenderJob job;
    job.type = type;
    job.width = width;
    job.height = height;
    // The renderers of the Rendering mode leave the camera at the picture's size.
    scene.setImageSize(width, height);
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

bool sceneEmitsLight(const Scene& scene) {
    const Subgraph* root = scene.findSubgraph("root");
    // A scene without a "root" subgraph skips the loop and counts as emitting nothing. One object
    // with a positive average is enough.
    for (std::size_t i = 0; root && i < root->size(); ++i) {
        const SceneObject* object = root->node(i)->object.get();
        if (object && object->emit.average() > 0) return true;
    }
    return false;
}

std::string darkPathTraceWarning(const Scene& scene) {
    if (!scene.isLoaded() || sceneEmitsLight(scene)) return "";
    return "Warning: nothing in this scene emits light, so the path trace is black (it leaves lamps out). "
           "Give a surface an emit colour, e.g. emit 1 1 1 in its object block.";
}
