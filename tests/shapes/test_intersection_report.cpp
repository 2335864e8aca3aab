/*
 * Fixes the exact text of the intersection report, which has four lines per ray, in the order
 * cube, cylinder, cone, sphere. The tests compare reports with known lines and with the report of
 * another seed, and check the Halton sequence and the writing to a file separately.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shapes/IntersectionReport.h"

namespace {

std::vector<std::string> reportLines(int seed) {
    std::ostringstream out;
    writeIntersectionReport(out, seed);
    std::istringstream in(out.str());
    std::vector<std::string> lines;
    // A final newline yields no extra empty line, so the size is the number of report lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The line without its leading ray number.
std::string afterNumber(const std::string& line) { return line.substr(line.find(' ')); }

TEST(Halton5, FirstTwoPoints) {
    Halton5 h;
    // The sequence stands before its first point, so advance() must come before the first read.
    h.advance();
    const double first[5] = {1.0 / 2, 1.0 / 3, 1.0 / 5, 1.0 / 7, 1.0 / 11};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(h[k], first[k], 1e-15);
    h.advance();
    // Index 2 mirrors to 2/b in the bases above 2. In base 2 it is written 10, which mirrors to
    // 0.01, or 1/4.
    const double second[5] = {1.0 / 4, 2.0 / 3, 2.0 / 5, 2.0 / 7, 2.0 / 11};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(h[k], second[k], 1e-15);
}

TEST(Report, SeedZeroBeginsWithTheReferenceLines) {
    const std::vector<std::string> lines = reportLines(0);
    // 1638 rays with four shapes each make 6552 lines, so the last ray from seed 0 is 1637.
    ASSERT_EQ(lines.size(), 6552u);
    EXPECT_EQ(lines[0], "0 Cube     Hits: 1 | 0.618 (0.181, 0.3627, 0.5) (0, 0, 1)");
    EXPECT_EQ(lines[1], "0 Cylinder Hits: 1 | 0.5822 (0.1679, 0.3463, 0.471) (0.3358, 0, 0.9419)");
    EXPECT_EQ(lines[2], "0 Cone     Hits: 1 | 0.2005 (0.02801, 0.1708, 0.1622) (0.1522, 0.4472, 0.8814)");
    EXPECT_EQ(lines[3], "0 Sphere   Hits: 1 | 0.4725 (0.1277, 0.2959, 0.3823) (0.2554, 0.5918, 0.7646)");
    EXPECT_EQ(lines[4 * 2 + 2], "2 Cone     Hits: 0");
    EXPECT_EQ(lines.back().substr(0, 15), "1637 Sphere   H");
}

TEST(Report, SeedSkipsRaysAndNumbersFromIt) {
    const std::vector<std::string> zero = reportLines(0);
    const std::vector<std::string> five = reportLines(5);
    ASSERT_EQ(five.size(), 6552u);
    EXPECT_EQ(five.front().substr(0, 7), "5 Cube ");
    EXPECT_EQ(five.back().substr(0, 12), "1642 Sphere ");
    // Five skipped rays are 20 lines, so the two reports overlap with that shift until seed 0's
    // lines run out.
    for (std::size_t j = 0; j + 20 < zero.size(); ++j) ASSERT_EQ(five[j], zero[j + 20]) << j;

    // A negative seed skips nothing: ray -3 is the sequence's first ray.
    const std::vector<std::string> negative = reportLines(-3);
    EXPECT_EQ(negative[0], "-3" + afterNumber(zero[0]));
    // Numbering still starts at the seed: -3 + 1637 is 1634.
    EXPECT_EQ(negative.back().substr(0, 5), "1634 ");
}

TEST(Report, FileIsReplacedOrLeftAloneWhenItCannotBeOpened) {
    const std::string path = ::testing::TempDir() + "report_fixture.txt";
    std::ofstream(path) << "old contents that are longer than nothing\n";
    ASSERT_TRUE(writeIntersectionReportFile(path.c_str(), 0));
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    // Finding the new line first shows that the old text was replaced and not appended to.
    EXPECT_EQ(first, "0 Cube     Hits: 1 | 0.618 (0.181, 0.3627, 0.5) (0, 0, 1)");
    std::remove(path.c_str());

    // The missing folder makes the opening fail, which must return false and create nothing.
    const std::string unreachable = ::testing::TempDir() + "no_such_folder/report.txt";
    EXPECT_FALSE(writeIntersectionReportFile(unreachable.c_str(), 0));
    EXPECT_FALSE(std::ifstream(unreachable).good());
}

}  // namespace
