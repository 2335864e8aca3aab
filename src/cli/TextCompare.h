#pragma once

#include <string>
#include <vector>

// Two numbers agree when |a - b| <= tolerance * max(1, |a|, |b|): relative for
// large values, absolute near zero, where a printed residue such as 1e-16
// stands for 0.
constexpr double kDefaultTextTolerance = 1e-3;

bool numbersAgree(double a, double b, double tolerance);

// Whether two lines say the same: the text between numbers must match exactly
// and each number must agree with its partner. A carriage return or white
// space at the end of a line is not minded.
bool linesAgree(const std::string& expected, const std::string& got, double tolerance);

struct LineDifference {
    long line = 0;  // from 1
    std::string expected;
    std::string got;
    bool expectedPresent = true;
    bool gotPresent = true;
};

struct TextComparison {
    long differing = 0;                 // lines that disagree, a line present in only one text included
    long lines = 0;                     // the longer text's line count
    std::vector<LineDifference> first;  // the first few differing lines, for showing
};

TextComparison compareTexts(const std::string& expected, const std::string& got, double tolerance,
                            std::size_t keep = 5);
