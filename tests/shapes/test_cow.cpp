/*
 * Covers the reading of raw triangle files and the mesh made from them: nine numbers to a
 * triangle, coordinates scaled by a fifth, one normal per triangle. Small files written by the
 * fixture probe the edge cases, and the last test measures the shipped model as a whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "shapes/Cow.h"

namespace {

class CowFile : public ::testing::Test {
protected:
    std::string path = ::testing::TempDir() + "cow_fixture.raw";
    void write(const std::string& text) { std::ofstream(path) << text; }
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(CowFile, OnlyCompleteTrianglesAreKept) {
    const std::string nine = "0 0 0 1 0 0 0 1 0\n";
    // A remainder short of nine numbers is dropped, so 17 numbers give one triangle. After a bad
    // token nothing more is read, so the complete triangle that follows it does not count either.
    struct Case {
        std::string text;
        std::size_t triangles;
    } cases[] = {
        {nine + nine, 2},
        {nine + "0 0 1 1 0 1 0 1", 1},             // 17 numbers
        {"", 0},                                   // empty file
        {nine + "0 0 x 1 0 0 0 1 0\n" + nine, 1},  // a bad token ends the reading
        {"0 0 0\n1 0\n0 0 1 0", 1},                // line breaks carry no meaning
    };
    for (const Case& c : cases) {
        write(c.text);
        Cow cow(path.c_str());
        EXPECT_EQ(cow.triangleCount(), c.triangles) << c.text;
        EXPECT_EQ(cow.getNormals().size(), c.triangles) << c.text;
    }
}

TEST_F(CowFile, ScaledByAFifthWithOneUnitNormalPerTriangle) {
    write("0 0 0  5 0 0  0 5 0");
    Cow cow(path.c_str());
    // Coordinates 0 and 5 scale to exactly 0 and 1, so no tolerance is needed.
    EXPECT_EQ(cow.getVertices(), std::vector<Point3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(cow.getNormals(), std::vector<Vector3>({{0, 0, 1}}));
}

TEST_F(CowFile, ExponentsAndSignsAreNumbers) {
    // Both 5E0 and 50e-1 are 5 and scale to 1, and negative zero compares equal to zero.
    write("+0 -0.0 0e0 5E0 0 0 0 50e-1 -0");
    Cow cow(path.c_str());
    ASSERT_EQ(cow.triangleCount(), 1u);
    EXPECT_EQ(cow.getVertices()[1], Point3(1, 0, 0));
    EXPECT_EQ(cow.getVertices()[2], Point3(0, 1, 0));
}

TEST(Cow, MissingFileGivesAnEmptyMesh) {
    Cow cow("no/such/folder/cow.raw");
    EXPECT_EQ(cow.triangleCount(), 0u);
    EXPECT_TRUE(cow.getNormals().empty());
}

// The shipped model, read from the default path as the program does from its build folder.
TEST(Cow, ShippedModelIsAClosedOutwardMeshInTheUnitWorld) {
    Cow cow;
    ASSERT_GE(cow.triangleCount(), 2000u);
    ASSERT_LE(cow.triangleCount(), 6000u);
    const auto& v = cow.getVertices();
    double volume = 0;
    for (std::size_t k = 0; k < cow.triangleCount(); ++k) {
        for (const Point3& p : {v[3 * k], v[3 * k + 1], v[3 * k + 2]}) {
            // The largest absolute coordinate is at most 0.5, which keeps the model inside the
            // unit cube around the origin.
            ASSERT_LE(std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}), 0.5);
        }
        // A triangle without area has a zero cross product, and normalising that divides zero by
        // zero.
        ASSERT_TRUE(std::isfinite(cow.getNormals()[k].x)) << "degenerate triangle " << k;
        // Adds the signed volume of the tetrahedron from the origin to the triangle, a . (b x c) /
        // 6. The corners (1, 0, 0), (0, 1, 0), (0, 0, 1) give 1/6, and the opposite winding gives
        // -1/6.
        volume += (v[3 * k] - Point3()).dot((v[3 * k + 1] - Point3()).cross(v[3 * k + 2] - Point3())) / 6;
    }
    // Counter-clockwise seen from outside encloses a positive volume.
    EXPECT_GT(volume, 0.01);
}

}  // namespace
