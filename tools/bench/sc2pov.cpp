// Writes a POV-Ray 3.7 scene equivalent to one of our scene files, for the
// features both renderers share: boxes, spheres, cylinders, cones, triangle
// meshes, point, directional and spot lights, shadows, reflection and
// refraction, five bounces after the primary ray and no anti-aliasing. The
// scene is loaded with the program's own parser, so objects arrive flattened
// with world matrices.
//
// Each mesh file becomes one declared mesh2, written once with the vertex
// normals the lab shades with (the file's or the averaged ones) and its texture
// coordinates, and every object placing it is an instance of that declaration:
// POV-Ray, like the lab, keeps one copy and one tree per mesh.
//
//   lab-sc2pov SCENE.sc WIDTH HEIGHT > SCENE.pov
//
// Exit status 1 when the scene does not load, 3 when it uses something POV-Ray
// cannot be given here (textures, the cow): such scenes are not compared.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "scene/Scene.h"
#include "shapes/Cone.h"
#include "shapes/Cube.h"
#include "shapes/Cylinder.h"
#include "shapes/MeshShape.h"
#include "shapes/Sphere.h"

namespace {

void color(std::FILE* out, const Color3& c) { std::fprintf(out, "rgb <%.9g, %.9g, %.9g>", c.r, c.g, c.b); }

void vec(std::FILE* out, double x, double y, double z) {
    std::fprintf(out, "<%.17g, %.17g, %.17g>", x, y, z);
}

// Declared mesh names by shape: one declaration per mesh, however many objects place it.
using MeshNames = std::map<const MeshShape*, std::string>;

void writeMesh(std::FILE* out, const std::string& name, const MeshData& mesh) {
    std::fprintf(out, "#declare %s = mesh2 {\n  vertex_vectors { %zu", name.c_str(), mesh.vertexCount());
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
        const float* p = &mesh.positions[3 * i];
        std::fprintf(out, ",\n    <%.9g, %.9g, %.9g>", p[0], p[1], p[2]);
    }
    std::fprintf(out, "\n  }\n");
    if (mesh.hasNormals()) {
        // A vertex whose face normals cancelled weighs nothing in the lab's
        // interpolation; POV-Ray wants a direction, so such a vertex (a spike,
        // rare) gets an arbitrary tiny one, and the shading near it may differ.
        std::fprintf(out, "  normal_vectors { %zu", mesh.vertexCount());
        for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
            const float* n = &mesh.normals[3 * i];
            if (n[0] == 0 && n[1] == 0 && n[2] == 0)
                std::fprintf(out, ",\n    <0, 1e-6, 0>");
            else
                std::fprintf(out, ",\n    <%.9g, %.9g, %.9g>", n[0], n[1], n[2]);
        }
        std::fprintf(out, "\n  }\n");
    }
    if (mesh.hasUvs()) {
        std::fprintf(out, "  uv_vectors { %zu", mesh.vertexCount());
        for (std::size_t i = 0; i < mesh.vertexCount(); ++i)
            std::fprintf(out, ",\n    <%.9g, %.9g>", mesh.uvs[2 * i], mesh.uvs[2 * i + 1]);
        std::fprintf(out, "\n  }\n");
    }
    std::fprintf(out, "  face_indices { %zu", mesh.triangleCount());
    for (std::size_t i = 0; i < mesh.triangleCount(); ++i) {
        const std::uint32_t* v = &mesh.triangles[3 * i];
        std::fprintf(out, ",\n    <%u, %u, %u>", v[0], v[1], v[2]);
    }
    std::fprintf(out, "\n  }\n}\n");
}

// Writes a declaration for every mesh the scene's objects place, each once.
MeshNames writeMeshes(std::FILE* out, const Subgraph& root) {
    MeshNames names;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const auto* mesh = dynamic_cast<const MeshShape*>(root.node(i)->object->shape);
        if (!mesh || names.count(mesh)) continue;
        const std::string name = "LabMesh" + std::to_string(names.size());
        writeMesh(out, name, mesh->data());
        names.emplace(mesh, name);
    }
    return names;
}

const char* shapeText(const Shape* shape) {
    if (dynamic_cast<const Cube*>(shape)) return "box { <-0.5, -0.5, -0.5>, <0.5, 0.5, 0.5>";
    if (dynamic_cast<const Sphere*>(shape)) return "sphere { <0, 0, 0>, 0.5";
    if (dynamic_cast<const Cylinder*>(shape)) return "cylinder { <0, -0.5, 0>, <0, 0.5, 0>, 0.5";
    if (dynamic_cast<const Cone*>(shape)) return "cone { <0, -0.5, 0>, 0.5, <0, 0.5, 0>, 0";
    return nullptr;
}

void writeCamera(std::FILE* out, const Camera& camera) {
    // Our film spans -1..1 both ways at z = -1; POV-Ray's screen is
    // direction +- right/2 +- up/2, so the film's half extents double.
    const Matrix4 filmToWorld = camera.getFilmToWorld();
    const Point3 eye = camera.getEye();
    const Point3 centre = filmToWorld * Point3(0, 0, -1);
    const Point3 right = filmToWorld * Point3(1, 0, -1);
    const Point3 top = filmToWorld * Point3(0, 1, -1);
    const Vector3 d = centre - eye;
    const Vector3 r = right - centre;
    const Vector3 u = top - centre;
    std::fprintf(out, "camera {\n  perspective\n  location ");
    vec(out, eye.x, eye.y, eye.z);
    std::fprintf(out, "\n  direction ");
    vec(out, d.x, d.y, d.z);
    std::fprintf(out, "\n  right ");
    vec(out, 2 * r.x, 2 * r.y, 2 * r.z);
    std::fprintf(out, "\n  up ");
    vec(out, 2 * u.x, 2 * u.y, 2 * u.z);
    std::fprintf(out, "\n}\n");
}

void writeLight(std::FILE* out, const Light& light) {
    const float* p = light.position;
    const float* d = light.direction;
    std::fprintf(out, "light_source {\n  ");
    if (light.type == DIRECTIONAL_LIGHT) {
        // Our direction points from the scene towards the light.
        const double far = 1e5;
        vec(out, d[0] * far, d[1] * far, d[2] * far);
        std::fprintf(out, "\n  ");
        color(out, light.color);
        std::fprintf(out, "\n  parallel\n  point_at <0, 0, 0>\n");
    } else {
        vec(out, p[0], p[1], p[2]);
        std::fprintf(out, "\n  ");
        color(out, light.color);
        std::fprintf(out, "\n");
        if (light.type == SPOT_LIGHT) {
            std::fprintf(out, "  spotlight\n  point_at ");
            vec(out, p[0] + d[0], p[1] + d[1], p[2] + d[2]);
            std::fprintf(out, "\n  radius %.9g\n  falloff %.9g\n  tightness %.9g\n", light.aperture,
                         light.aperture, light.exponent);
        }
        // POV-Ray's fade is 2 / (1 + (d / fade_distance)^fade_power): the
        // nearest match to a linear or a quadratic falloff.
        const double linear = light.attenuation[1], quadratic = light.attenuation[2];
        if (quadratic > 0)
            std::fprintf(out, "  fade_distance %.9g\n  fade_power 2\n", 1 / std::sqrt(quadratic));
        else if (linear > 0)
            std::fprintf(out, "  fade_distance %.9g\n  fade_power 1\n", 1 / linear);
    }
    std::fprintf(out, "}\n");
}

void writeObject(std::FILE* out, const TransNode& node, const MeshNames& meshes) {
    const SceneObject& m = *node.object;
    const auto mesh = meshes.find(dynamic_cast<const MeshShape*>(m.shape));
    if (mesh != meshes.end())
        std::fprintf(out, "object { %s\n  matrix <", mesh->second.c_str());
    else
        std::fprintf(out, "%s\n  matrix <", shapeText(m.shape));
    // POV-Ray multiplies row vectors: its rows are our columns, translation last.
    for (int column = 0; column < 4; ++column)
        std::fprintf(out, "%.17g, %.17g, %.17g%s", node.transform.matrix()(0, column),
                     node.transform.matrix()(1, column), node.transform.matrix()(2, column),
                     column < 3 ? ",  " : ">\n");
    const float transmit = m.transparent.average();
    std::fprintf(out, "  pigment { rgbt <%.9g, %.9g, %.9g, %.9g> }\n", m.diffuse.r, m.diffuse.g, m.diffuse.b,
                 transmit > 0 ? transmit : 0.0f);
    std::fprintf(out, "  finish { ambient ");
    color(out, m.ambient);
    std::fprintf(out, " diffuse 1");
    const float specular = m.specular.average();
    if (specular > 0) std::fprintf(out, " phong %.9g phong_size %.9g", specular, m.shine);
    if (m.reflect.average() > 0) {
        std::fprintf(out, " reflection { ");
        color(out, m.reflect);
        std::fprintf(out, " }");
    }
    std::fprintf(out, " }\n");
    if (transmit > 0) std::fprintf(out, "  interior { ior %.9g }\n", m.ior);
    std::fprintf(out, "}\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: lab-sc2pov SCENE.sc WIDTH HEIGHT > SCENE.pov\n");
        return 2;
    }
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    if (width < 2 || height < 2) {
        std::fprintf(stderr, "lab-sc2pov: bad size %sx%s\n", argv[2], argv[3]);
        return 2;
    }
    Scene scene;
    if (!scene.load(argv[1])) {
        std::fprintf(stderr, "Error loading scene file: \"%s\":\n%s\n", argv[1],
                     scene.getErrorMessage().c_str());
        if (!scene.getErrorDetail().empty()) std::fprintf(stderr, "%s\n", scene.getErrorDetail().c_str());
        return 1;
    }
    const Subgraph& root = *scene.findSubgraph("root");
    if (scene.textureCount() > 0 || scene.hasCow()) {
        std::fprintf(stderr, "lab-sc2pov: %s uses textures or the cow, which POV-Ray is not given here\n",
                     argv[1]);
        return 3;
    }
    for (std::size_t i = 0; i < root.size(); ++i)
        if (!shapeText(root.node(i)->object->shape) &&
            !dynamic_cast<const MeshShape*>(root.node(i)->object->shape)) {
            std::fprintf(stderr, "lab-sc2pov: %s has a shape POV-Ray is not given here\n", argv[1]);
            return 3;
        }

    scene.setImageSize(width, height);
    std::FILE* out = stdout;
    std::fprintf(out, "// Converted from %s for %dx%d by lab-sc2pov.\n#version 3.7;\n", argv[1], width,
                 height);
    // Primary ray plus five bounces, as our ray tracer; our ambient term is the
    // material's own colour, so the global ambient light is white.
    std::fprintf(out,
                 "global_settings { max_trace_level 6 assumed_gamma 1.0 ambient_light rgb <1, 1, 1> }\n");
    std::fprintf(out, "background { ");
    color(out, scene.getBackground());
    std::fprintf(out, " }\n");
    writeCamera(out, scene.getCamera());
    for (const Light& light : scene.getLights()) writeLight(out, light);
    const MeshNames meshes = writeMeshes(out, root);
    for (std::size_t i = 0; i < root.size(); ++i) writeObject(out, *root.node(i), meshes);
    return std::ferror(out) ? 1 : 0;
}
