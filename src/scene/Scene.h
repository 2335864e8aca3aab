#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "image/HdrReader.h"
#include "image/ImageIO.h"
#include "camera/Camera.h"
#include "math/Matrix4.h"
#include "math/Point3.h"
#include "math/Vector3.h"
#include "scene/Color3.h"
#include "scene/Light.h"
#include "scene/SceneGraph.h"
#include "scene/SceneHit.h"
#include "scene/SceneObject.h"
#include "shapes/MeshShape.h"
#include "shapes/ShapeCatalogue.h"

class SceneParser;
class GltfSceneBuilder;

// The thin lens of the physical tracer: its radius in world units (0: a
// pinhole) and the distance of the plane in focus along the view direction.
struct CameraLens {
    double aperture = 0;
    double focalDistance = 0;  // 0: to the camera's focus point when one was given, else 1
    bool hasFocusPoint = false;
    Point3 focusPoint;
};

// The background's picture for the physical tracer: an equirectangular HDR
// map, its radiance scale and its turn about +y in degrees.
struct EnvironmentMap {
    std::shared_ptr<const HdrImage> picture;  // null: the uniform background colour
    std::string file;                         // as the scene names it
    double strength = 1;
    double rotation = 0;
};

// A scene read from a scene file: camera, background, lights and, once loaded,
// the subgraph "root" flattened into one list of objects with world matrices.
class Scene {
public:
    // A file whose root, or any subgraph, would flatten to more objects than
    // this, or that declares more trans blocks, is refused before it exhausts memory.
    static constexpr std::size_t maxObjects = 1000000;
    // The largest image side a render accepts, in the Rendering mode and in lab-render
    // alike. A render holds its RGB bytes (192 MiB at 8192 x 8192) plus, in lab-render,
    // a frame buffer or the encoder's copy, and the mode keeps one image per render type.
    static constexpr int maxImageSide = 8192;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Resets, then parses the file. False with getErrorMessage() telling why
    // when the file has an error or declares no subgraph "root". A ".gltf" or
    // ".glb" file is imported whole: its objects, lights and camera.
    bool load(const std::string& fileName);
    // Exchanges everything the two scenes hold but the glTF camera asked for,
    // so a file can be read into a scene of its own and take another's place
    // only once it has loaded.
    void swap(Scene& other) noexcept;
    // The glTF camera a later load of a glTF file looks through (empty: its first).
    void setGltfCameraName(const std::string& name) { gltfCameraName = name; }
    // What the last glTF load read only approximately, one sentence each.
    const std::vector<std::string>& getGltfNotes() const { return gltfNotes; }
    // The cameras of the glTF file last loaded as the scene, in the file's order.
    const std::vector<std::string>& getGltfCameraNames() const { return gltfCameraNames; }
    // Back to an empty, unloaded scene. Keeps the error message, the shared
    // shapes, the cow and the render fields.
    void reset();

    bool isLoaded() const { return loaded; }
    std::string getErrorMessage() const { return errorMessage; }
    // Why the message's file was refused, as a sentence (a texture's reader's
    // reason); empty when the message says it all.
    std::string getErrorDetail() const { return errorDetail; }
    // Where the parser stopped: line and column of the token it quotes, from 1; 0 when
    // the message belongs to no token (a missing root).
    int getErrorLine() const { return errorLine; }
    int getErrorColumn() const { return errorColumn; }
    Camera& getCamera() { return camera; }
    const Camera& getCamera() const { return camera; }
    Color3 getBackground() const { return background; }
    const EnvironmentMap& getEnvironment() const { return environment; }
    const CameraLens& getLens() const { return lens; }
    // The distance of the plane in focus: as given, else the focus point's along the view, else 1.
    double focalDistance() const;
    Color3 getGlobalAmbient() const { return globalAmbient; }
    const std::vector<Light>& getLights() const { return lights; }
    // Texture images loaded since the last reset, in load order: one per file,
    // however many objects name it.
    std::size_t textureCount() const { return textures.size(); }
    // Every file the scene named and the parser read (meshes, textures), once
    // each, resolved (links followed), in the order first read.
    const std::vector<std::string>& filesRead() const { return filesRead_; }
    // When set (a folder), every file the scene names must resolve inside it;
    // one outside is refused as an error. Kept across loads.
    void confineTo(const std::string& folder) { confinement = folder; }
    bool hasCow() const;
    // The instance every object of that kind shares, built at its first use and then kept for
    // good (across loads).
    const Shape* sharedShape(const ShapeKind& kind);
    // Mesh files read since the last reset: one shape per file, however many objects place it.
    std::size_t meshCount() const { return meshes.size(); }
    // The file a texture image or a mesh shape was read from, as the scene names it; empty for
    // anything the scene did not read from a file.
    std::string fileOf(const RgbImage* texture) const { return sourceFile(texture); }
    std::string fileOf(const Shape* mesh) const { return sourceFile(mesh); }
    // The catalogue entry whose shared instance this shape is; null for a mesh.
    const ShapeKind* kindOf(const Shape* shape) const;
    void setImageSize(int width, int height) { camera.setWidthHeight(width, height); }

    Subgraph* findSubgraph(const std::string& name) const;

private:
    friend class SceneParser;
    friend class GltfSceneBuilder;

    std::string sourceFile(const void* item) const;

    bool loaded = false;
    std::string errorMessage;
    std::string errorDetail;
    int errorLine = 0;
    int errorColumn = 0;
    Camera camera;
    Color3 background;
    EnvironmentMap environment;
    CameraLens lens;
    Color3 globalAmbient;
    std::vector<Light> lights;
    std::unique_ptr<SubgraphTable> subgraphs;
    // Indexed like shapeCatalogue(); null until first used.
    std::vector<std::unique_ptr<Shape>> sharedShapes;
    std::vector<std::unique_ptr<RgbImage>> textures;
    std::vector<std::unique_ptr<MeshShape>> meshes;
    // Both keyed by the resolved file, so two spellings of one file read it once.
    std::unordered_map<std::string, const MeshShape*> meshByFile;
    std::unordered_map<std::string, const RgbImage*> textureByFile;
    std::vector<std::string> filesRead_;
    std::string confinement;
    std::string gltfCameraName;
    std::vector<std::string> gltfNotes;
    std::vector<std::string> gltfCameraNames;
    // The file each texture image and mesh shape came from (as first named), by its address.
    std::unordered_map<const void*, std::string> sourceFiles;
};
