#include <gtest/gtest.h>

#include <vector>

#include "brush/UndoHistory.h"

namespace {

// A picture of width x 1 pixels all of one value, told apart by it.
struct Canvas {
    std::vector<unsigned char> pixels;
    int width = 0, height = 1;
    void paint(int w, unsigned char value) {
        width = w;
        pixels.assign(3 * static_cast<size_t>(w), value);
    }
    unsigned char value() const { return pixels.empty() ? 0 : pixels[0]; }
};

TEST(UndoHistory, UndoesAndRedoesInOrderAndANewActionForgetsRedo) {
    UndoHistory history;
    Canvas c;
    c.paint(4, 0);
    for (unsigned char v = 1; v <= 30; ++v) {  // thirty actions, each painting its number
        history.record(c.pixels, c.width, c.height);
        c.paint(4, v);
    }
    for (int v = 29; v >= 0; --v) {
        ASSERT_TRUE(history.undo(c.pixels, c.width, c.height));
        EXPECT_EQ(c.value(), v);
    }
    EXPECT_FALSE(history.undo(c.pixels, c.width, c.height));
    EXPECT_EQ(c.value(), 0);
    for (int v = 1; v <= 3; ++v) {
        ASSERT_TRUE(history.redo(c.pixels, c.width, c.height));
        EXPECT_EQ(c.value(), v);
    }
    history.record(c.pixels, c.width, c.height);
    c.paint(4, 99);
    EXPECT_FALSE(history.redo(c.pixels, c.width, c.height));
    EXPECT_EQ(history.redoSteps(), 0u);
    ASSERT_TRUE(history.undo(c.pixels, c.width, c.height));
    EXPECT_EQ(c.value(), 3);
}

TEST(UndoHistory, ReadImageOfAnotherSizeIsUndoneToTheOldSize) {
    UndoHistory history;
    Canvas c;
    c.paint(4, 7);
    history.record(c.pixels, c.width, c.height);
    c.paint(10, 8);
    ASSERT_TRUE(history.undo(c.pixels, c.width, c.height));
    EXPECT_EQ(c.width, 4);
    EXPECT_EQ(c.pixels.size(), 12u);
    EXPECT_EQ(history.bytes(), 30u);
    ASSERT_TRUE(history.redo(c.pixels, c.width, c.height));
    EXPECT_EQ(c.width, 10);
    EXPECT_EQ(c.value(), 8);
    EXPECT_EQ(history.bytes(), 12u);
}

// The canvas's own picture: 46 steps within the default budget, the oldest dropped beyond.
TEST(UndoHistory, BudgetKeepsTheNewestStepsAndAlwaysOne) {
    const int w = 800 * 600;  // as many "pixels" of one row as the canvas has
    UndoHistory history;
    Canvas c;
    c.paint(w, 0);
    for (int v = 1; v <= 60; ++v) {
        history.record(c.pixels, c.width, c.height);
        c.paint(w, static_cast<unsigned char>(v));
        EXPECT_LE(history.bytes(), UndoHistory::kDefaultBudget);
    }
    EXPECT_EQ(history.undoSteps(), 46u);
    while (history.undo(c.pixels, c.width, c.height)) {
    }
    EXPECT_EQ(c.value(), 60 - 46);
    // Undoing moves copies to the redo list: the budget holds them all.
    EXPECT_EQ(history.redoSteps(), 46u);
    EXPECT_LE(history.bytes(), UndoHistory::kDefaultBudget);

    // A picture larger than the budget can still be undone once.
    UndoHistory small(100);
    c.paint(50, 1);
    for (unsigned char v = 2; v <= 4; ++v) {
        small.record(c.pixels, c.width, c.height);
        c.paint(50, v);
    }
    EXPECT_EQ(small.undoSteps(), 1u);
    ASSERT_TRUE(small.undo(c.pixels, c.width, c.height));
    EXPECT_EQ(c.value(), 3);
    ASSERT_TRUE(small.redo(c.pixels, c.width, c.height));
    EXPECT_EQ(c.value(), 4);
}

}  // namespace
