/*
 * Keeps the scene's state consistent as it is reset, queried and swapped. The scene owns its
 * shapes, textures and meshes through unique pointers, while its lookup tables hold plain
 * addresses of them, so owners and tables must be cleared or exchanged together. Shared shapes are
 * built on demand and outlive a reset.
 */
#include "scene/Scene.h"

Scene::Scene() : subgraphs(std::make_unique<SubgraphTable>()), sharedShapes(shapeCatalogue().size()) {
    reset();
}

const Shape* Scene::sharedShape(const ShapeKind& kind) {
    // The index is the entry's offset in the catalogue, so kind must refer to the catalogue's own
    // element; a copy would give a meaningless index.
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
    environment = EnvironmentMap();
    lens = CameraLens();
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
    meshByFile.clear();
    textureByFile.clear();
    filesRead_.clear();
    // Keyed by address: a stale entry could give a later image or mesh at the same address the
    // wrong file name.
    sourceFiles.clear();
    meshes.clear();
    gltfNotes.clear();
    gltfCameraNames.clear();
    loaded = false;
}

std::string Scene::sourceFile(const void* item) const {
    const auto found = sourceFiles.find(item);
    return found == sourceFiles.end() ? std::string() : found->second;
}

const ShapeKind* Scene::kindOf(const Shape* shape) const {
    for (std::size_t i = 0; i < sharedShapes.size(); ++i)
        if (shape && sharedShapes[i].get() == shape) return &shapeCatalogue()[i];
    return nullptr;
}

Subgraph* Scene::findSubgraph(const std::string& name) const { return subgraphs->find(name); }

double Scene::focalDistance() const {
    if (lens.focalDistance > 0) return lens.focalDistance;
    if (lens.hasFocusPoint) {
        // Depth along the view, not straight distance: eye (0,0,1), look (0,0,-1) and focus
        // (3,0,-4) give 5. A point beside or behind the eye falls through to 1.
        const double along = (lens.focusPoint - camera.getEye()).dot(camera.getLookVector());
        if (along > 0) return along;
    }
    return 1;
}

void Scene::swap(Scene& other) noexcept {
    using std::swap;
    swap(loaded, other.loaded);
    swap(errorMessage, other.errorMessage);
    swap(errorDetail, other.errorDetail);
    swap(errorLine, other.errorLine);
    swap(errorColumn, other.errorColumn);
    swap(camera, other.camera);
    swap(background, other.background);
    swap(environment, other.environment);
    swap(lens, other.lens);
    swap(globalAmbient, other.globalAmbient);
    swap(lights, other.lights);
    swap(subgraphs, other.subgraphs);
    swap(sharedShapes, other.sharedShapes);
    // Swapping the vectors moves ownership, not the pointees, so the addresses in the maps swapped
    // below stay valid.
    swap(textures, other.textures);
    swap(meshes, other.meshes);
    swap(meshByFile, other.meshByFile);
    swap(gltfNotes, other.gltfNotes);
    swap(gltfCameraNames, other.gltfCameraNames);
    swap(sourceFiles, other.sourceFiles);
}
