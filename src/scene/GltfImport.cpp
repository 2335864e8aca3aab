#include "scene/GltfImport.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "math/Constants.h"
#include "scene/Scene.h"
#include "scene/SceneGraph.h"
#include "scene/SceneParser.h"
#include "shapes/MeshShape.h"

namespace {

// The lab's lamps fall off as 1 / (c + l d + q d^2) but never above 1, which would
// flatten a glTF light's inverse square within one unit. With q = 10^4 (and the
// colour scaled to match) the square law holds beyond a hundredth of a unit.
constexpr double kSquareLawScale = 1e4;

// glTF has no ambient light; the lab's tracers add an object's ambient colour as it is.
constexpr double kAmbientShare = 0.05;

Color3 scaled(const Color3& c, double s) {
    return Color3(static_cast<float>(c.r * s), static_cast<float>(c.g * s), static_cast<float>(c.b * s));
}

Light lampOf(const GltfLight& g) {
    Light light;
    const Point3 at = g.world * Point3(0, 0, 0);
    Vector3 down = g.world * Vector3(0, 0, -1);
    if (down.lengthSquared() > 0) down = down.normalised();
    for (int i = 0; i < 3; ++i) light.position[i] = static_cast<float>(at[i]);
    light.position[3] = 1.0f;
    light.color = scaled(g.color, g.intensity / kPi);
    light.attenuation[0] = light.attenuation[1] = 0.0;
    light.attenuation[2] = 1.0;
    light.aperture = 180.0f;
    light.exponent = 0.0f;
    if (g.kind == GltfLight::Kind::Directional) {
        light.type = DIRECTIONAL_LIGHT;
        // Towards the light.
        for (int i = 0; i < 3; ++i) light.direction[i] = static_cast<float>(-down[i]);
        light.attenuation[2] = 0.0;
        light.attenuation[0] = 1.0;
        return light;
    }
    light.color = scaled(light.color, kSquareLawScale);
    light.attenuation[2] = kSquareLawScale;
    if (g.kind == GltfLight::Kind::Spot) {
        light.type = SPOT_LIGHT;
        for (int i = 0; i < 3; ++i) light.direction[i] = static_cast<float>(down[i]);
        light.aperture = static_cast<float>(g.outerCone * 180.0 / kPi);
        // The lab's beam is cos^e inside a hard cut-off: half strength midway between
        // the glTF cone's inner and outer angles stands in for its smooth edge.
        const double middle = 0.5 * (g.innerCone + g.outerCone);
        if (g.outerCone - g.innerCone > 1e-6 && std::cos(middle) < 1.0)
            light.exponent = static_cast<float>(std::log(0.5) / std::log(std::cos(middle)));
    } else {
        light.type = POINT_LIGHT;
    }
    return light;
}

BoundingBox worldBox(const Subgraph& graph) {
    BoundingBox box;
    for (std::size_t i = 0; i < graph.size(); ++i) box.extend(graph.node(i)->worldBounds());
    return box;
}

void frameObjects(Camera& camera, const BoundingBox& box) {
    Point3 centre(0, 0, 0);
    double radius = 1;
    if (box.min[0] <= box.max[0]) {
        centre = Point3(0.5 * (box.min[0] + box.max[0]), 0.5 * (box.min[1] + box.max[1]),
                        0.5 * (box.min[2] + box.max[2]));
        radius = std::max(1e-6, 0.5 * (box.max - box.min).length());
    }
    const double angle = 45.0;
    const double distance = 1.1 * radius / std::sin(angle * kPi / 360.0);
    camera.setEye(centre + Vector3(0, 0, distance));
    camera.setLook(Vector3(0, 0, -1));
    camera.setUp(Vector3(0, 1, 0));
    camera.setZoom(angle);
    camera.setNearFar(0.01 * radius, distance + 2 * radius);
}

void useCamera(Camera& camera, const GltfCamera& g) {
    camera.setEye(g.world * Point3(0, 0, 0));
    camera.setLook(g.world * Vector3(0, 0, -1));
    camera.setUp(g.world * Vector3(0, 1, 0));
    camera.setZoom(g.yfov * 180.0 / kPi);
    camera.setNearFar(g.znear, g.zfar > 0 ? g.zfar : std::max(100.0, 1e4 * g.znear));
}

}  // namespace

SceneObject GltfSceneBuilder::objectMaterial(const GltfMaterial* m) {
    const GltfMaterial fallback;
    if (!m) m = &fallback;
    SceneObject object;
    const auto metal = static_cast<float>(m->metallic);
    object.diffuse = scaled(m->baseColor, 1.0 - metal);
    // The ray tracer adds the ambient colour as it is: a glimmer keeps shadows from black.
    object.ambient = scaled(object.diffuse, kAmbientShare);
    for (int i = 0; i < 3; ++i) object.specular[i] = 0.04f + (m->baseColor[i] - 0.04f) * metal;
    const double a = std::max(1e-2, m->roughness * m->roughness);
    object.shine = std::clamp(2.0 / (a * a) - 2.0, 1.0, 128.0);
    object.reflect = scaled(m->baseColor, metal * (1 - m->roughness) * (1 - m->roughness));
    // The physical tracer widens the mirror by the same roughness (alpha = roughness^2 in both);
    // a blended surface keeps a sharp see-through lobe.
    if (metal > 0 && m->alphaMode != GltfMaterial::Alpha::Blend) object.roughness = m->roughness;
    object.emit = m->emissive;
    if (m->alphaMode == GltfMaterial::Alpha::Blend) {
        const auto t = static_cast<float>(std::clamp(1.0 - m->baseAlpha, 0.0, 1.0));
        object.transparent = Color3(t, t, t);
        object.ior = 1.0;
    }
    return object;
}

std::size_t GltfSceneBuilder::addObjects(Scene& scene, GltfContent& content, Subgraph& target) {
    // Pictures and meshes move into the scene once, whatever number of placements use them.
    std::vector<const RgbImage*> pictures(content.images.size(), nullptr);
    auto picture = [&](int index) -> const RgbImage* {
        if (index < 0 || static_cast<std::size_t>(index) >= pictures.size()) return nullptr;
        if (!pictures[index] && !content.images[index].empty()) {
            scene.textures.push_back(std::make_unique<RgbImage>(std::move(content.images[index])));
            pictures[index] = scene.textures.back().get();
        }
        return pictures[index];
    };
    std::vector<const MeshShape*> shapes(content.primitives.size(), nullptr);
    std::size_t added = 0;
    for (const GltfInstance& instance : content.instances) {
        GltfPrimitive& primitive = content.primitives[instance.primitive];
        const GltfMaterial* material =
            primitive.material >= 0 ? &content.materials[primitive.material] : nullptr;
        if (material && material->alphaMode == GltfMaterial::Alpha::Mask &&
            material->baseAlpha < material->alphaCutoff)
            continue;
        const MeshShape*& shape = shapes[instance.primitive];
        if (!shape) {
            scene.meshes.push_back(std::make_unique<MeshShape>(std::move(primitive.mesh)));
            shape = scene.meshes.back().get();
        }
        auto node = std::make_unique<TransNode>();
        node->object = std::make_unique<SceneObject>(objectMaterial(material));
        node->object->shape = shape;
        if (material && material->baseColorImage >= 0) {
            node->object->texture = picture(material->baseColorImage);
            node->object->textureRepeatU = node->object->textureRepeatV = 1.0;
        }
        node->transform.multiply(instance.world);
        target.append(std::move(node));
        ++added;
    }
    return added;
}

bool GltfSceneBuilder::load(Scene& scene, const std::string& path, const std::string& cameraName) {
    GltfContent content;
    std::string reason;
    if (!readGltfFile(path, content, reason)) {
        scene.errorMessage = "Error loading glTF file: \"" + path + "\"";
        scene.errorDetail = fileRefusal("glTF", path, reason);
        return false;
    }
    // The named camera, else the first; the caller tells a name that matched none
    // (getGltfCameraNames lists them).
    const GltfCamera* chosen = content.cameras.empty() ? nullptr : &content.cameras.front();
    for (const GltfCamera& camera : content.cameras) {
        scene.gltfCameraNames.push_back(camera.name);
        if (camera.name == cameraName && chosen == &content.cameras.front() && !cameraName.empty())
            chosen = &camera;
    }
    // Its buffers and pictures count among the scene's files (a band's hash covers them).
    scene.filesRead_.insert(scene.filesRead_.end(), content.filesRead.begin(), content.filesRead.end());
    for (const GltfLight& light : content.lights) scene.lights.push_back(lampOf(light));
    auto root = std::make_unique<Subgraph>();
    addObjects(scene, content, *root);
    if (chosen) {
        useCamera(scene.camera, *chosen);
    } else {
        frameObjects(scene.camera, worldBox(*root));
    }
    scene.gltfNotes = std::move(content.notes);
    scene.subgraphs->insert("root", std::move(root));
    scene.loaded = true;
    return true;
}
