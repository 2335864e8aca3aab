/*
 * Runs renderScanline on small scene texts and checks the bytes it leaves in the caller's buffer,
 * from a plain background to a lit sphere. A GL context has to be current first, so each test
 * creates one before it renders; its window may be smaller than the picture. The buffer must hold
 * width * height * 3 bytes, as rows are packed without gaps.
 */
#include <vector>

#include <gtest/gtest.h>

#include "gl/GlTestContext.h"
#include "rendering/TestScenes.h"
#include "scene/Scene.h"
#include "gldraw/ScanlineRenderer.h"

namespace {

const char* const kEmpty = "background [ color 0.2 0.4 0.6 ] mastersubgraph root [ ]";

// Larger than the 64 x 48 window: the image is drawn off-screen.
TEST(Scanline, BackgroundFillsAnImageLargerThanTheWindow) {
    GlTestContext gl(64, 48);
    Scene scene;
    loadSceneText(scene, "scanline_bg", kEmpty);
    std::vector<unsigned char> image(1024 * 1024 * 3, 0);
    double progress = 0;
    renderScanline(scene, 1024, 1024, image.data(), [&progress](double f) { progress = f; });
    for (size_t i = 0; i < image.size(); i += 3) {
        ASSERT_EQ(image[i], 51) << i / 3;
        ASSERT_EQ(image[i + 1], 102) << i / 3;
        ASSERT_EQ(image[i + 2], 153) << i / 3;
    }
    EXPECT_EQ(progress, 1.0);
    EXPECT_EQ(scene.getCamera().getWidth(), 1024);
}

TEST(Scanline, RowsOfTenPixelsArePackedWithoutPadding) {
    GlTestContext gl(64, 48);
    Scene scene;
    loadSceneText(scene, "scanline_bg", kEmpty);
    const size_t bytes = 10 * 4 * 3;
    // A row is 30 bytes, which GL's default alignment of 4 would pad to 32: the last row would
    // then end at byte 126 instead of 120, inside the eight guard bytes.
    std::vector<unsigned char> image(bytes + 8, 0xEE);
    renderScanline(scene, 10, 4, image.data());
    for (size_t i = 0; i < bytes; i += 3) ASSERT_EQ(image[i + 2], 153) << i;
    for (size_t i = bytes; i < image.size(); ++i) EXPECT_EQ(image[i], 0xEE) << "written past the image";
    // The caller's pixel store and attributes come back as they were.
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST(Scanline, LitSphereInTheMiddleWithBackgroundAround) {
    GlTestContext gl(64, 48);
    Scene scene;
    loadSceneText(scene, "scanline_sphere",
                  "background [ color 0.2 0.4 0.6 ] camera [ eye 0 0 3 focus 0 0 0 angle 40 ] "
                  "light [ position 0 0 5 color 1 1 1 ] "
                  "mastersubgraph root [ trans [ object sphere [ diffuse 1 0 0 ] ] ]");
    std::vector<unsigned char> image(101 * 81 * 3, 0);
    renderScanline(scene, 101, 81, image.data());
    // Odd sizes give one middle pixel: row 40 of 81, column 50 of 101.
    const unsigned char* centre = &image[3 * (40 * 101 + 50)];
    EXPECT_GT(centre[0], 200);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[2], 0);
    EXPECT_EQ(image[2], 153);
}

}  // namespace
