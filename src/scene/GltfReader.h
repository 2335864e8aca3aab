#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "image/ImageIO.h"
#include "math/Matrix4.h"
#include "scene/Color3.h"
#include "shapes/MeshData.h"

// What the lab takes from a glTF 2.0 file (.gltf with external or embedded
// buffers, or .glb), checked and flattened: the node hierarchy is applied, so
// every placement carries its world matrix. Nothing here knows the Scene: the
// importer turns this into objects, lights and a camera.

struct GltfMaterial {
    std::string name;
    Color3 baseColor{1, 1, 1};
    double baseAlpha = 1.0;
    int baseColorImage = -1;  // index into GltfContent::images, sRGB bytes
    double metallic = 1.0;
    double roughness = 1.0;
    int metallicRoughnessImage = -1;  // linear: roughness in green, metallic in blue
    Color3 emissive;                  // the factor times KHR_materials_emissive_strength
    int emissiveImage = -1;
    enum class Alpha { Opaque, Mask, Blend } alphaMode = Alpha::Opaque;
    double alphaCutoff = 0.5;
};

// One primitive of mode triangles as its own mesh; a glTF mesh is a list of them.
struct GltfPrimitive {
    MeshData mesh;
    int material = -1;  // -1: the glTF default material
};

struct GltfInstance {
    int primitive = 0;
    Matrix4 world;
};

struct GltfCamera {
    std::string name;
    Matrix4 world;      // looks down -z, up +y
    double yfov = 0.8;  // radians
    double znear = 0.1;
    double zfar = 0.0;  // 0: infinite
};

struct GltfLight {
    enum class Kind { Point, Spot, Directional } kind = Kind::Point;
    std::string name;
    Color3 color{1, 1, 1};
    double intensity = 1.0;  // candela (point, spot) or lux (directional)
    double range = 0.0;      // 0: unbounded
    double innerCone = 0.0;  // radians
    double outerCone = 0.7853981633974483;
    Matrix4 world;  // the light shines down -z
};

struct GltfContent {
    std::vector<GltfPrimitive> primitives;
    std::vector<GltfMaterial> materials;
    std::vector<RgbImage> images;
    std::vector<GltfInstance> instances;
    std::vector<GltfCamera> cameras;
    std::vector<GltfLight> lights;
    // Things read but drawn only approximately or not at all, one sentence each.
    std::vector<std::string> notes;
    // The external files the glTF file named and that were read, resolved.
    std::vector<std::string> filesRead;
};

// Limits on what one file may make the reader build, checked before building it.
struct GltfLimits {
    std::size_t maxFileBytes = std::size_t{1} << 30;    // the file and all its buffers together
    std::size_t maxVertices = MeshData::maxVertices;    // over every primitive
    std::size_t maxTriangles = MeshData::maxTriangles;  // over every primitive
    std::size_t maxInstances = 1000000;
    long long maxImagePixels = kMaxImagePixels;  // over every picture
};

// Reads the file (".gltf" or ".glb", by the name's ending, case-insensitive).
// External buffers and pictures are read only from regular files inside the
// file's own folder (links followed); nothing is fetched from a network. False
// with a short reason in error ("buffer 0: ...").
bool readGltfFile(const std::string& path, GltfContent& content, std::string& error,
                  const GltfLimits& limits = GltfLimits());

// The same from bytes already read; external files are looked up in folder.
bool readGltfBytes(const std::string& bytes, bool binary, const std::string& folder, GltfContent& content,
                   std::string& error, const GltfLimits& limits = GltfLimits());

// True when the name ends in ".gltf" or ".glb" (any case).
bool hasGltfFileEnding(const std::string& path);
