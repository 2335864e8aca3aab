#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Two numbers agree when |a - b| <= tolerance * max(1, |a|, |b|): relative for
// large values, absolute near zero, where a printed residue such as 1e-16
// stands for 0.
constexpr double kDefaultTextTolerance = 1e-3;

bool numbersAgree(double a, double b, double tolerance);

// Whether two lines say the same: the text between numbers must match exactly
// and each number must agree with its partner. Two whole numbers (digits only,
// as counts and line numbers are printed) agree within the tolerance taken
// absolutely, so 1000 never passes as 1001. A carriage return or white space
// at the end of a line is not minded.
bool linesAgree(const std::string& expected, const std::string& got, double tolerance);

// Byte ranges [first, second) of a line to highlight.
using Marks = std::vector<std::pair<std::size_t, std::size_t>>;

// Where two lines disagree: each number that does not agree with its partner;
// from where their text parts first part ways (or a number stands against
// text) to the ends of both lines.
void lineMarks(const std::string& expected, const std::string& got, double tolerance, Marks& expectedMarks,
               Marks& gotMarks);

// A line shown to the reader is cut after this many bytes, so that a hand-in of
// one enormous line cannot make the report enormous.
constexpr std::size_t kShownLineBytes = 240;

struct LineDifference {
    enum Kind { changed, missing, extra };
    Kind kind = changed;
    long line = 0;          // from 1: the reference's line; for an extra line, the hand-in's
    long expectedLine = 0;  // the reference's line; for an extra line, the one it follows (0: the start)
    long gotLine = 0;       // the hand-in's line; for a missing line, the one it would follow
    // The lines as shown, cut to kShownLineBytes (the number of bytes cut off
    // beside them), with the differing parts marked within what is shown.
    std::string expected;
    std::string got;
    std::size_t expectedCut = 0;
    std::size_t gotCut = 0;
    Marks expectedMarks;
    Marks gotMarks;
    bool expectedPresent = true;
    bool gotPresent = true;
};

struct TextComparison {
    long differing = 0;  // changed + missing + extra
    long changed = 0;    // lines of the reference answered by a different line
    long missing = 0;    // lines of the reference with nothing in their place
    long extra = 0;      // lines of the hand-in with no place in the reference
    long lines = 0;      // the longer text's line count
    // False when the texts differ too much to be re-aligned within the bounds
    // below; then what lies between their agreeing start and end is compared line by line.
    bool aligned = true;
    std::vector<LineDifference> first;  // the first few differences, for showing
};

// Compares two texts as a reader would: a UTF-8 byte-order mark, the line-ending
// style (\n, \r\n, \r) and blank lines at the end are not minded. The texts are
// re-aligned around inserted and missing lines (a line diff), so one deleted line
// is one difference, not every line after it. The alignment is bounded: it stops
// after kMaxAlignedEdits differences or kAlignBudget line comparisons, and is not
// tried on texts of more than kMaxAlignedLines lines; its memory is 8 bytes per line and at most
// 4 MB for the edits.
constexpr long kMaxAlignedEdits = 1000;
constexpr long long kAlignBudget = 50'000'000;
constexpr std::size_t kMaxAlignedLines = std::size_t{1} << 22;

TextComparison compareTexts(const std::string& expected, const std::string& got, double tolerance,
                            std::size_t keep = 5);
