/*
 * Checks that triangle meshes behave like other objects in the ray tracer, in both acceleration
 * structures and in the path tracer. A cube is written to a temporary mesh file, and scene text
 * naming that file is loaded and rendered or probed ray by ray. The file has to exist before the
 * scene text is loaded, so cubeObj() is called while the text is put together.
 */
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rendering/Render.h"
#include "rendering/TestScenes.h"
#include "rendering/Tracing.h"

namespace {

// The unit cube as a mesh file: six faces of two triangles, one normal per face, so
// it shades like the analytic cube.
std::string cubeObj() {
    // The path is the same on every call, so later calls overwrite the file with the same content.
    // The unnamed stream closes at the end of its statement, so the file is complete before the
    // path is returned.
    const std::string path = testing::TempDir() + "mesh_render_cube.obj";
    std::ofstream(path) << "v -.5 -.5 -.5\nv .5 -.5 -.5\nv .5 .5 -.5\nv -.5 .5 -.5\n"
                           "v -.5 -.5 .5\nv .5 -.5 .5\nv .5 .5 .5\nv -.5 .5 .5\n"
                           "vn 0 0 -1\nvn 0 0 1\nvn -1 0 0\nvn 1 0 0\nvn 0 -1 0\nvn 0 1 0\n"
                           "f 1//1 4//1 3//1 2//1\nf 5//2 6//2 7//2 8//2\nf 1//3 5//3 8//3 4//3\n"
                           "f 2//4 3//4 7//4 6//4\nf 1//5 2//5 6//5 5//5\nf 4//6 8//6 7//6 3//6\n";
    return path;
}

// The object's name is followed directly by its attribute list, so a caller can turn "object mesh
// [" into one that also names a file.
std::string sceneWith(const std::string& object) {
    return "camera [ eye 2.2 1.8 3 focus 0 0 0 angle 40 ]\n"
           "light [ type point position 2 3 4 color 1 1 1 ]\n"
           "light [ type directional direction -1 0.5 0.2 color 0.4 0.4 0.4 ]\n"
           "mastersubgraph root [\n"
           "  trans [ translate 0 -0.6 0 scale 4 0.2 4 object cube [ ambient .1 .1 .1 diffuse .5 .5 .5 ] ]\n"
           "  trans [ rotate 0 1 0 25 object " +
           object +
           " [ ambient .1 0 0 diffuse .8 .3 .2 specular .5 .5 .5 shine 20 reflect .2 .2 .2 ] ]\n"
           "]\n";
}

// A mesh cube ray traces like the analytic cube: same hits, shadows and
// reflections, apart from pixels whose ray passes within rounding of an edge.
TEST(MeshRender, AMeshCubeRayTracesLikeTheAnalyticCube) {
    const std::string mesh = "mesh [ file " + cubeObj() + " ] trans [ ]";
    const int w = 64, h = 48;
    std::vector<unsigned char> analytic(w * h * 3), meshed(w * h * 3);
    Scene a, m;
    loadSceneText(a, "mesh_render_analytic", sceneWith("cube"));
    std::string text = sceneWith("mesh");
    // The 13 characters of "object mesh [" are replaced by the same words plus the file, and the
    // shading attributes after them stay. If the text were not found, replace would throw.
    text.replace(text.find("object mesh ["), 13, "object mesh [ file " + cubeObj());
    loadSceneText(m, "mesh_render_meshed", text);
    render(a, RenderType::ray, w, h, analytic.data());
    render(m, RenderType::ray, w, h, meshed.data());
    int differing = 0, lit = 0;
    for (int i = 0; i < w * h; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(analytic[3 * i + c] - meshed[3 * i + c]));
        // A pixel counts as different when its worst channel is off by more than 2 of 255 levels,
        // which leaves room for rounding.
        differing += worst > 2;
        lit += meshed[3 * i] > meshed[3 * i + 1] + 40;  // the red cube's pixels
    }
    // More than 307 of the 3072 pixels must show the cube, so two pictures that both lack it
    // cannot pass as equal.
    EXPECT_GT(lit, w * h / 10);
    EXPECT_LE(differing, w * h / 100);
}

TEST(MeshRender, BothStructuresFindTheSameMeshHitsAndShadows) {
    Scene scene;
    std::string text = sceneWith("mesh");
    text.replace(text.find("object mesh ["), 13, "object mesh [ file " + cubeObj());
    loadSceneText(scene, "mesh_render_accels", text);
    const int w = 32, h = 24;
    // PrimaryRays is given only the scene, so the image size has to be set there first.
    scene.setImageSize(w, h);
    const TracedScene grid(scene, TraceAccel::grid), bvh(scene, TraceAccel::bvh);
    const PrimaryRays rays(scene);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vector3 d = rays.direction(x, y);
            const SceneHit g = nearestSceneHit(grid, rays.origin(), d),
                           b = nearestSceneHit(bvh, rays.origin(), d);
            ASSERT_EQ(g.node != nullptr, b.node != nullptr) << x << " " << y;
            if (g.node) {
                EXPECT_EQ(g.t, b.t);
                // The start is lifted 0.01 off the surface, so the shadow ray does not meet the
                // very face it leaves. The limit of 1e30 makes any blocker in the scene count.
                const Point3 p = g.point + g.normal * 0.01;
                const Vector3 up(0.1, 1, 0.2);
                EXPECT_EQ(sceneBlocked(grid, p, up, 1e30), sceneBlocked(bvh, p, up, 1e30)) << x << " " << y;
            }
        }
}

TEST(MeshRender, AnEmittingMeshLightsThePathTracer) {
    Scene scene;
    loadSceneText(scene, "mesh_render_emit",
                  "camera [ eye 0 0 3 focus 0 0 0 angle 30 ]\nmastersubgraph root [\n"
                  "  trans [ object mesh [ file " +
                      cubeObj() + " emit 1 1 1 ] ] ]\n");
    const int w = 9, h = 9;
    std::vector<unsigned char> image(w * h * 3);
    render(scene, RenderType::path, w, h, image.data());
    // With 9 pixels per side, pixel 4 is the exact middle and looks at the cube; the corner ray
    // passes beside it and finds no light.
    EXPECT_EQ(byteAt(image, w, 4, 4, 0), 255);
    EXPECT_EQ(byteAt(image, w, 0, 0, 0), 0);
}

}  // namespace
