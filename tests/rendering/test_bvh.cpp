#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "rendering/Bvh.h"
#include "rendering/Sampling.h"
#include "rendering/Tracing.h"
#include "rendering/TestScenes.h"

namespace {

namespace fs = std::filesystem;

// Ray traces the scene with `threads` workers taking every threads-th row, as
// a batch driver would: the per-pixel functions only read the scene.
std::vector<unsigned char> rayTraced(Scene& scene, TraceAccel accel, int width, int height, int threads) {
    scene.setImageSize(width, height);
    const TracedScene traced(scene, accel);
    const PrimaryRays rays(scene);
    std::vector<unsigned char> image(static_cast<size_t>(width) * height * 3);
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads));
    for (int w = 0; w < threads; ++w) {
        workers.emplace_back([&, w] {
            for (int y = w; y < height; y += threads) {
                for (int x = 0; x < width; ++x) {
                    const Color3 c = shadeRay(traced, rays.origin(), rays.direction(x, y), 0);
                    unsigned char* out = &image[3 * (static_cast<size_t>(y) * width + x)];
                    out[0] = colorByte(c.r);
                    out[1] = colorByte(c.g);
                    out[2] = colorByte(c.b);
                }
            }
        });
    }
    for (std::thread& t : workers) t.join();
    return image;
}

// Every pixel with its own stream from the seed.
std::vector<unsigned char> pathTraced(Scene& scene, TraceAccel accel, int width, int height, int samples,
                                      std::uint64_t seed) {
    scene.setImageSize(width, height);
    const TracedScene traced(scene, accel);
    const PrimaryRays rays(scene);
    std::vector<unsigned char> image;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Random15 random(seed * 1000003 + static_cast<std::uint64_t>(y * width + x));
            const Color3 c = samplePath(traced, rays.origin(), rays.direction(x, y), 0, random, samples);
            image.push_back(gammaByte(c.r));
            image.push_back(gammaByte(c.g));
            image.push_back(gammaByte(c.b));
        }
    }
    return image;
}

int differentBytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
    return count + static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
}

// The sample scenes and the benchmark's generated ones.
std::vector<std::string> comparedScenes() {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator("../data/scenes"))
        if (entry.path().extension() == ".sc") paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    const std::string bench = testing::TempDir() + "bench_scenes";
    const std::string command = "python3 ../tools/bench/make_bench_scenes.py " + bench;
    if (std::system(command.c_str()) == 0)
        for (const char* name : {"shapes.sc", "city.sc", "field.sc"}) paths.push_back(bench + "/" + name);
    return paths;
}

TEST(Bvh, RayAndPathTracesAreTheGridsByteForByte) {
    const std::vector<std::string> paths = comparedScenes();
    ASSERT_EQ(paths.size(), 13u) << "ten sample scenes and three benchmark scenes";
    struct Size {
        int width, height, threads;
    };
    for (const std::string& path : paths) {
        Scene scene;
        ASSERT_TRUE(scene.load(path)) << path << ": " << scene.getErrorMessage();
        for (const Size& s : {Size{64, 48, 1}, Size{97, 61, 3}, Size{160, 120, 8}}) {
            const auto grid = rayTraced(scene, TraceAccel::grid, s.width, s.height, s.threads);
            const auto bvh = rayTraced(scene, TraceAccel::bvh, s.width, s.height, s.threads);
            EXPECT_EQ(differentBytes(grid, bvh), 0) << path << " " << s.width << "x" << s.height;
        }
        const auto grid = pathTraced(scene, TraceAccel::grid, 24, 18, 4, 7);
        const auto bvh = pathTraced(scene, TraceAccel::bvh, 24, 18, 4, 7);
        EXPECT_EQ(differentBytes(grid, bvh), 0) << path << " path traced";
    }
}

// The nearest hit beyond 1e-5 over every node, the earlier node on equal t:
// what the grid finds, by testing everything.
SceneHit bruteForce(const Subgraph& root, const Point3& o, const Vector3& d) {
    SceneHit best;
    for (size_t i = 0; i < root.size(); ++i) {
        const SceneHit h = root.node(i)->intersect(o, d);
        if (h.isHit() && h.t > 1e-5 && h.t < best.t) best = h;
    }
    return best;
}

// Clutter with exact ties (each object twice, the copy listed later), objects
// inside others and a floor under all of them; walked with one AVX step per
// node and, as processors without AVX do, with two SSE halves.
TEST(Bvh, NearestHitAndShadowTestMatchTestingEveryNode) {
    Scene scene;
    std::string text = "mastersubgraph root [ trans [ translate 0 -5 0 scale 40 0.5 40 object cube [ ] ] ";
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> pos(-4, 4), scale(0.2, 2);
    const char* types[] = {"cube", "sphere", "cylinder", "cone"};
    std::vector<std::string> objects;
    objects.reserve(60);
    for (int i = 0; i < 60; ++i) {
        objects.push_back("trans [ translate " + std::to_string(pos(gen)) + " " + std::to_string(pos(gen)) +
                          " " + std::to_string(pos(gen)) + " rotate 1 2 0 " + std::to_string(pos(gen) * 10) +
                          " scale " + std::to_string(scale(gen)) + " " + std::to_string(scale(gen)) + " " +
                          std::to_string(scale(gen)) + " object " + types[i % 4] + " [ ] ] ");
    }
    for (const std::string& o : objects) text += o;
    for (int i = 0; i < 60; i += 3) text += objects[i];
    loadSceneText(scene, "clutter", text + "]");
    const Subgraph& root = *scene.findSubgraph("root");
    Bvh wide, halves;
    wide.build(root);
    halves.build(root);
    halves.disableAvx();
    EXPECT_EQ(wide.objectCount(), 81u);

    int hits = 0, ties = 0;
    for (int i = 0; i < 6000; ++i) {
        // From around and inside the clutter; some rays run along an axis.
        const Point3 o(pos(gen) * 2, pos(gen) * 2, pos(gen) * 2);
        Vector3 d = Point3(pos(gen), pos(gen), pos(gen)) - o;
        if (i % 7 == 0) {
            d = Vector3(0, 0, 0);
            d[i % 3] = i % 2 ? 1 : -1;
        }
        const SceneHit expected = bruteForce(root, o, d);
        if (expected.isHit()) {
            ++hits;
            for (size_t k = 61; k < root.size(); ++k) ties += root.node(k)->intersect(o, d).t == expected.t;
        }
        for (const Bvh* bvh : {&wide, &halves}) {
            const SceneHit actual = bvh->intersect(o, d);
            ASSERT_EQ(actual.node, expected.node) << i;
            if (expected.isHit()) {
                EXPECT_EQ(actual.t, expected.t) << i;
                EXPECT_EQ(actual.point, expected.point) << i;
                EXPECT_EQ(actual.normal, expected.normal) << i;
                EXPECT_EQ(actual.u, expected.u) << i;
                EXPECT_EQ(actual.v, expected.v) << i;
            }
            for (double maxT : {1e40, 0.5, 3.0, expected.t, std::nextafter(expected.t, 1e300)})
                EXPECT_EQ(bvh->occluded(o, d, maxT), expected.isHit() && expected.t < maxT)
                    << i << " " << maxT;
        }
    }
    EXPECT_GT(hits, 3000);
    EXPECT_GT(ties, 100);  // the later copies lost their ties
}

// The boxes are tested in single precision: scenes far smaller or larger than
// one unit, down to float's subnormals and past its range, keep every hit.
TEST(Bvh, ScenesOfEverySizeFindTheHitsOfTestingEveryNode) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> pos(-2, 2), size(0.2, 1);
    const char* types[] = {"cube", "sphere", "cylinder", "cone"};
    for (double unit : {1e-44, 1e-40, 1e-30, 1e30, 1e40}) {
        auto number = [](double v) {
            char text[40];
            std::snprintf(text, sizeof text, "%.17g", v);
            return std::string(text);
        };
        std::string text = "mastersubgraph root [ ";
        for (int i = 0; i < 24; ++i) {
            text += "trans [ translate " + number(pos(gen) * unit) + " " + number(pos(gen) * unit) + " " +
                    number(pos(gen) * unit) + " scale " + number(size(gen) * unit) + " " +
                    number(size(gen) * unit) + " " + number(size(gen) * unit) + " object " + types[i % 4] +
                    " [ ] ] ";
        }
        Scene scene;
        loadSceneText(scene, "sized", text + "]");
        const Subgraph& root = *scene.findSubgraph("root");
        Bvh bvh;
        bvh.build(root);
        int hits = 0;
        for (int i = 0; i < 2000; ++i) {
            // Directions as long as the scene is wide, so that hits lie beyond t = 1e-5.
            const Point3 o(pos(gen) * 2 * unit, pos(gen) * 2 * unit, pos(gen) * 2 * unit);
            const Vector3 d = Point3(pos(gen) * unit, pos(gen) * unit, pos(gen) * unit) - o;
            const SceneHit expected = bruteForce(root, o, d);
            ASSERT_EQ(bvh.intersect(o, d).node, expected.node) << unit << " " << i;
            ASSERT_EQ(bvh.occluded(o, d, 1e40), expected.isHit()) << unit << " " << i;
            hits += expected.isHit();
        }
        EXPECT_GT(hits, 500) << unit;
    }
}

TEST(Bvh, DegenerateScenesStayShallowAndFindTheirHits) {
    Scene scene;
    loadSceneText(scene, "empty", "mastersubgraph root [ ]");
    Bvh bvh;
    bvh.build(*scene.findSubgraph("root"));
    EXPECT_EQ(bvh.nodeCount(), 0u);
    EXPECT_FALSE(bvh.intersect(Point3(0, 0, 5), Vector3(0, 0, -1)).isHit());
    EXPECT_FALSE(bvh.occluded(Point3(0, 0, 5), Vector3(0, 0, -1), 1e40));

    // Nothing tells a pile of identical objects apart: halving by count keeps the tree shallow.
    std::string pile = "mastersubgraph root [ ";
    for (int i = 0; i < 5000; ++i) pile += "trans [ object sphere [ ] ] ";
    loadSceneText(scene, "pile", pile + "]");
    bvh.build(*scene.findSubgraph("root"));
    EXPECT_LE(bvh.depth(), 14);
    const SceneHit hit = bvh.intersect(Point3(0, 0, 5), Vector3(0, 0, -1));
    EXPECT_EQ(hit.node, scene.findSubgraph("root")->node(0));
    EXPECT_EQ(hit.t, 4.5);

    // Objects without a finite box are tested by every ray; one without size is never hit.
    loadSceneText(scene, "hostile",
                  "mastersubgraph root [ trans [ scale 1e308 1e308 1e308 scale 10 10 10 object cube [ ] ] "
                  "trans [ scale 0 0 0 object sphere [ ] ] trans [ translate 0 0 -3 object cube [ ] ] ]");
    bvh.build(*scene.findSubgraph("root"));
    const Subgraph& root = *scene.findSubgraph("root");
    for (const Vector3& d : {Vector3(0, 0, -1), Vector3(0.1, 0.2, -1), Vector3(0, 1, 0)}) {
        const SceneHit expected = bruteForce(root, Point3(0, 0, 5), d);
        EXPECT_EQ(bvh.intersect(Point3(0, 0, 5), d).node, expected.node);
    }
    // A cube flattened to a plane leaves NaN in one axis of the ray, where its
    // slab test would pass: it has no size, so nothing is hit.
    loadSceneText(scene, "plane", "mastersubgraph root [ trans [ scale 0 5 5 object cube [ ] ] ]");
    bvh.build(*scene.findSubgraph("root"));
    EXPECT_FALSE(bvh.intersect(Point3(0, 0, 5), Vector3(0, 0, -1)).isHit());
    EXPECT_FALSE(bvh.intersect(Point3(5, 0, 0), Vector3(-1, 0.1, 0)).isHit());
}

}  // namespace
