#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <FL/Fl.H>

#include "interactive/InteractivePanel.h"
#include "math/Transforms.h"

namespace {

// A sphere of radius 0.5 at the origin, five units in front of the eye: it
// covers the canvas centre, and its widget's centre ball sits there too.
class InteractiveEventsTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string path = testing::TempDir() + "interactive_events.sc";
        std::ofstream(path) << "camera [ eye 0 0 5 focus 0 0 0 up 0 1 0 angle 60 near-far 0.1 20 ]\n"
                               "mastersubgraph root [ trans [ object sphere [ diffuse 0 0.5 0 ] ] ]\n";
        ui().resize(800, 600);
        ui().loadScene(path);
        std::remove(path.c_str());
        ASSERT_TRUE(ui().scene.isLoaded());
    }

    InteractiveUI& ui() { return panel.ui; }
    TransNode* sphere() { return ui().scene.findSubgraph("root")->node(0); }

    // One canvas event at (x, y) with the given modifier and button state.
    int send(int event, int x, int y, int state = 0, int button = 1) {
        Fl::e_x = x;
        Fl::e_y = y;
        Fl::e_state = state;
        Fl::e_keysym = FL_Button + button;
        return ui().handle(event);
    }
    void shiftClick(int x, int y) {
        send(FL_PUSH, x, y, FL_SHIFT | FL_BUTTON1);
        send(FL_RELEASE, x, y, FL_SHIFT);
    }
    // Where the widget's centre ball is on the canvas.
    void centrePixel(int& x, int& y) {
        const Point3 c = InteractiveWidget::toScreen(ui().scene.getCamera(), ui().widget.getCenter());
        x = static_cast<int>(std::lround((c.x + 1) * 400));
        y = static_cast<int>(std::lround(599 - (c.y + 1) * 300));
    }
    void drag(int x0, int y0, int x1, int y1) {
        send(FL_PUSH, x0, y0, FL_BUTTON1);
        send(FL_DRAG, (x0 + x1) / 2, (y0 + y1) / 2, FL_BUTTON1);
        send(FL_DRAG, x1, y1, FL_BUTTON1);
        send(FL_RELEASE, x1, y1);
    }

    InteractivePanel panel;
};

TEST_F(InteractiveEventsTest, StartState) {
    InteractivePanel fresh;
    EXPECT_EQ(fresh.sceneFileName, "../data/scenes/quillon.sc");
    EXPECT_FALSE(fresh.ui.scene.isLoaded());
    EXPECT_EQ(fresh.ui.widget.getCenter(), Point3(0, 0, 0));
    EXPECT_EQ(fresh.ui.widget.getScale(), scaling(0.5));
    EXPECT_FALSE(fresh.ibarButton->value());
    EXPECT_TRUE(fresh.widgetButton->value());
    EXPECT_TRUE(fresh.followButton->value());
    EXPECT_EQ(fresh.followButton->shortcut(), FL_CTRL + 'w');
}

TEST_F(InteractiveEventsTest, ShiftClickPicksAndPlacesTheWidgetAndTheIBarFocus) {
    const Matrix4 before = sphere()->transform.matrix();
    // Shift at the press: neither the IBar nor the widget takes it, even on the centre ball.
    EXPECT_EQ(send(FL_PUSH, 400, 300, FL_SHIFT | FL_BUTTON1), 1);
    EXPECT_EQ(ui().widget.getDragPart(), InteractiveWidget::kNoPart);
    EXPECT_EQ(send(FL_DRAG, 600, 300, FL_SHIFT | FL_BUTTON1), 1);
    EXPECT_EQ(sphere()->transform.matrix(), before);
    EXPECT_EQ(send(FL_RELEASE, 600, 300, FL_SHIFT), 1);
    EXPECT_EQ(ui().selection.selectedNode, nullptr);  // the release was off the sphere

    shiftClick(400, 300);
    ASSERT_EQ(ui().selection.selectedNode, sphere());
    EXPECT_EQ(sphere()->object->diffuse, Color3(1, 0, 0));
    EXPECT_TRUE(ui().widget.getCenter().approxEqual(Point3(0, 0, 0), 1e-12));
    EXPECT_NEAR(ui().widget.getScale()(0, 0), 0.3 * std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(ui().ibar.getFocusDistance(), 5, 1e-12);
}

// A mesh keeps its file's coordinates, here a box at x 2..4 scaled by half and
// moved back onto the view's centre: the widget goes to the middle of the box,
// sized from the box as a primitive's widget is from the unit cube, and its
// centre ball drags the mesh.
TEST_F(InteractiveEventsTest, AMeshGetsTheWidgetAtTheMiddleOfItsOwnBox) {
    const std::string mesh = testing::TempDir() + "interactive_events_box.obj";
    std::ofstream(mesh) << "v 2 -1 -1\nv 4 -1 -1\nv 4 1 -1\nv 2 1 -1\nv 2 -1 1\nv 4 -1 1\nv 4 1 1\nv 2 1 1\n"
                           "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n";
    const std::string path = testing::TempDir() + "interactive_events_mesh.sc";
    std::ofstream(path)
        << "camera [ eye 0 0 5 focus 0 0 0 up 0 1 0 angle 60 near-far 0.1 20 ]\n"
           "mastersubgraph root [ trans [ translate -1.5 0 0 scale 0.5 0.5 0.5 object mesh [ file " +
               mesh + " ] ] ]\n";
    ui().loadScene(path);
    std::remove(path.c_str());
    ASSERT_TRUE(ui().scene.isLoaded()) << ui().scene.getErrorMessage();
    TransNode* box = ui().scene.findSubgraph("root")->node(0);

    shiftClick(400, 300);
    ASSERT_EQ(ui().selection.selectedNode, box);
    EXPECT_TRUE(ui().widget.getCenter().approxEqual(Point3(0, 0, 0), 1e-12));
    EXPECT_NEAR(ui().widget.getScale()(0, 0), 0.5 * 0.6 * std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(ui().ibar.getFocusDistance(), 5, 1e-12);

    drag(400, 300, 500, 300);
    const Point3 moved = box->transform.matrix() * Point3(3, 0, 0);
    EXPECT_GT(moved.x, 0.3);
    EXPECT_TRUE(ui().widget.getCenter().approxEqual(moved, 1e-12));
    std::remove(mesh.c_str());
}

// A load replaces the nodes: the pick is dropped with them, so a later pick
// gives no colours back to a node that is gone.
TEST_F(InteractiveEventsTest, LoadingASceneDropsThePick) {
    shiftClick(400, 300);
    ASSERT_EQ(ui().selection.selectedNode, sphere());
    ui().loadScene(testing::TempDir() + "no_such_scene.sc");
    EXPECT_FALSE(ui().scene.isLoaded());
    EXPECT_EQ(ui().selection.selectedNode, nullptr);
}

TEST_F(InteractiveEventsTest, RightClickWithoutShiftPicks) {
    send(FL_PUSH, 400, 300, FL_BUTTON3, 3);
    // FLTK has already cleared the button's state bit in its release event.
    send(FL_RELEASE, 400, 300, 0, 3);
    EXPECT_EQ(ui().selection.selectedNode, sphere());
    // Picking empty space deselects and gives the colours back.
    send(FL_PUSH, 20, 20, FL_BUTTON3, 3);
    send(FL_RELEASE, 20, 20, 0, 3);
    EXPECT_EQ(ui().selection.selectedNode, nullptr);
    EXPECT_EQ(sphere()->object->diffuse, Color3(0, 0.5f, 0));
}

TEST_F(InteractiveEventsTest, CentreBallDragsMoveThePickedObjectOnlyWhileFollowing) {
    shiftClick(400, 300);
    drag(400, 300, 500, 300);
    const Point3 moved = sphere()->transform.matrix() * Point3(0, 0, 0);
    EXPECT_GT(moved.x, 0.3);
    EXPECT_TRUE(ui().widget.getCenter().approxEqual(moved, 1e-12));

    panel.followButton->value(0);
    int x, y;
    centrePixel(x, y);
    drag(x, y, x, y - 100);
    EXPECT_TRUE((sphere()->transform.matrix() * Point3(0, 0, 0)).approxEqual(moved, 1e-12));
    EXPECT_GT(ui().widget.getCenter().y, 0.3);

    // Following again: the object moves on from where it is, by the widget's next change.
    panel.followButton->value(1);
    const Point3 widgetBefore = ui().widget.getCenter();
    centrePixel(x, y);
    drag(x, y, x - 50, y);
    const Vector3 step = ui().widget.getCenter() - widgetBefore;
    EXPECT_LT(step.x, -0.1);
    EXPECT_TRUE((sphere()->transform.matrix() * Point3(0, 0, 0)).approxEqual(moved + step, 1e-12));
}

// A busy toolkit may deliver the last motion only with the release: the drag
// still ends where the button was let go.
TEST_F(InteractiveEventsTest, AReleaseAwayFromTheLastMotionEndsTheDragThere) {
    shiftClick(400, 300);
    drag(400, 300, 500, 300);
    const Matrix4 whole = sphere()->transform.matrix();
    const Point3 widgetWhole = ui().widget.getCenter();

    InteractivePanel other;
    other.ui.resize(800, 600);
    const std::string path = testing::TempDir() + "interactive_release.sc";
    std::ofstream(path) << "camera [ eye 0 0 5 focus 0 0 0 up 0 1 0 angle 60 near-far 0.1 20 ]\n"
                           "mastersubgraph root [ trans [ object sphere [ diffuse 0 0.5 0 ] ] ]\n";
    other.ui.loadScene(path);
    std::remove(path.c_str());
    auto send = [&other](int event, int x, int y, int state) {
        Fl::e_x = x;
        Fl::e_y = y;
        Fl::e_state = state;
        Fl::e_keysym = FL_Button + 1;
        return other.ui.handle(event);
    };
    send(FL_PUSH, 400, 300, FL_SHIFT | FL_BUTTON1);
    send(FL_RELEASE, 400, 300, FL_SHIFT);
    send(FL_PUSH, 400, 300, FL_BUTTON1);
    send(FL_DRAG, 450, 300, FL_BUTTON1);
    send(FL_RELEASE, 500, 300, 0);
    EXPECT_TRUE(other.ui.widget.getCenter().approxEqual(widgetWhole, 1e-12));
    const TransNode* moved = other.ui.scene.findSubgraph("root")->node(0);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(moved->transform.matrix()(r, k), whole(r, k), 1e-12);
}

TEST_F(InteractiveEventsTest, WithoutTheWidgetPickingStillWorks) {
    panel.widgetButton->value(0);
    shiftClick(400, 300);
    EXPECT_EQ(ui().selection.selectedNode, sphere());
    EXPECT_EQ(sphere()->object->diffuse, Color3(1, 0, 0));
    const Matrix4 before = sphere()->transform.matrix();
    drag(400, 300, 500, 300);
    EXPECT_EQ(ui().widget.getDragPart(), InteractiveWidget::kNoPart);
    EXPECT_EQ(sphere()->transform.matrix(), before);
    EXPECT_EQ(send(FL_MOVE, 400, 300), 1);
    EXPECT_EQ(ui().widget.getHoverPart(), InteractiveWidget::kNoPart);
}

TEST_F(InteractiveEventsTest, TheIBarTakesPressesOnItsPartsOnly) {
    panel.ibarButton->value(1);
    const Point3 eye = ui().scene.getCamera().getEye();
    // On the I's stem above the middle (the IBar's focus is 7 ahead): a pan, not the widget.
    send(FL_PUSH, 400, 270, FL_BUTTON1);
    EXPECT_NE(ui().ibar.getHandle(), -1);
    EXPECT_EQ(ui().widget.getDragPart(), InteractiveWidget::kNoPart);
    send(FL_DRAG, 480, 270, FL_BUTTON1);
    EXPECT_NE(ui().scene.getCamera().getEye(), eye);
    send(FL_RELEASE, 480, 270);
    EXPECT_EQ(ui().ibar.getDragMode(), 0);
}

}  // namespace
