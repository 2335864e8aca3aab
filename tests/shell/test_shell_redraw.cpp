#include <gtest/gtest.h>

#include <chrono>

#include <FL/Fl.H>

#include "app/GLWindow.h"
#include "app/MainUI.h"

namespace {

// Pumps the event loop until the redraw chain has ended (or a deadline generous
// for a busy machine: a wait returns early whenever an event comes, so it is counted
// in time, not in waits).
void settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Fl::has_timeout(redrawTimeout) && std::chrono::steady_clock::now() < end) Fl::wait(0.01);
    for (int i = 0; i < 20; ++i) Fl::wait(0.0);
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        theGLWindow = ui.glWindow;
        // Clear of the control windows, which open at the top-left: an uncovered
        // canvas would draw again on its own and spoil the count.
        ui.mainWindow->position(500, 300);
        ui.mainWindow->show();
        for (int i = 0; i < 200 && !ui.glWindow->shown(); ++i) Fl::wait(0.01);
        Fl::flush();
        settle();
    }
    void TearDown() override {
        ui.glWindow->setMode(-1);
        settle();  // while shown: a hidden canvas never draws, so the chain would not end
        ui.mainWindow->hide();
        theGLWindow = nullptr;
    }
    MainUI ui;
};

TEST_F(ShellTest, SwitchShowsOnlyThatControlWindowAndRedrawsTwice) {
    ui.glWindow->setMode(7);
    EXPECT_EQ(redrawCountdown, 2);
    settle();
    // One draw at once, one about 0.05 s later, and the chain then stops.
    EXPECT_EQ(redrawCountdown, 0);
    EXPECT_FALSE(Fl::has_timeout(redrawTimeout));
    EXPECT_TRUE(ui.glWindow->shapesPanel.window->shown());
    EXPECT_FALSE(ui.glWindow->brushPanel.window->shown());
    EXPECT_EQ(ui.glWindow->modeId(), 7);

    ui.glWindow->setMode(9);
    settle();
    EXPECT_FALSE(ui.glWindow->shapesPanel.window->shown());
    EXPECT_TRUE(ui.glWindow->intersectionPanel.window->shown());
}

TEST_F(ShellTest, PickingTheCurrentModeAgainRequestsNoRedraw) {
    ui.glWindow->setMode(6);
    settle();
    redrawCountdown = -7;
    ui.glWindow->setMode(6);
    EXPECT_EQ(redrawCountdown, -7);
    EXPECT_FALSE(Fl::has_timeout(redrawTimeout));
}

TEST_F(ShellTest, UnknownIdHidesEveryControlWindowAndLeavesNoMode) {
    ui.glWindow->setMode(12);
    settle();
    ui.glWindow->setMode(42);
    settle();
    EXPECT_FALSE(ui.glWindow->renderingPanel.window->shown());
    EXPECT_EQ(ui.glWindow->modeId(), 42);
}

}  // namespace
