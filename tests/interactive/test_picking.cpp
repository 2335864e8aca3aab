/*
 * Checks picking by canvas pixel, and moving the picked object, on small scenes written to a
 * temporary file and loaded from it. A pick selects the nearest object hit, saves its nine colour
 * values and paints it red; the next pick gives those colours back, whether it hits something or
 * not. transformSelected acts on the node the last pick left selected, so a load and a successful
 * pick have to come before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "interactive/Selection.h"
#include "math/Transforms.h"
#include "scene/Scene.h"

namespace {

// Camera at (0, 0, 5) looking at the origin; objects are named by their diffuse red.
const char* kHeader = "camera [ eye 0 0 5 focus 0 0 0 up 0 1 0 angle 60 near-far 0.1 20 ]\n";

// std::to_string writes six decimals. Reds of 0.25 and 0.75 survive that exactly, so the tests can
// compare colours with ==.
std::string sphereAt(double z, double red) {
    return "trans [ translate 0 0 " + std::to_string(z) + " object sphere [ ambient 0.1 0.2 0.3 diffuse " +
           std::to_string(red) + " 0.5 0.6 specular 0.7 0.8 0.9 ] ]\n";
}

class PickingTest : public testing::Test {
protected:
    void load(const std::string& objects) {
        const std::string path = testing::TempDir() + "picking_test.sc";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before load() reads it.
        std::ofstream(path) << kHeader << "mastersubgraph root [\n" << objects << "]\n";
        scene.setImageSize(800, 600);
        ASSERT_TRUE(scene.load(path)) << scene.getErrorMessage();
        std::remove(path.c_str());
    }
    // Nodes are numbered in the order of the text given to load(); i must name one that holds an
    // object.
    const SceneObject& objectAt(std::size_t i) { return *scene.findSubgraph("root")->node(i)->object; }
    Scene scene;
    Selection selection;
};

// The canvas centre, counted from the bottom-left pixel.
constexpr int kCentreX = 400, kCentreY = 300;

TEST_F(PickingTest, PicksTheNearerObjectAndPaintsItRed) {
    // The nearer sphere comes second in the file, so taking the first hit found would pick the
    // wrong one.
    load(sphereAt(0, 0.25) + sphereAt(2, 0.75));
    ASSERT_TRUE(selection.pickObject(scene, kCentreX, kCentreY));
    ASSERT_EQ(selection.selectedNode, scene.findSubgraph("root")->node(1));
    EXPECT_EQ(objectAt(1).ambient, Color3(1, 0, 0));
    EXPECT_EQ(objectAt(1).diffuse, Color3(1, 0, 0));
    EXPECT_EQ(objectAt(1).specular, Color3(1, 0, 0));
    // Saved as ambient, diffuse, specular, three floats each; the 0.75 shows that they are the
    // second sphere's.
    const float saved[9] = {0.1f, 0.2f, 0.3f, 0.75f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(selection.savedColors[i], saved[i]) << i;
    EXPECT_EQ(objectAt(0).diffuse, Color3(0.25f, 0.5f, 0.6f));
}

TEST_F(PickingTest, EqualDistancesPickTheEarlierObject) {
    // Both spheres fill the same place, so a later hit at an equal distance must not replace the
    // one already found.
    load(sphereAt(1, 0.25) + sphereAt(1, 0.75));
    ASSERT_TRUE(selection.pickObject(scene, kCentreX, kCentreY));
    EXPECT_EQ(selection.selectedNode, scene.findSubgraph("root")->node(0));
}

TEST_F(PickingTest, PickingEmptySpaceRestoresTheColoursAndDeselects) {
    load(sphereAt(0, 0.25) + sphereAt(2, 0.75));
    ASSERT_TRUE(selection.pickObject(scene, kCentreX, kCentreY));
    EXPECT_FALSE(selection.pickObject(scene, 0, 0));
    EXPECT_EQ(selection.selectedNode, nullptr);
    EXPECT_EQ(objectAt(1).ambient, Color3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(objectAt(1).diffuse, Color3(0.75f, 0.5f, 0.6f));
    EXPECT_EQ(objectAt(1).specular, Color3(0.7f, 0.8f, 0.9f));
}

TEST_F(PickingTest, ANewPickRestoresThePreviousObject) {
    load(sphereAt(0, 0.25) + "trans [ translate 1.5 0 0 object cube [ diffuse 0.5 0.5 0.5 ] ]\n");
    ASSERT_TRUE(selection.pickObject(scene, kCentreX, kCentreY));
    // The cube's centre, (1.5, 0, 0) seen from 5 away with a 60 degree view.
    const int cubeX = static_cast<int>(kCentreX + 1.5 / (5 * std::tan(0.5236)) * 300);
    // cubeX is 555: 1.5 over the view's half height of 5 * tan(30 degrees) = 2.887, times 300
    // pixels, is 155.9, and the sum is cut to a whole pixel.
    ASSERT_TRUE(selection.pickObject(scene, cubeX, kCentreY));
    EXPECT_EQ(selection.selectedNode, scene.findSubgraph("root")->node(1));
    EXPECT_EQ(objectAt(0).diffuse, Color3(0.25f, 0.5f, 0.6f));
    EXPECT_EQ(objectAt(1).diffuse, Color3(1, 0, 0));
}

TEST_F(PickingTest, FilmEdgesUseWidthAndHeightLessOne) {
    // A sphere filling the top-right corner of the view only: the corner pixel
    // (799, 599) must cast its ray through the film's very corner.
    Scene corner;
    // At the origin's depth the view's corner is at y = 5 * tan(30 degrees) = 2.887 and x = 2.887
    // * 800 / 600 = 3.849. The sphere's radius there is 0.5 * 0.02 = 0.01, about one pixel. Pixel
    // (790, 590) lies some 0.09 short of the corner on both axes and misses.
    const std::string path = testing::TempDir() + "corner_test.sc";
    std::ofstream(path) << kHeader
                        << "mastersubgraph root [ trans [ translate 3.849 2.887 0 scale 0.02 0.02 0.02 "
                           "object sphere [ ] ] ]\n";
    corner.setImageSize(800, 600);
    ASSERT_TRUE(corner.load(path));
    std::remove(path.c_str());
    EXPECT_TRUE(selection.pickObject(corner, 799, 599));
    EXPECT_FALSE(selection.pickObject(corner, 790, 590));
}

TEST_F(PickingTest, NothingIsPickedBeforeALoad) {
    scene.setImageSize(800, 600);
    EXPECT_FALSE(selection.pickObject(scene, kCentreX, kCentreY));
    EXPECT_EQ(selection.selectedNode, nullptr);
}

TEST_F(PickingTest, TransformSelectedKeepsTheInverseAndNormalMatrices) {
    load(sphereAt(0, 0.25) + sphereAt(2, 0.75));
    const TransNode* other = scene.findSubgraph("root")->node(0);
    const Matrix4 otherM = other->transform.matrix();
    selection.transformSelected(translation(Vector3(1, 0, 0)));  // nothing picked: nothing moves
    EXPECT_EQ(other->transform.matrix(), otherM);

    ASSERT_TRUE(selection.pickObject(scene, kCentreX, kCentreY));
    const TransNode* node = selection.selectedNode;
    const Matrix4 before = node->transform.matrix();
    // The uneven scale matters: with turns and moves alone, the normal matrix would turn
    // directions just as the matrix itself does, and a mix-up could go unnoticed.
    const Matrix4 D = translation(Vector3(0.5, -1, 2)) * rotation(Vector3(1, 2, 3), 0.7) * scaling(2, 1, 0.5);
    selection.transformSelected(D);
    selection.transformSelected(D);
    // Each change multiplies from the left, in world space, on top of the one before.
    EXPECT_TRUE(node->transform.matrix().approxEqual(D * D * before, 1e-12));
    EXPECT_TRUE((node->transform.matrix() * node->transform.inverse()).approxEqual(Matrix4(), 1e-12));
    EXPECT_EQ(node->transform.normalMatrix(), node->transform.inverse().transpose());
    EXPECT_EQ(other->transform.matrix(), otherM);
}

}  // namespace
