/*
 * Checks the ray-tracing grid, and the shapes' single-hit shortcut, against results worked out by
 * hand or found by a slower route. A scene is loaded from text, the grid is built from its root
 * subgraph, and then cell counts, cell lists and ray hits are compared. The grid holds what it saw
 * when it was built, so loading comes first and a new entry limit needs a rebuild. The random
 * tests count their hits, so a run in which most rays miss cannot pass unnoticed.
 */
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "rendering/Grid.h"
#include "shapes/Cone.h"
#include "shapes/Cube.h"
#include "shapes/Cylinder.h"
#include "shapes/Sphere.h"
#include "rendering/TestScenes.h"

namespace {

// The scene must already be loaded and define a root, because the lookup result is dereferenced at
// once. Hits point to the scene's own nodes, so the scene has to outlive the grid.
Grid gridOf(Scene& scene) {
    Grid grid;
    grid.buildFrom(*scene.findSubgraph("root"));
    return grid;
}

TEST(Grid, SingleCubeGetsOneInflatedCell) {
    Scene scene;
    loadSceneText(scene, "one_cube", "mastersubgraph root [ trans [ object cube [ ] ] ]");
    const Grid grid = gridOf(scene);
    EXPECT_EQ(grid.nx * grid.ny * grid.nz, 1);
    EXPECT_TRUE(grid.objects.empty());
    for (int a = 0; a < 3; ++a) {
        // The unit cube ends at 0.5 and the box is padded by 0.00005 on each side, so the cube's
        // faces lie strictly inside it.
        EXPECT_DOUBLE_EQ(grid.min[a], -0.50005);
        EXPECT_DOUBLE_EQ(grid.max[a], 0.50005);
    }
    const SceneHit hit = grid.intersect(Point3(0, 0, 5), Vector3(0, 0, -1));
    ASSERT_TRUE(hit.isHit());
    // The front face is at z = 0.5, so t = 5 - 0.5 = 4.5; the padding of the box must not leak
    // into the distance.
    EXPECT_DOUBLE_EQ(hit.t, 4.5);
}

TEST(Grid, TwoCubesHitTheNearerAndStop) {
    Scene scene;
    loadSceneText(scene, "two_cubes",
                  "mastersubgraph root [ trans [ translate -2 0 0 object cube [ ] ] "
                  "trans [ translate 2 0 0 object cube [ ] ] ]");
    const Grid grid = gridOf(scene);
    // The scene's box is about 5 by 1 by 1, so only the long axis is split, into cells about 1.25
    // long.
    EXPECT_EQ(grid.nx, 4);
    EXPECT_EQ(grid.ny, 1);
    EXPECT_EQ(grid.nz, 1);
    const SceneHit hit = grid.intersect(Point3(-10, 0, 0), Vector3(1, 0, 0));
    ASSERT_TRUE(hit.isHit());
    // The left cube starts at x = -2.5, which is 7.5 from the origin of the ray. The right cube
    // would give 11.5, so a walk that keeps the wrong hit shows up here.
    EXPECT_DOUBLE_EQ(hit.t, 7.5);
    EXPECT_EQ(hit.node, scene.findSubgraph("root")->node(0));
    // From the other side the right cube is the nearer one.
    const SceneHit back = grid.intersect(Point3(10, 0, 0), Vector3(-1, 0, 0));
    EXPECT_EQ(back.node, scene.findSubgraph("root")->node(1));
    EXPECT_DOUBLE_EQ(back.t, 7.5);
}

TEST(Grid, FlatSceneKeepsAtLeastOneCellPerAxis) {
    Scene scene;
    loadSceneText(scene, "flat", "mastersubgraph root [ trans [ scale 10 10 0.1 object cube [ ] ] ]");
    const Grid grid = gridOf(scene);
    // A box of 10 by 10 by 0.1 gets cells about 2 wide, and the axis much thinner than that still
    // gets one cell rather than none.
    EXPECT_EQ(grid.nx, 5);
    EXPECT_EQ(grid.ny, 5);
    EXPECT_EQ(grid.nz, 1);
    EXPECT_EQ(grid.cells.size(), 25u);
    // The ray falls well off centre but inside the slab's half-width of 5. The top is at z = 0.05,
    // so t = 2 - 0.05 = 1.95.
    const SceneHit hit = grid.intersect(Point3(3.3, -4.1, 2), Vector3(0, 0, -1));
    ASSERT_TRUE(hit.isHit());
    EXPECT_NEAR(hit.t, 1.95, 1e-12);
}

// A box without thickness would ask for infinitely many cells; one cell finds the same hits.
TEST(Grid, ZeroThicknessSceneFallsBackToOneCell) {
    Scene scene;
    loadSceneText(scene, "paper",
                  "mastersubgraph root [ trans [ scale 10 10 0 object cube [ ] ] "
                  "trans [ translate 2 0 0 scale 1 1 0 object cube [ ] ] ]");
    const Grid grid = gridOf(scene);
    EXPECT_EQ(grid.nx * grid.ny * grid.nz, 1);
    EXPECT_EQ(grid.cells.size(), 1u);
    EXPECT_EQ(grid.cells[0].size(), 2u);
}

// Objects piled in one place would fill every cell with every object: the
// cells get coarser until the lists fit, and rays find the same hits.
TEST(Grid, PiledObjectsGetCoarserCellsWithinTheBudget) {
    Scene scene;
    std::string text = "mastersubgraph root [ ";
    for (int i = 0; i < 100; ++i) text += "trans [ scale 2 2 2 object sphere [ ] ] ";
    loadSceneText(scene, "pile", text + "]");
    Grid grid;
    grid.buildFrom(*scene.findSubgraph("root"));
    EXPECT_EQ(grid.nx * grid.ny * grid.nz, 125);
    // The limit takes effect while building, so it has to be set before the second buildFrom,
    // which also replaces the cells of the first.
    grid.maxEntries = 1000;
    grid.buildFrom(*scene.findSubgraph("root"));
    EXPECT_EQ(grid.nx, 2);
    EXPECT_EQ(grid.ny, 2);
    EXPECT_EQ(grid.nz, 2);
    size_t entries = 0;
    for (const auto& cell : grid.cells) entries += cell.size();
    // Each of the 8 cells lists all 100 spheres: 800 entries, within the limit of 1000. Three
    // cells per axis could need 27 * 100 = 2700.
    EXPECT_EQ(entries, 800u);
    const SceneHit hit = grid.intersect(Point3(0, 0, 5), Vector3(0, 0, -1));
    // The spheres coincide, so this fixes the tie rule: the first node wins. Scaled by 2 the
    // radius is 1, hence t = 5 - 1 = 4.
    EXPECT_EQ(hit.node, scene.findSubgraph("root")->node(0));
    EXPECT_DOUBLE_EQ(hit.t, 4);
}

TEST(Grid, OriginOnASurfaceDoesNotReportIt) {
    Scene scene;
    loadSceneText(scene, "sphere", "mastersubgraph root [ trans [ object sphere [ ] ] ]");
    const Grid grid = gridOf(scene);
    // The sphere reports a hit 1e-7 ahead; the grid accepts nothing that close.
    const Point3 onSurface(0, 0, 0.5 - 1e-7);
    // Checks the premise: the sphere itself reports nothing beyond 1e-5 here, so a hit from the
    // grid could only be the surface the ray starts on.
    ASSERT_FALSE(scene.findSubgraph("root")->node(0)->intersect(onSurface, Vector3(0, 0, 1)).t > 1e-5);
    EXPECT_FALSE(grid.intersect(onSurface, Vector3(0, 0, 1)).isHit());
    // From 1e-3 outside, looking back, the distance is a hundred times the 1e-5 limit, so this hit
    // must be kept.
    EXPECT_TRUE(grid.intersect(Point3(0, 0, 0.5 + 1e-3), Vector3(0, 0, -1)).isHit());
}

TEST(Grid, EmptyRootMissesEveryRay) {
    Scene scene;
    loadSceneText(scene, "empty", "mastersubgraph root [ ]");
    const Grid grid = gridOf(scene);
    EXPECT_GE(grid.nx, 1);
    for (const Vector3& d : {Vector3(0, 0, -1), Vector3(1, 2, 3), Vector3(0, 1, 0)})
        EXPECT_FALSE(grid.intersect(Point3(0, 0, 0), d).isHit());
}

// The grid agrees with testing every node on random rays through a cluttered scene.
TEST(Grid, MatchesTheBruteForceNearestHit) {
    Scene scene;
    std::string text = "mastersubgraph root [ ";
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> pos(-4, 4), scale(0.3, 2);
    const char* types[] = {"cube", "sphere", "cylinder", "cone"};
    for (int i = 0; i < 40; ++i) {
        text += "trans [ translate " + std::to_string(pos(gen)) + " " + std::to_string(pos(gen)) + " " +
                std::to_string(pos(gen)) + " rotate 1 1 0 " + std::to_string(pos(gen) * 10) + " scale " +
                std::to_string(scale(gen)) + " " + std::to_string(scale(gen)) + " " +
                std::to_string(scale(gen)) + " object " + types[i % 4] + " [ ] ] ";
    }
    loadSceneText(scene, "clutter", text + "]");
    const Grid grid = gridOf(scene);
    const Subgraph& root = *scene.findSubgraph("root");
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        // From anywhere around the clutter towards a point inside it.
        const Point3 o(pos(gen) * 2, pos(gen) * 2, pos(gen) * 2);
        Vector3 d = Point3(pos(gen), pos(gen), pos(gen)) - o;
        d.normalize();
        const SceneHit expected = root.intersect(o, d);
        const SceneHit actual = grid.intersect(o, d);
        // Rays that miss or hit within 1e-5 are left out, because the grid drops such near hits
        // while the plain search reports them.
        if (!(expected.isHit() && expected.t > 1e-5)) continue;
        ++hits;
        ASSERT_TRUE(actual.isHit()) << i;
        EXPECT_EQ(actual.node, expected.node) << i;
        // Exact equality is meant: the grid may choose which nodes to test, but must not change
        // how a hit is computed.
        EXPECT_EQ(actual.t, expected.t) << i;
        EXPECT_EQ(actual.normal, expected.normal) << i;
    }
    EXPECT_GT(hits, 500);
}

// The list-free nearest hit gives the first record of the shape's own list, bit for bit.
TEST(NearestHit, EqualsTheFirstListedHit) {
    const Sphere sphere(3);
    const Cube cube(1);
    const Cylinder cylinder(8, 1);
    const Cone cone(8, 1);
    const Shape* shapes[] = {&sphere, &cube, &cylinder, &cone};
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> pos(-1.5, 1.5);
    for (const Shape* shape : shapes) {
        int hits = 0;
        for (int i = 0; i < 4000; ++i) {
            const Point3 o(pos(gen), pos(gen), pos(gen));
            // Mostly towards the shape; every tenth ray runs along an axis, where the slab and cap cases
            // differ.
            const Point3 target(pos(gen) / 3, pos(gen) / 3, pos(gen) / 3);
            // Rays 0, 20, 40 go up and 10, 30, 50 go down. The others keep the unnormalised
            // difference, so their t counts lengths of d, not units of distance.
            const Vector3 d = i % 10 == 0 ? Vector3(0, i % 20 == 0 ? 1 : -1, 0) : target - o;
            const HitList list = shape->intersect(o, d);
            HitRecord hit;
            const bool found = shape->nearestHit(o, d, hit);
            ASSERT_EQ(found, !list.empty());
            if (!found) continue;
            ++hits;
            const HitRecord& first = list.front();
            EXPECT_EQ(hit.t, first.t);
            EXPECT_EQ(hit.u, first.u);
            EXPECT_EQ(hit.v, first.v);
            EXPECT_EQ(hit.point, first.point);
            EXPECT_EQ(hit.normal, first.normal);
        }
        EXPECT_GT(hits, 500);
    }
}

}  // namespace
