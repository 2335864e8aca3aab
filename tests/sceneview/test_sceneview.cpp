/*
 * Drives the panel without an event loop: the tests load small scenes, switch buttons and hand
 * made-up mouse events straight to the view, then read the status text, the text colour and the
 * camera. The fixture builds a new panel for each test and removes the scene file afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <FL/Fl.H>

#include "sceneview/SceneviewPanel.h"

namespace {

class SceneviewTest : public testing::Test {
protected:
    // Successive calls overwrite the same file, so a scene must be loaded before the next one is
    // written.
    std::string writeScene(const std::string& text) {
        const std::string path = testing::TempDir() + "sceneview_test.sc";
        std::ofstream(path) << text;
        return path;
    }
    void TearDown() override { std::remove((testing::TempDir() + "sceneview_test.sc").c_str()); }

    std::string status() const { return panel.statusOutput->value(); }
    // FLTK keeps the current event in static fields of Fl, so position and state are set before
    // handle() runs. A result of 1 means that the view used the event, 0 that it did not.
    int send(int event, int x, int y) {
        Fl::e_x = x;
        Fl::e_y = y;
        Fl::e_state = 0;
        return panel.ui.handle(event);
    }

    SceneviewPanel panel;
};

TEST_F(SceneviewTest, StartsWithTheDefaultFileNameAndNothingLoaded) {
    EXPECT_EQ(panel.sceneFileName, "../data/scenes/quillon.sc");
    EXPECT_FALSE(panel.ui.scene.isLoaded());
    EXPECT_EQ(status(), "");
    EXPECT_EQ(panel.ui.ibar.getFocusDistance(), 7);
}

TEST_F(SceneviewTest, StatusTellsTheLoadOutcome) {
    const std::string good = writeScene("mastersubgraph root [ ]");
    panel.ui.loadScene(good);
    EXPECT_EQ(status(), "Scene file: \"" + good + "\" loaded succesfully.");

    const std::string bad = writeScene("mastersubgraph root [ box ]");
    panel.ui.loadScene(bad);
    // Columns count from 1 and point at the token's first letter: mastersubgraph fills 1 to 14,
    // root 16 to 19, the bracket 21, so box starts at 23.
    EXPECT_EQ(status(),
              "Error loading scene file: \"" + bad +
                  "\":\nUnrecognized token in mastersubgraph \"root\": \"box\"\nat line 1, column 23");
    EXPECT_FALSE(panel.ui.scene.isLoaded());
}

TEST_F(SceneviewTest, TextColourFollowsTheBackgroundWhateverTheLighting) {
    EXPECT_EQ(panel.ui.textColor(), FL_WHITE);  // the empty scene's black
    // Red 0.51 without green or blue gives black text, while red 0.5 with both at full gives white
    // below, so the limit lies just above 0.5 and the other channels do not tip it.
    panel.ui.loadScene(writeScene("background [ color 0.51 0 0 ] mastersubgraph root [ ]"));
    EXPECT_EQ(panel.ui.textColor(), FL_BLACK);
    panel.lightingButton->value(0);
    EXPECT_EQ(panel.ui.textColor(), FL_BLACK);
    panel.ui.loadScene(writeScene("background [ color 0.5 1 1 ] mastersubgraph root [ ]"));
    EXPECT_EQ(panel.ui.textColor(), FL_WHITE);
}

TEST_F(SceneviewTest, WithoutTheIBarTheMouseIsNotUsed) {
    panel.ui.resize(800, 600);
    // Setting value() does not run a button's callback in FLTK, so the view has to look at the
    // button's state itself.
    panel.ibarButton->value(0);
    for (int event : {FL_PUSH, FL_DRAG, FL_RELEASE, FL_MOVE}) EXPECT_EQ(send(event, 400, 300), 0) << event;
    panel.ibarButton->value(1);
    for (int event : {FL_PUSH, FL_DRAG, FL_RELEASE, FL_MOVE}) EXPECT_EQ(send(event, 400, 300), 1) << event;
    EXPECT_EQ(send(FL_MOUSEWHEEL, 400, 300), 0);
}

TEST_F(SceneviewTest, DraggingAfterAPressOffTheIBarLeavesTheCamera) {
    panel.ui.resize(800, 600);
    // The reference follows the live camera, while eye and look are copies from before the drag.
    const Camera& camera = panel.ui.scene.getCamera();
    const Point3 eye = camera.getEye();
    const Vector3 look = camera.getLook();
    send(FL_PUSH, 20, 20);
    send(FL_DRAG, 300, 200);
    send(FL_RELEASE, 300, 200);
    EXPECT_EQ(camera.getEye(), eye);
    EXPECT_EQ(camera.getLook(), look);

    // On the I's stem (the screen's centre column, a little above the middle): a pan moves the eye.
    ASSERT_EQ(send(FL_PUSH, 400, 270), 1);
    // A handle of -1 means that the press caught nothing, and then the drag could not move the
    // eye.
    ASSERT_NE(panel.ui.ibar.getHandle(), -1);
    send(FL_DRAG, 480, 270);
    EXPECT_NE(camera.getEye(), eye);
    send(FL_RELEASE, 480, 270);
}

}  // namespace
