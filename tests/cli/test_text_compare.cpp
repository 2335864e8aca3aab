#include <gtest/gtest.h>

#include "cli/TextCompare.h"

namespace {

TEST(TextCompare, LinesAgreeOnTextExactlyAndNumbersWithinTheTolerance) {
    struct Case {
        const char* expected;
        const char* got;
        bool agree;
    };
    const Case cases[] = {
        {"0 Cube     Hits: 1 | 0.618 (0.181, 0.3627, 0.5)", "0 Cube     Hits: 1 | 0.618 (0.181, 0.3627, 0.5)",
         true},
        {"(0.181, 0.3627, 0.5)", "(0.181, 0.3628, 0.5)", true},   // the last printed digit
        {"(0.181, 0.3627, 0.5)", "(0.181, 0.3647, 0.5)", false},  // 2e-3 apart
        {"(-0.127775, 0.958315, -4.44089e-16, 0)", "(-0.127775, 0.958315, 0, 0)", true},  // a residue
        {"(0, 0, -9.90868, -147.63)", "(0, 0, -9.90868, -147.71)", true},                 // relative
        {"(0, 0, -9.90868, -147.63)", "(0, 0, -9.90868, 147.63)", false},                 // the sign
        {"1e+06", "1000500", true},
        {"0 Cone     Hits: 1", "0 Cone     Hits: 2", false},
        {"0 Cone     Hits: 1", "0 Cube     Hits: 1", false},
        {"0 Cone     Hits: 1", "0 Cone    Hits: 1", false},  // spacing is part of the format
        {"Frame # 5 of sequence 1:", "Frame # 5 of sequence 1:\r", true},
        {"Frame # 5 of sequence 1:", "Frame # 5 of sequence 1:  ", true},
        {"(1, 2)", "(1, 2, 3)", false},
        {"(1, 2, 3)", "(1, 2)", false},
        {"(nan, 1)", "(nan, 1)", true},
        {"(nan, 1)", "(-nan, 1)", false},
        {"", "", true},
        {"", "0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesAgree(c.expected, c.got, kDefaultTextTolerance), c.agree)
            << c.expected << " | " << c.got;
    EXPECT_FALSE(linesAgree("(0.181)", "(0.1815)", 0));
    EXPECT_TRUE(linesAgree("(0.181)", "(0.1815)", 0.01));
}

TEST(TextCompare, CountsDifferingAndMissingLines) {
    const TextComparison same = compareTexts("a 1\nb 2\n", "a 1\r\nb 2.0001\r\n", kDefaultTextTolerance);
    EXPECT_EQ(same.differing, 0);
    EXPECT_EQ(same.lines, 2);

    const TextComparison shorter =
        compareTexts("a 1\nb 2\nc 3\nd 4\n", "a 1\nb 5\nc 3\n", kDefaultTextTolerance);
    EXPECT_EQ(shorter.differing, 2);
    EXPECT_EQ(shorter.lines, 4);
    ASSERT_EQ(shorter.first.size(), 2U);
    EXPECT_EQ(shorter.first[0].line, 2);
    EXPECT_EQ(shorter.first[0].got, "b 5");
    EXPECT_EQ(shorter.first[1].line, 4);
    EXPECT_FALSE(shorter.first[1].gotPresent);

    const TextComparison longer = compareTexts("a\n", "a\nb\nc\nd\n", kDefaultTextTolerance, 2);
    EXPECT_EQ(longer.differing, 3);
    EXPECT_EQ(longer.first.size(), 2U);  // only the first few are kept
    EXPECT_FALSE(longer.first[0].expectedPresent);
}

}  // namespace
