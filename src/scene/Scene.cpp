#include "scene/Scene.h"

#include <FL/gl.h>

Scene::Scene() : subgraphs(std::make_unique<SubgraphTable>()), sharedShapes(shapeCatalogue().size()) {
    reset();
}

const Shape* Scene::sharedShape(const ShapeKind& kind) {
    std::unique_ptr<Shape>& shape = sharedShapes[&kind - shapeCatalogue().data()];
    if (!shape) shape = kind.make(kind.inScene.first, kind.inScene.second);
    return shape.get();
}

bool Scene::hasCow() const {
    const ShapeKind* cow = shapeForKeyword("cow");
    return cow && sharedShapes[cow - shapeCatalogue().data()] != nullptr;
}

Scene::~Scene() = default;

void Scene::reset() {
    background = Color3();
    globalAmbient = Color3();
    camera.setEye(Point3(0, 0, 1));
    camera.setLook(Vector3(0, 0, -1));
    camera.setUp(Vector3(0, 1, 0));
    camera.setZoom(60);
    camera.setNearFar(0.1, 10);
    camera.setCenterOfProjection(Point3(0, 0, 0));
    camera.setSkew(0);
    camera.setAspectRatio(1);
    lights.clear();
    textures.clear();
    subgraphs = std::make_unique<SubgraphTable>();
    loaded = false;
}

Subgraph* Scene::findSubgraph(const std::string& name) const { return subgraphs->find(name); }

void Scene::draw() const {
    if (!loaded) return;
    // Only lights 0 to 6 are switched off first; a light beyond the list that
    // an earlier scene left on stays as the caller's attributes have it.
    for (int i = 0; i < 7; ++i) glDisable(GL_LIGHT0 + i);
    const GLfloat ambient[4] = {globalAmbient.r, globalAmbient.g, globalAmbient.b, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    GLint maxLights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    for (std::size_t i = 0; i < lights.size() && static_cast<GLint>(i) < maxLights; ++i) {
        lights[i].setupGLLight(GL_LIGHT0 + static_cast<int>(i));
    }
    if (const Subgraph* root = findSubgraph("root")) root->draw();
}
