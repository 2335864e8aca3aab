/*
 * Covers the state in which a mode's setup calls leave GL for drawing. Both setups are paired with
 * a glPopAttrib by the caller, which puts back the attributes saved by the setup.
 */
#include <gtest/gtest.h>

#include "gl/GlTestContext.h"
#include "gl/ProbeMode.h"

namespace {

TEST(SetupDrawing, TwoDAfterThreeDClearsAndTurnsOffDepthAndLighting) {
    GlTestContext gl(64, 48);
    ProbeMode mode;
    mode.setup3DDrawing(0.0f, 0.0f, 1.0f, 64, 48, true);
    glPopAttrib();
    mode.setup2DDrawing(1.0f, 0.0f, 0.0f, 64, 48);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    // A pixel-unit quad covers exactly the pixels it names.
    glColor3f(0.0f, 1.0f, 0.0f);
    // Columns and rows 10 to 19 are filled; 20 is the far edge and stays red.
    glRecti(10, 10, 20, 20);
    const auto pixels = gl.readPixels();
    EXPECT_EQ(gl.at(pixels, 0, 0)[0], 255);
    EXPECT_EQ(gl.at(pixels, 15, 15)[1], 255);
    EXPECT_EQ(gl.at(pixels, 20, 20)[1], 0);
    glPopAttrib();
}

TEST(SetupDrawing, WithoutHeadLightLightZeroKeepsItsState) {
    GlTestContext gl(32, 32);
    ProbeMode mode;
    mode.setup3DDrawing(0.0f, 0.0f, 0.0f, 32, 32, true);
    glPopAttrib();
    glEnable(GL_LIGHT0);
    mode.setup3DDrawing(0.0f, 0.0f, 0.0f, 32, 32, false);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    GLfloat diffuse[4];
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // White is GL's own default for light 0, so no other diffuse colour from the first setup's
    // head light is left after its glPopAttrib.
    EXPECT_FLOAT_EQ(diffuse[0], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    glPopAttrib();
}

TEST(SetupDrawing, DefaultTextColourIsBlack) {
    ProbeMode mode;
    EXPECT_EQ(mode.textColor(), FL_BLACK);
}

}  // namespace
