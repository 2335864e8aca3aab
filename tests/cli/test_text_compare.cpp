/*
 * Checks the comparison of a text with its reference at three levels. linesAgree judges one pair
 * of lines, compareTexts pairs up the lines of whole texts and counts the changed, missing and
 * extra ones, and lineMarks gives the byte ranges to highlight within a pair. The later tests
 * cover the limits: long lines are cut for display, and texts that differ too much are compared by
 * position.
 */
#include <gtest/gtest.h>

#include "cli/TextCompare.h"

namespace {

TEST(TextCompare, LinesAgreeOnTextExactlyAndNumbersWithinTheTolerance) {
    struct Case {
        const char* expected;
        const char* got;
        bool agree;
    };
    // Numbers may differ absolutely or relative to their size. -147.63 and -147.71 are 0.08 apart,
    // about 5e-4 of their size, and agree; 0.3627 and 0.3647 are only 0.002 apart, but that is
    // over 5e-3 of their size, and they do not. The absolute part is needed for -4.44089e-16
    // against 0, where the relative difference is total. Two numbers both written as whole are
    // compared exactly by value, so +1000 equals 1000 and 01 equals 1. The two 17-digit numbers
    // would round to the same double, so they must not be compared as doubles.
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
        {"1000 Cube Hits: 1", "1001 Cube Hits: 1", false},  // whole numbers: absolutely
        {"1000 Cube Hits: 1", "+1000 Cube Hits: 01", true},
        {"n 12345678901234567", "n 12345678901234568", false},  // beyond a double's digits
        {"1000.0 Cube", "1001.0 Cube", true},                   // not a whole number as written
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesAgree(c.expected, c.got, kDefaultTextTolerance), c.agree)
            << c.expected << " | " << c.got;
    // The tolerance comes from the caller: a difference of 0.0005 fails at 0 and passes at 0.01.
    EXPECT_FALSE(linesAgree("(0.181)", "(0.1815)", 0));
    EXPECT_TRUE(linesAgree("(0.181)", "(0.1815)", 0.01));
}

TEST(TextCompare, CountsDifferingAndMissingLines) {
    // The reference's 2 is whole but 2.0001 is not, so the tolerance applies and the pair agrees.
    // The \r of each line end is not counted as a difference.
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

    // The last argument limits how many differences are kept, not how many are counted: three
    // lines are extra, two are stored.
    const TextComparison longer = compareTexts("a\n", "a\nb\nc\nd\n", kDefaultTextTolerance, 2);
    EXPECT_EQ(longer.differing, 3);
    EXPECT_EQ(longer.first.size(), 2U);  // only the first few are kept
    EXPECT_FALSE(longer.first[0].expectedPresent);
}

TEST(TextCompare, ForgivesBomLineEndsAndBlankLinesAtTheEnd) {
    const std::string reference = "a 1\nb 2\nc 3\n";
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows, and the text starts with an a. The other variants use \r\n, a lone \r, no
    // final line end, and blank lines at the end, one of them holding spaces.
    for (const char* got :
         {"\xEF\xBB\xBF"
          "a 1\nb 2\nc 3\n",
          "a 1\r\nb 2\r\nc 3\r\n", "a 1\rb 2\rc 3", "a 1\nb 2\nc 3", "a 1\nb 2\nc 3\n\n  \n\r\n"}) {
        const TextComparison c = compareTexts(reference, got, kDefaultTextTolerance);
        EXPECT_EQ(c.differing, 0) << got;
        // Blank lines at the end must not raise the line count either.
        EXPECT_EQ(c.lines, 3) << got;
    }
    // A blank line inside the text still counts.
    EXPECT_EQ(compareTexts(reference, "a 1\n\nb 2\nc 3\n", kDefaultTextTolerance).extra, 1);
}

TEST(TextCompare, ReAlignsAroundInsertedAndMissingLines) {
    std::string reference;
    // Each line starts with its own whole number, which is compared exactly, so no line can agree
    // with a neighbour and a wrong pairing shows up at once.
    for (int i = 1; i <= 2000; ++i)
        reference += std::to_string(i) + " Cube Hits: 1 | 0." + std::to_string(i) + "\n";
    // Removes the first occurrence together with its line end. The line has to be present, as
    // erase throws when find returns npos.
    auto without = [&reference](const std::string& line) {
        std::string text = reference;
        text.erase(text.find(line), line.size());
        return text;
    };
    struct Case {
        const char* what;
        std::string got;
        long changed, missing, extra;
        LineDifference::Kind firstKind;
        long firstExpected, firstGot;
    };
    // An alignment keeps the order of lines, so a moved line counts once as missing at its old
    // place and once as extra at its new one.
    std::string moved = without("7 Cube Hits: 1 | 0.7\n");
    moved.insert(moved.find("1500 Cube"), "7 Cube Hits: 1 | 0.7\n");
    std::string changedAndShifted = without("30 Cube Hits: 1 | 0.30\n");
    changedAndShifted.replace(changedAndShifted.find("0.900\n"), 5, "0.950");
    const Case cases[] = {
        {"a line inserted", std::string(reference).insert(reference.find("101 Cube"), "my note\n"), 0, 0, 1,
         LineDifference::extra, 100, 101},
        {"a line deleted", without("3 Cube Hits: 1 | 0.3\n"), 0, 1, 0, LineDifference::missing, 3, 2},
        {"a line moved", moved, 0, 1, 1, LineDifference::missing, 7, 6},
        {"a deletion before a change", changedAndShifted, 1, 1, 0, LineDifference::missing, 30, 29},
    };
    for (const Case& c : cases) {
        const TextComparison result = compareTexts(reference, c.got, kDefaultTextTolerance);
        // Compared by position alone, nearly every line after an insertion or deletion would count
        // as changed.
        EXPECT_TRUE(result.aligned) << c.what;
        EXPECT_EQ(result.changed, c.changed) << c.what;
        EXPECT_EQ(result.missing, c.missing) << c.what;
        EXPECT_EQ(result.extra, c.extra) << c.what;
        EXPECT_EQ(result.differing, c.changed + c.missing + c.extra) << c.what;
        ASSERT_FALSE(result.first.empty()) << c.what;
        EXPECT_EQ(result.first[0].kind, c.firstKind) << c.what;
        EXPECT_EQ(result.first[0].expectedLine, c.firstExpected) << c.what;
        EXPECT_EQ(result.first[0].gotLine, c.firstGot) << c.what;
    }
}

TEST(TextCompare, MarksTheDifferingNumbersAndCutsLongLines) {
    // A mark is a pair of byte offsets, start and one past the end. In the first pair 0.2005 fills
    // bytes 21 to 26, giving {21, 27}; 0.028 agrees and gets no mark.
    Marks expected, got;
    lineMarks("0 Cone     Hits: 1 | 0.2005 (0.028, 0.17)", "0 Cone     Hits: 1 | 0.2105 (0.028, 0.19)",
              kDefaultTextTolerance, expected, got);
    EXPECT_EQ(expected, (Marks{{21, 27}, {36, 40}}));
    EXPECT_EQ(got, (Marks{{21, 27}, {36, 40}}));
    // From a piece of another kind on, the rest of both lines differs.
    lineMarks("Hits: 1 of 2", "Hits: one of 2", kDefaultTextTolerance, expected = {}, got = {});
    // A number meets a word at byte 6, so each mark runs to the end of its own line, 12 and 14
    // bytes long.
    EXPECT_EQ(expected, (Marks{{6, 12}}));
    EXPECT_EQ(got, (Marks{{6, 14}}));

    // A hand-in of one enormous line shows only its start, cut at a character's boundary.
    const std::string huge =
        "x " + std::string(kShownLineBytes - 3, 'a') + "\xC3\xA9" + std::string(1 << 20, 'b');
    const TextComparison c = compareTexts("x 1\n", huge, kDefaultTextTolerance);
    ASSERT_EQ(c.first.size(), 1U);
    // The x, the space and the a's fill kShownLineBytes - 1 bytes, and the next character takes
    // two. A cut at the full limit would split it, so one byte fewer is shown.
    EXPECT_EQ(c.first[0].got.size(), kShownLineBytes - 1);
    EXPECT_EQ(c.first[0].gotCut, huge.size() - (kShownLineBytes - 1));
    // The differing part runs far past the cut, so the marks have to be limited to the text that
    // is kept.
    for (const auto& m : c.first[0].gotMarks) EXPECT_LE(m.second, c.first[0].got.size());
}

TEST(TextCompare, TextsTooDifferentToAlignAreComparedLineByLine) {
    // Every line differs: the alignment gives up at its bound instead of taking quadratic time and memory.
    std::string a, b;
    for (int i = 0; i < 20000; ++i) {
        a += "a" + std::to_string(i) + "\n";
        b += "b" + std::to_string(i) + "\n";
    }
    const TextComparison c = compareTexts(a, b, kDefaultTextTolerance);
    EXPECT_FALSE(c.aligned);
    // Both texts have 20000 lines, so comparison by position pairs them all and leaves none
    // missing or extra.
    EXPECT_EQ(c.changed, 20000);
    EXPECT_EQ(c.differing, 20000);
}

}  // namespace
