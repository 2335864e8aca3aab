/*
 * Draws a SceneviewPanel into a 200 x 150 GL window and looks at the pixels for the lit view, the
 * unlit outlines and the I-bar. The fixture loads a scene with a white background and a blue
 * sphere through the panel's own loadScene. A test sets any buttons it needs before it calls
 * draw(), so that the picture shows their effect.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "gl/GlTestContext.h"
#include "sceneview/SceneviewPanel.h"

namespace {

// A white background and a sphere filling the middle of the view.
const char* kScene =
    "camera [ eye 0 0 3 focus 0 0 0 angle 60 ] background [ color 1 1 1 ]\n"
    "light [ type directional direction 0 0 1 color 1 1 1 ]\n"
    "mastersubgraph root [ trans [ scale 2 2 2 object sphere [ diffuse 0 0 1 ] ] ]\n";

class SceneviewDraw : public testing::Test {
protected:
    void SetUp() override {
        const std::string path = testing::TempDir() + "sceneview_draw.sc";
        // The temporary stream closes at the end of this statement, so the whole text is written
        // before loadScene reads it.
        std::ofstream(path) << kScene;
        panel.ui.resize(gl.width(), gl.height());
        panel.ui.loadScene(path);
        std::remove(path.c_str());
        ASSERT_TRUE(panel.ui.scene.isLoaded());
        // Kept off so its stem cannot cross the middle of the picture; the I-bar test turns it on.
        panel.ibarButton->value(0);
    }
    std::vector<unsigned char> draw() {
        panel.ui.draw();
        return gl.readPixels();
    }

    // Declared before the panel, so the GL context is there first and is destroyed last.
    GlTestContext gl{200, 150};
    SceneviewPanel panel;
};

TEST_F(SceneviewDraw, LitOnTheScenesBackground) {
    const auto pixels = draw();
    const unsigned char* corner = gl.at(pixels, 2, 2);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 255);
    EXPECT_EQ(corner[2], 255);
    const unsigned char* middle = gl.at(pixels, 100, 75);
    EXPECT_EQ(middle[0], 0);
    EXPECT_GT(middle[2], 150);  // lit blue
}

TEST_F(SceneviewDraw, UnlitIsWhiteOutlinesOnBlackButTextStaysDark) {
    panel.lightingButton->value(0);
    const auto pixels = draw();
    const unsigned char* corner = gl.at(pixels, 2, 2);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
    int white = 0, other = 0;
    for (int y = 40; y < 110; ++y)
        for (int x = 60; x < 140; ++x) {
            const unsigned char* p = gl.at(pixels, x, y);
            const int sum = p[0] + p[1] + p[2];
            // A shaded or blue pixel sums to more than 0 and less than 765, so it counts as other.
            if (sum == 3 * 255) ++white;
            if (sum != 0 && sum != 3 * 255) ++other;
        }
    EXPECT_GT(white, 100);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(panel.ui.textColor(), FL_BLACK);
}

TEST_F(SceneviewDraw, TheIBarIsDrawnWhenChecked) {
    panel.ibarButton->value(1);
    const auto pixels = draw();
    // The I's stem runs down the middle column; the bars are blue where no other colour is given.
    int blue = 0;
    for (int y = 0; y < gl.height(); ++y) {
        const unsigned char* p = gl.at(pixels, 100, y);
        if (p[0] == 0 && p[1] == 0 && p[2] == 255) ++blue;
    }
    EXPECT_GT(blue, 20);
}

TEST_F(SceneviewDraw, ShortcutsAreAnsweredWithZero) {
    EXPECT_EQ(panel.ui.handle(FL_SHORTCUT), 0);
    panel.interactiveButton->value(0);
    EXPECT_EQ(panel.ui.handle(FL_SHORTCUT), 0);
}

}  // namespace
