#include <gtest/gtest.h>

#include <GL/glu.h>

#include "gl/GlTestContext.h"
#include "gl/ProbeMode.h"
#include "shapes/ShapeRequest.h"
#include "shapesmode/ShapesPanel.h"
#include "gldraw/ShapeDraw.h"

namespace {

enum Style { wireframe = 0, flatShading = 1, smoothShading = 2 };

class ShapesModeDrawing : public ::testing::Test {
protected:
    GlTestContext gl;
    ShapesPanel panel;

    std::vector<unsigned char> drawShape(int type, int style) {
        panel.shapeType->value(type);
        panel.displayStyle->value(style);
        panel.ui.rebuildShape();
        panel.ui.resize(gl.width(), gl.height());
        panel.ui.draw();
        return gl.readPixels();
    }
    bool grey(const unsigned char* p) { return p[0] == p[1] && p[1] == p[2]; }
    bool black(const unsigned char* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
    int litPixels(const std::vector<unsigned char>& pixels, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += black(gl.at(pixels, x, y)) ? 0 : 1;
        return count;
    }
};

TEST_F(ShapesModeDrawing, EveryShapeLitInTheMiddleOnBlack) {
    for (int type = sphereType; type <= cowType; ++type) {
        for (int style : {flatShading, smoothShading}) {
            const auto pixels = drawShape(type, style);
            const int w = gl.width(), h = gl.height();
            for (auto corner : {gl.at(pixels, 0, 0), gl.at(pixels, w - 1, h - 1), gl.at(pixels, 0, h - 1)}) {
                EXPECT_TRUE(black(corner)) << "type " << type;
            }
            // Every shape, the strip's 0.98 reach included, stays inside the middle 300 pixels from 3.5 away.
            const int inside = litPixels(pixels, w / 2 - 150, h / 2 - 150, w / 2 + 150, h / 2 + 150);
            EXPECT_EQ(litPixels(pixels, 0, 0, w, h), inside) << "type " << type;
            EXPECT_GT(inside, 1000) << "type " << type;
            // The strip is seen edge-on at its middle; every other shape covers the centre.
            if (type != moebiusType) {
                const unsigned char* centre = gl.at(pixels, w / 2, h / 2);
                EXPECT_TRUE(grey(centre)) << "type " << type;
                EXPECT_GT(centre[0], 60) << "type " << type;
            }
        }
    }
}

// Seen from +x, the cube's near face shows one diagonal; its far face, if drawn, would show the crossing one.
TEST_F(ShapesModeDrawing, WireframeShowsOnlyFrontFaces) {
    panel.firstParameter->value(1);
    const auto pixels = drawShape(cubeType, wireframe);
    const int cx = gl.width() / 2, cy = gl.height() / 2;
    // About 65 pixels is the far face's half size, 87 the near face's.
    EXPECT_GT(litPixels(pixels, cx - 34, cy + 30, cx - 30, cy + 34), 0) << "near face diagonal";
    EXPECT_EQ(litPixels(pixels, cx + 28, cy + 28, cx + 36, cy + 36), 0) << "far face diagonal";
    EXPECT_EQ(litPixels(pixels, cx - 50, cy + 60, cx + 50, cy + 70), 0) << "far face top edge";
    EXPECT_GT(litPixels(pixels, cx - 50, cy + 83, cx + 50, cy + 92), 50) << "near face top edge";
    const unsigned char* line = nullptr;
    for (int d = -2; d <= 2 && !line; ++d)
        if (!black(gl.at(pixels, cx - 32 + d, cy + 32))) line = gl.at(pixels, cx - 32 + d, cy + 32);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line[0], 255);  // white and unlit
}

// One triangle facing the eye: one normal lights it evenly, three normals are interpolated per vertex.
struct OneTriangle : Shape {
    OneTriangle(bool perVertex) {
        const Point3 a(-1, -1, 0), b(1, -1, 0), c(0, 1, 0);
        if (perVertex)
            addTriangle(a, b, c, Vector3(0, 0, 1), Vector3(0, 0, -1), Vector3(0, 0, 1));
        else
            addTriangle(a, b, c, Vector3(0, 0, 1));
    }
};

TEST(ShapeDraw, OneNormalForAllVerticesOrOnePerVertex) {
    GlTestContext gl(200, 200);
    ProbeMode mode;
    int nearA[2], nearB[2];
    for (bool perVertex : {false, true}) {
        mode.setup3DDrawing(0, 0, 0, 200, 200, true);
        glShadeModel(GL_SMOOTH);
        gluLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);
        drawShape(OneTriangle(perVertex));
        const auto pixels = gl.readPixels();
        glPopAttrib();
        // Pixels just inside the corners at a = (-1, -1) and b = (1, -1).
        nearA[perVertex] = gl.at(pixels, 62, 58)[0];
        nearB[perVertex] = gl.at(pixels, 138, 58)[0];
    }
    EXPECT_GT(nearA[0], 100);
    EXPECT_EQ(nearA[0], nearB[0]);
    EXPECT_LT(nearB[1], nearA[1] - 60);  // b's normal faces away from the light
}

}  // namespace
