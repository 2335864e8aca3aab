/*
 * Pins the text of the progress bar and of the closing summary, calling the two formatting
 * functions with made-up times so that no render or clock is involved.
 */
#include <gtest/gtest.h>

#include "cli/Progress.h"

// For a line of spaces alone, find_last_not_of gives npos, and npos + 1 is 0, so everything is
// erased.
std::string trimmed(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

TEST(Progress, BarShowsFractionPercentSecondsAndTimeLeft) {
    EXPECT_EQ(trimmed(progressLine(0.0, 0.0, 10)), "[..........]   0%  0.0 s");  // nothing to go by yet
    // 4.6 marks are cut to 4, and the time left is 1.26 * 0.54 / 0.46 = 1.48 s.
    EXPECT_EQ(trimmed(progressLine(0.46, 1.26, 10)), "[####......]  46%  1.3 s, 1.5 s left");
    EXPECT_EQ(trimmed(progressLine(0.25, 30.0, 10)), "[##........]  25%  30.0 s, 90.0 s left");
    EXPECT_EQ(trimmed(progressLine(1.0, 12.0, 10)), "[##########] 100%  12.0 s");
    EXPECT_EQ(trimmed(progressLine(3.0, 0.0, 4)), "[####] 100%  0.0 s");  // clamped
}

// Each line is drawn over the one before: a shorter one must still cover it.
TEST(Progress, EveryLineHasTheSameLength) {
    const std::size_t length = progressLine(0.0, 0.0).size();
    for (double f : {0.001, 0.5, 0.999, 1.0}) EXPECT_EQ(progressLine(f, 1234.5).size(), length) << f;
}

TEST(Progress, SummaryNamesSizeTypeThreadsTimeAndRate) {
    RenderSummary s;
    s.width = 200;
    s.height = 100;
    s.type = RenderType::ray;
    s.threads = 8;
    s.seconds = 0.5;
    EXPECT_EQ(summaryLine(s), "200x100 ray, 8 threads, 0.500 s, 40000 rays/s");
    s.type = RenderType::path;
    s.samples = 16;
    s.threads = 1;
    // 200 * 100 * 16 samples in 0.5 s make 640000 a second.
    EXPECT_EQ(summaryLine(s), "200x100 path, 1 thread, 0.500 s, 640000 samples/s");
    s.type = RenderType::scanline;
    s.seconds = 0;
    EXPECT_NE(summaryLine(s).find("pixels/s"), std::string::npos);
}
