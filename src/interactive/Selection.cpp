/*
 * Casts a ray from the camera through a pixel into the scene's root subgraph, marks the object it
 * hits by painting it red, and moves that object's node on request.
 */
#include "interactive/Selection.h"

#include "scene/Scene.h"

namespace {

const Color3 kPickedRed(1.0f, 0.0f, 0.0f);

}  // namespace

bool Selection::pickObject(Scene& scene, int px, int py) {
    if (!scene.isLoaded()) return false;
    // The old pick gets its colours back before the new ray is cast; otherwise picking the same
    // object twice would save red as its own colour.
    if (selectedNode) {
        if (SceneObject* object = selectedNode->object.get()) {
            object->ambient = Color3(savedColors[0], savedColors[1], savedColors[2]);
            object->diffuse = Color3(savedColors[3], savedColors[4], savedColors[5]);
            object->specular = Color3(savedColors[6], savedColors[7], savedColors[8]);
        }
        selectedNode = nullptr;
    }
    const Subgraph* root = scene.findSubgraph("root");
    if (!root) return false;

    const Camera& camera = scene.getCamera();
    // The corner pixels land exactly on the film's edges, hence width - 1 and height - 1.
    const double fx = 2.0 * px / (camera.getWidth() - 1) - 1.0;
    // With a height of 401, py = 0 gives -1, 200 gives 0 and 400 gives 1.
    const double fy = 2.0 * py / (camera.getHeight() - 1) - 1.0;
    const Point3 onFilm = camera.getFilmToWorld() * Point3(fx, fy, -1.0);
    const Point3 eye = camera.getEye();
    Vector3 direction = onFilm - eye;
    direction.normalize();

    const SceneHit hit = root->intersect(eye, direction);
    if (!hit.isHit() || !hit.node->object) return false;

    selectedNode = hit.node;
    SceneObject& object = *selectedNode->object;
    // Copied before the red is written, since savedColors is the only record of them.
    const Color3 own[3] = {object.ambient, object.diffuse, object.specular};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c) savedColors[3 * i + c] = own[i][c];
    object.ambient = object.diffuse = object.specular = kPickedRed;
    return true;
}

void Selection::transformSelected(const Matrix4& D) {
    if (!selectedNode) return;
    selectedNode->transform.applyInParent(D);
}
