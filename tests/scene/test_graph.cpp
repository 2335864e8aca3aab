/*
 * Builds small scenes, from text or by hand, and checks what the scene graph makes of them.
 * Loading turns reused subgraphs into a flat list of nodes under "root", and the tests then read
 * matrices, cast rays, take bounds or look up texels on those nodes. The nodes belong to the
 * Scene, so references taken from it hold only while that scene lives and is not loaded again or
 * reset. Two later groups cover texture lookup on a lone SceneObject and what a reset keeps. The
 * last test walks the shape catalogue and stands outside the unnamed namespace.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "SceneFixtures.h"
#include "math/Transforms.h"
#include "scene/Scene.h"
#include "shapes/Cube.h"
#include "shapes/Sphere.h"

namespace {

// Dereferences the lookup unchecked, so call it only once a load has been asserted to succeed; a
// scene without "root" yields a null pointer.
const Subgraph& root(const Scene& scene) { return *scene.findSubgraph("root"); }

// Maps the local origin, so the result is the translation part of the node's matrix. A turn or
// scale applied to the object first does not show in it.
Point3 centre(const TransNode& node) { return node.transform.matrix() * Point3(0, 0, 0); }

// The pair has two nodes and is placed twice around one cone, so the flat root must hold 2 + 1 + 2
// = 5 nodes in the order of the text.
TEST(SceneGraph, FlatteningCopiesReusedSubgraphsDepthFirst) {
    Scene scene;
    ASSERT_TRUE(loadText(
        scene,
        "mastersubgraph pair [ trans [ object cube [ ] ] trans [ translate 0 1 0 object sphere [ ] ] ] "
        "mastersubgraph root [ trans [ translate -2 0 0 subgraph pair ] "
        "trans [ object cone [ ] ] trans [ translate 2 0 0 subgraph pair ] ]"))
        << scene.getErrorMessage();
    const Subgraph& r = root(scene);
    // An ASSERT, because the loop below indexes five nodes.
    ASSERT_EQ(r.size(), 5u);
    // The pair's own centres (0, 0, 0) and (0, 1, 0) moved by -2, then the cone, then the same two
    // moved by +2.
    const Point3 expected[] = {{-2, 0, 0}, {-2, 1, 0}, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(centre(*r.node(i)).approxEqual(expected[i], 1e-12)) << i;
        EXPECT_NE(r.node(i)->object, nullptr);
        // A flattened node carries an object and no link to a subgraph, so a walk over the root
        // needs no recursion.
        EXPECT_EQ(r.node(i)->subgraph, nullptr);
    }
    // Two independent copies sharing the shape: recolouring one leaves the other.
    EXPECT_NE(r.node(0)->object.get(), r.node(3)->object.get());
    EXPECT_EQ(r.node(0)->object->shape, r.node(3)->object->shape);
    // Allowed through a const graph because the object hangs on a smart pointer, whose constness
    // does not reach what it points to.
    r.node(0)->object->diffuse = Color3(1, 0, 0);
    EXPECT_EQ(r.node(3)->object->diffuse, Color3());
    // Only the flattened root is left.
    EXPECT_EQ(scene.findSubgraph("pair"), nullptr);
}

TEST(SceneGraph, NestedTransformsComposeWithTheirInverses) {
    Scene scene;
    ASSERT_TRUE(loadText(scene,
                         "mastersubgraph a [ trans [ translate 0 1 0 object sphere [ ] ] ] "
                         "mastersubgraph b [ trans [ rotate 0 0 1 90 scale 2 2 2 subgraph a ] ] "
                         "mastersubgraph root [ trans [ translate 1 0 0 subgraph b ] ]"));
    const TransNode& node = *root(scene).node(0);
    // (0, 1, 0) scaled to (0, 2, 0), turned to (-2, 0, 0), moved to (-1, 0, 0).
    EXPECT_TRUE(centre(node).approxEqual(Point3(-1, 0, 0), 1e-12));
    // A default Matrix4 is the identity, so this checks that the separately kept inverse undoes
    // the composed matrix.
    EXPECT_TRUE((node.transform.matrix() * node.transform.inverse()).approxEqual(Matrix4(), 1e-12));
    // Normals need the inverse transposed. Only the upper 3 x 3 part is compared below, since
    // transposing moves the inverse's translation into the bottom row.
    const Matrix4 normalMatrix = node.transform.matrix().inverse().transpose();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(node.transform.normalMatrix()(r, c), normalMatrix(r, c), 1e-12);
    }
}

TEST(SceneGraph, ObjectWinsOverSubgraphInTheSameNode) {
    Scene scene;
    // Subgraph "a" has two nodes, so the size tells which one was kept: 1 for the cone, 2 for the
    // subgraph, 3 for both. The object is written last here.
    ASSERT_TRUE(loadText(scene,
                         "mastersubgraph a [ trans [ object sphere [ ] ] trans [ object cube [ ] ] ] "
                         "mastersubgraph root [ trans [ subgraph a object cone [ ] ] ]"));
    EXPECT_EQ(root(scene).size(), 1u);
}

TEST(SceneGraph, RayCastReturnsTheNearestHitInWorldSpace) {
    Scene scene;
    // Listed far first; the scaled sphere's normal comes back through N unnormalised.
    ASSERT_TRUE(loadText(scene,
                         "mastersubgraph root [ trans [ translate 0 0 -10 object cube [ ] ] "
                         "trans [ translate 0 0 -5 scale 2 2 2 object sphere [ ] ] "
                         "trans [ translate 0 5 -3 object cow [ ] ] ]"));
    // The sphere has radius 0.5 before scaling and 1 after, so its front is at z = -4 and t is 4.
    // The cube's front face at z = -9.5 is farther along the ray.
    const SceneHit hit = root(scene).intersect(Point3(0, 0, 0), Vector3(0, 0, -1));
    ASSERT_TRUE(hit.isHit());
    EXPECT_EQ(hit.node, root(scene).node(1));
    EXPECT_DOUBLE_EQ(hit.t, 4.0);
    EXPECT_TRUE(hit.point.approxEqual(Point3(0, 0, -4), 1e-12));
    // The local normal (0, 0, 1) goes through the inverse transpose of a scale by 2, which halves
    // it. Code that needs a unit normal must normalise it first.
    EXPECT_TRUE(hit.normal.approxEqual(Vector3(0, 0, 0.5), 1e-12));
    // The cow is drawn but never hit.
    EXPECT_FALSE(root(scene).intersect(Point3(0, 5, 0), Vector3(0, 0, -1)).isHit());
}

TEST(SceneGraph, EqualDistancesKeepTheFirstNode) {
    Scene scene;
    ASSERT_TRUE(loadText(scene,
                         "mastersubgraph root [ trans [ object cube [ diffuse 1 0 0 ] ] "
                         "trans [ object cube [ diffuse 0 1 0 ] ] ]"));
    // Both cubes fill the same space, so both are hit at t = 2.5. A later node may replace the hit
    // only when it is strictly nearer.
    const SceneHit hit = root(scene).intersect(Point3(0, 0, 3), Vector3(0, 0, -1));
    EXPECT_EQ(hit.node, root(scene).node(0));
}

TEST(SceneGraph, MissIsTheEmptyHit) {
    Scene scene;
    ASSERT_TRUE(loadText(scene, "mastersubgraph root [ trans [ object sphere [ ] ] ]"));
    // The ray runs at y = 3, well above the sphere of radius 0.5.
    const SceneHit miss = root(scene).intersect(Point3(0, 3, 3), Vector3(0, 0, -1));
    EXPECT_FALSE(miss.isHit());
    // A miss carries this huge distance, so a real hit compares as nearer. It is beyond the range
    // of float, so t has to stay a double.
    EXPECT_EQ(miss.t, 1e40);
    EXPECT_EQ(miss.u, 0.0);
    EXPECT_EQ(miss.point, Point3());
    EXPECT_EQ(miss.normal, Vector3());
}

TEST(SceneGraph, UnflattenedNodeCastsIntoItsSubgraph) {
    Subgraph inner;
    auto sphereNode = std::make_unique<TransNode>();
    Sphere sphere(1);
    // The object gets the address of a local shape, which must stay alive through the intersect
    // call.
    sphereNode->object = std::make_unique<SceneObject>(&sphere);
    inner.append(std::move(sphereNode));
    TransNode outer;
    // Also a plain address: inner is declared before outer and is therefore destroyed after it.
    outer.subgraph = &inner;
    outer.transform.translate(Vector3(0, 0, -3));
    // The inner result comes back unchanged: in the subgraph's own space.
    const SceneHit hit = outer.intersect(Point3(0, 0, 0), Vector3(0, 0, -1));
    ASSERT_TRUE(hit.isHit());
    // The sphere's front is at z = -3 + 0.5 = -2.5, hence t = 2.5. Inside the subgraph the ray
    // starts at (0, 0, 3) and meets the sphere at z = 0.5.
    EXPECT_DOUBLE_EQ(hit.t, 2.5);
    EXPECT_TRUE(hit.point.approxEqual(Point3(0, 0, 0.5), 1e-12));
}

TEST(SceneGraph, WorldBoundsHoldTheTransformedUnitCube) {
    const Cube cube(1);
    TransNode node;
    node.object = std::make_unique<SceneObject>(&cube);
    // The rightmost factor acts first: stretch along z, turn by 45 degrees, then move. The turn
    // makes the box wider than the cube's own side.
    node.transform.multiply(translation(Vector3(1, 0, 0)) * rotationZ(3.141592653589793 / 4) *
                            scaling(1, 1, 4));
    const BoundingBox box = node.worldBounds();
    // Half the diagonal of a unit square. The corner (0.5, 0.5) turned by 45 degrees lands on an
    // axis at this distance, about 0.707; in z the half side becomes 0.5 * 4 = 2.
    const double h = std::sqrt(0.5);
    EXPECT_TRUE(box.min.approxEqual(Point3(1 - h, -h, -2), 1e-12));
    EXPECT_TRUE(box.max.approxEqual(Point3(1 + h, h, 2), 1e-12));
}

// A 5 x 3 image whose texel (column c, row r from the top) holds (c, r, 7).
RgbImage indexImage() {
    RgbImage image;
    image.width = 5;
    image.height = 3;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Three bytes per texel, row after row from the top, so texel (c, r) starts at byte 3
            // * (5 * r + c); texel (2, 1) starts at 21.
            image.pixels.push_back(static_cast<unsigned char>(c));
            image.pixels.push_back(static_cast<unsigned char>(r));
            image.pixels.push_back(7);
        }
    }
    return image;
}

TEST(SceneObjectTexture, RepeatsPickTheTexel) {
    const RgbImage image = indexImage();
    SceneObject object;
    object.texture = &image;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Repeats and coordinates go in, the expected texel comes out. The lookup takes the fraction
    // of repeat * coordinate, multiplies it by size - 1 and truncates: -0.1 * 3 = -0.3 wraps to
    // 0.7, and 0.7 * 4 = 2.8 gives column 2.
    struct Case {
        double repeatU, repeatV, u, v;
        int column, row;
    } cases[] = {
        {2, 1, 0.75, 0.0, 2, 0},   // 1.5 -> 0.5 of the width: floor(0.5 * 4)
        {1, 1, 0.99, 0.99, 3, 1},  // truncation, never the last texel below 1
        {1, 1, 1.0, 1.0, 0, 0},    // 1 wraps to 0
        {3, 2, -0.1, -0.2, 2, 1},  // negative coordinates wrap upwards
        {0, 0, 0.6, 0.9, 0, 0},    // repeat 0 maps everything to texel 0
        {1, 1, nan, inf, 0, 0},    // never outside the image
        {1e300, 1, 1e300, 0.5, 0, 1},
    };
    // Expected colours are the byte times this factor in single precision; texel (2, 0) gives (2 *
    // scale, 0, 7 * scale).
    const float scale = 0.003921568859368563f;
    for (const Case& c : cases) {
        object.textureRepeatU = c.repeatU;
        object.textureRepeatV = c.repeatV;
        const Color3 colour = object.textureColor(c.u, c.v);
        EXPECT_EQ(colour, Color3(c.column * scale, c.row * scale, 7 * scale)) << c.u << " " << c.v;
    }
}

TEST(SceneObjectTexture, WithoutTextureTheDiffuseColour) {
    SceneObject object;
    object.diffuse = Color3(0.25f, 0.5f, 1.0f);
    EXPECT_EQ(object.textureColor(0.3, 0.7), object.diffuse);
    const RgbImage empty;
    // A set pointer is not enough: a default-built image falls back to the diffuse colour just as
    // a null one does.
    object.texture = &empty;
    EXPECT_EQ(object.textureColor(0.3, 0.7), object.diffuse);
}

TEST(SceneLifecycle, ResetKeepsTheCowAndClearsTheRest) {
    Scene scene;
    // A fresh scene has no cow; it appears once a scene text asks for one.
    EXPECT_FALSE(scene.hasCow());
    ASSERT_TRUE(loadText(
        scene, "light [ ] mastersubgraph root [ trans [ object cow [ ] ] trans [ object cow [ ] ] ]"));
    ASSERT_TRUE(scene.hasCow());
    // Kept across the reset on purpose: the same address after the second load shows that the
    // shape survived.
    const Shape* cow = root(scene).node(0)->object->shape;
    EXPECT_EQ(root(scene).node(1)->object->shape, cow);
    scene.reset();
    EXPECT_TRUE(scene.hasCow());
    EXPECT_FALSE(scene.isLoaded());
    EXPECT_TRUE(scene.getLights().empty());
    EXPECT_EQ(scene.findSubgraph("root"), nullptr);
    ASSERT_TRUE(loadText(scene, "mastersubgraph root [ trans [ object cow [ ] ] ]"));
    EXPECT_EQ(root(scene).node(0)->object->shape, cow);  // not read again
}

TEST(SceneLifecycle, ResetKeepsTheErrorMessage) {
    Scene scene;
    EXPECT_EQ(scene.getErrorMessage(), "");
    // An empty text fails for lack of a root. The reset that follows clears the scene but must
    // leave the reason readable.
    EXPECT_FALSE(loadText(scene, ""));
    scene.reset();
    EXPECT_EQ(scene.getErrorMessage(), "Unable to locate root mastersubgraph");
}

}  // namespace

// Every keyword of the catalogue makes an object of its own kind, one instance shared by all.
TEST(SceneGraph, ParserMakesEachCatalogueKeywordsSharedShape) {
    for (const ShapeKind& kind : shapeCatalogue()) {
        // A kind with a null keyword cannot be written in a scene text, so there is nothing to
        // parse.
        if (!kind.keyword) continue;
        // Adds the keyword to any failure message, since the assertions are the same on each pass.
        SCOPED_TRACE(kind.keyword);
        Scene scene;
        // One complete trans block, used twice below so that sharing can be seen between two
        // nodes.
        const std::string object = std::string("trans [ object ") + kind.keyword + " [ ] ] ";
        ASSERT_TRUE(loadText(scene, "mastersubgraph root [ " + object + object + "]"));
        const Subgraph* root = scene.findSubgraph("root");
        ASSERT_EQ(root->size(), 2u);
        // Asks the scene for its instance of this kind; both parsed objects must point at that
        // very one, not at an equal copy.
        const Shape* shape = scene.sharedShape(kind);
        EXPECT_EQ(root->node(0)->object->shape, shape);
        EXPECT_EQ(root->node(1)->object->shape, shape);
    }
}
