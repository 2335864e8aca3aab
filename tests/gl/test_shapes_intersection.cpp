/*
 * Tests the intersection mode through its panel, both in numbers and in pixels. The mode's
 * currentRay and currentShape give the ray and the shape to intersect, and drawMode then renders
 * the view, so that the shape and its hit points can be looked for in the picture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gl/GlTestContext.h"
#include "intersection/IntersectionPanel.h"

namespace {

class IntersectionModeDrawing : public ::testing::Test {
protected:
    // Must come before the panel: members are built in this order, so the context exists before
    // the panel and outlives it.
    GlTestContext gl;
    IntersectionPanel panel;

    std::vector<unsigned char> drawMode() {
        panel.ui.resize(gl.width(), gl.height());
        panel.ui.draw();
        return gl.readPixels();
    }
    bool is(const unsigned char* p, int r, int g, int b) { return p[0] == r && p[1] == g && p[2] == b; }
    // x1 and y1 are exclusive, so the window's width and height cover the whole picture.
    int count(const std::vector<unsigned char>& pixels, int r, int g, int b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += is(gl.at(pixels, x, y), r, g, b) ? 1 : 0;
        return n;
    }
};

TEST_F(IntersectionModeDrawing, InitialRayHitsTheSphereTwice) {
    Point3 s, e;
    Vector3 d;
    panel.ui.currentRay(s, d, &e);
    EXPECT_TRUE(s.approxEqual(Point3(-std::sqrt(2.0), -std::sqrt(2.0), 0), 1e-12));
    EXPECT_TRUE(e.approxEqual(Point3(std::sqrt(2.0), std::sqrt(2.0), 0), 1e-12));
    const HitList hits = panel.ui.currentShape()->intersect(s, d);
    ASSERT_EQ(hits.size(), 2u);
    // The ray starts 2 from the centre of a sphere of radius 0.5 and d has length 1, so it enters
    // at 2 - 0.5 and leaves at 2 + 0.5.
    EXPECT_NEAR(hits.front().t, 1.5, 1e-12);
    EXPECT_NEAR(hits.back().t, 2.5, 1e-12);

    const auto pixels = drawMode();
    const int cx = gl.width() / 2, cy = gl.height() / 2;
    EXPECT_TRUE(is(gl.at(pixels, 0, gl.height() - 1), 255, 255, 255)) << "white clear colour";
    // The translucent reddish sphere over white.
    const unsigned char* sphere = gl.at(pixels, cx + 40, cy - 40);
    EXPECT_GT(sphere[0], sphere[1]);
    EXPECT_GT(sphere[1], 150);
    // The near hit (0.35, 0.35, 0) seen from +x sits about 62 pixels above the centre: a pure red point.
    EXPECT_GT(count(pixels, 255, 0, 0, cx - 8, cy + 52, cx + 8, cy + 72), 0);
}

TEST_F(IntersectionModeDrawing, CubeHitsHaveAxisNormalsAndUnknownTypeShowsNoShape) {
    panel.ui.setShapeType(3);
    ASSERT_EQ(panel.ui.currentShape()->triangleCount(), 12u);
    Point3 s;
    Vector3 d;
    panel.ui.currentRay(s, d);
    const HitList hits = panel.ui.currentShape()->intersect(s, d);
    ASSERT_EQ(hits.size(), 2u);
    for (const HitRecord& hit : hits) {
        const Vector3 n = hit.normal;
        // For a unit normal this sum is 1 only along an axis; a diagonal such as (0.71, 0.71, 0)
        // would give about 1.41.
        EXPECT_EQ(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0);
    }

    panel.ui.setShapeType(-1);
    EXPECT_EQ(panel.ui.currentShape(), nullptr);
    panel.showGrid->value(0);
    panel.showRay->value(0);
    panel.showRayShadow->value(0);
    const auto pixels = drawMode();
    // Only the floor, edge-on from the default eye: no red anywhere.
    EXPECT_EQ(count(pixels, 255, 0, 0, 0, 0, gl.width(), gl.height()), 0);
    EXPECT_TRUE(is(gl.at(pixels, gl.width() / 2, gl.height() / 2 + 60), 255, 255, 255));
}

}  // namespace
