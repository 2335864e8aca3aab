/*
 * Runs one render to its end on the calling thread's call, choosing the renderer by type and
 * reporting through renderProgress.
 */
#include "rendering/RenderDriver.h"
#include "scene/Scene.h"

void Scene::render(int type, int width, int height, unsigned char* buffer) {
    if (!isLoaded() || width <= 0 || height <= 0 || !buffer) {
        // The panel's timer repeats until progress reaches 1, so a refused render must report
        // completion as well.
        renderProgress = 1;
        return;
    }
    renderProgress = 0;
    switch (type) {
        case 0:
            renderScanline(width, height, buffer);
            break;
        case 1:
            rayTrace(width, height, buffer);
            break;
        case 2:
            pathTrace(width, height, buffer);
            break;
        // An unknown type leaves the buffer untouched yet still finishes.
        default:
            break;
    }
    renderProgress = 1;
}

void Scene::rayTrace(int width, int height, unsigned char* buffer) {
    RenderJob job;
    job.type = TraceType::ray;
    job.width = width;
    job.height = height;
    renderRows(*this, job, buffer);
}

void Scene::pathTrace(int width, int height, unsigned char* buffer) {
    RenderJob job;
    job.type = TraceType::path;
    job.width = width;
    job.height = height;
    renderRows(*this, job, buffer);
}
