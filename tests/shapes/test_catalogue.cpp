/*
 * Compares the shape catalogue with a table written out by hand, then with the shapes its
 * factories build. The first test walks both lists in step, so order counts as well as content;
 * the second builds every entry at several sizes and measures the resulting mesh.
 */
#include <string>

#include <gtest/gtest.h>

#include "shapes/ShapeCatalogue.h"
#include "shapes/ShapeRequest.h"

namespace {

// What the user sees and writes stays as it was: the Shapes menu, the scene keywords and the
// Intersection menu, in their orders.
TEST(ShapeCatalogue, NamesEveryShapeInTheShapesMenuOrder) {
    // A null keyword stands for a shape that scene files cannot name.
    const struct {
        const char* label;
        const char* keyword;
        bool inIntersection;
    } expected[] = {
        {"Sphere", "sphere", true},        {"Cone", "cone", true},
        {"Cylinder", "cylinder", true},    {"Cube", "cube", true},
        {"Moebius Strip", nullptr, false}, {"Cow", "cow", false},
    };
    const auto& catalogue = shapeCatalogue();
    // The loop below indexes the table by the catalogue's size, so a longer catalogue must stop
    // the test here.
    ASSERT_EQ(catalogue.size(), std::size(expected));
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_STREQ(catalogue[i].label, expected[i].label);
        // EXPECT_STREQ treats two null pointers as equal, which the Moebius strip's entry needs.
        EXPECT_STREQ(catalogue[i].keyword, expected[i].keyword);
        EXPECT_EQ(catalogue[i].inIntersection, expected[i].inIntersection);
        if (expected[i].keyword) {
            // Comparing addresses shows that the lookup returns the catalogue's own entry and not
            // a copy.
            EXPECT_EQ(shapeForKeyword(expected[i].keyword), &catalogue[i]);
        }
    }
    EXPECT_EQ(catalogue[moebiusType].label, std::string("Moebius Strip"));
    // The lookup is case sensitive and knows keywords only: "Sphere" is a label, and the strip has
    // no keyword.
    for (const char* unknown : {"Sphere", "moebius", "", "teapot"})
        EXPECT_EQ(shapeForKeyword(unknown), nullptr);
    ASSERT_EQ(intersectionShapes().size(), 4u);
    // The type constants double as positions in the catalogue, so reordering the entries means
    // changing both.
    EXPECT_EQ(intersectionShapes()[3], &catalogue[cubeType]);
}

// Each entry's triangle count is the one its factory builds, and its shape lies in its bounds.
TEST(ShapeCatalogue, TriangleCountsAndBoundsMatchWhatIsBuilt) {
    const ShapeSize sizes[] = {{0, 0}, {1, 1}, {3, 2}, {4, 5}, {7, 0}};
    for (const ShapeKind& kind : shapeCatalogue()) {
        SCOPED_TRACE(kind.label);
        for (const ShapeSize& size : sizes) {
            const auto shape = kind.make(size.first, size.second);
            ASSERT_NE(shape, nullptr);
            // An entry may answer zero for a size, and then its count is not compared.
            if (kind.triangles(size.first, size.second) > 0) {
                EXPECT_EQ(kind.triangles(size.first, size.second), shape->triangleCount())
                    << size.first << " " << size.second;
            }
            const BoundingBox box = shape->localBounds();
            for (const Point3& p : shape->getVertices())
                for (int a = 0; a < 3; ++a) {
                    // The margin absorbs rounding in the computed vertices.
                    EXPECT_GE(p[a], box.min[a] - 1e-12);
                    EXPECT_LE(p[a], box.max[a] + 1e-12);
                }
        }
    }
}

}  // namespace
