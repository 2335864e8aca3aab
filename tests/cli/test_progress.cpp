#include <gtest/gtest.h>

#include "cli/Progress.h"

TEST(Progress, BarShowsFractionPercentAndSeconds) {
    EXPECT_EQ(progressLine(0.0, 0.0, 10), "[..........]   0%  0.0 s");
    EXPECT_EQ(progressLine(0.46, 1.26, 10), "[####......]  46%  1.3 s");
    EXPECT_EQ(progressLine(1.0, 12.0, 10), "[##########] 100%  12.0 s");
    EXPECT_EQ(progressLine(3.0, 0.0, 4), "[####] 100%  0.0 s");  // clamped
}

TEST(Progress, SummaryNamesSizeTypeThreadsTimeAndRate) {
    RenderSummary s;
    s.width = 200;
    s.height = 100;
    s.type = BatchRenderType::ray;
    s.threads = 8;
    s.seconds = 0.5;
    EXPECT_EQ(summaryLine(s), "200x100 ray, 8 threads, 0.500 s, 40000 rays/s");
    s.type = BatchRenderType::path;
    s.samples = 16;
    s.threads = 1;
    EXPECT_EQ(summaryLine(s), "200x100 path, 1 thread, 0.500 s, 640000 samples/s");
    s.type = BatchRenderType::scanline;
    s.seconds = 0;
    EXPECT_NE(summaryLine(s).find("pixels/s"), std::string::npos);
}
