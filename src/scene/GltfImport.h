#pragma once

#include <cstddef>
#include <string>

#include "scene/GltfReader.h"

class Scene;
class Subgraph;
struct SceneObject;

// Turns what a glTF file holds into the lab's scene. Every renderer draws the
// objects through the lab's own material, mapped from metallic-roughness:
//   diffuse = base colour x (1 - metallic), the base colour picture as texture;
//   ambient = 0.05 x diffuse (glTF has no ambient light; the tracers add it as it is);
//   specular = 0.04 mixed towards the base colour by metallic;
//   shine = 2 / a^2 - 2 (a = roughness^2), kept within 1 .. 128;
//   reflect = base colour x metallic x (1 - roughness)^2 (polished metal mirrors), and for
//   metals the roughness (the physical tracer's microfacet width);
//   emit = emissive factor x strength; blend: transparent = 1 - alpha (index 1);
//   mask: a placement whose factor alpha is under the cut-off is left out.
// Lights are radiometric (1 cd = 1 W/sr, 1 lux = 1 W/m^2): the lab's lamp colour C gives
// irradiance pi C, so colour = glTF colour x intensity / pi, falling off with the square of distance.
class GltfSceneBuilder {
public:
    // Appends one node per placed primitive to target; meshes and pictures move into
    // the scene, shared by every placement. The number of nodes added.
    static std::size_t addObjects(Scene& scene, GltfContent& content, Subgraph& target);
    // The lab's material for a glTF one (null: the glTF default material).
    static SceneObject objectMaterial(const GltfMaterial* material);
    // A whole scene from the file: objects in "root", lights, and the camera named
    // cameraName (empty: the first; none in the file: one framing the objects).
    static bool load(Scene& scene, const std::string& path, const std::string& cameraName);
};
