#include "cli/TextCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where a number starts at i: a digit, or a sign or point followed by one.
bool numberStarts(const std::string& s, std::size_t i) {
    if (isDigit(s[i])) return true;
    std::size_t j = i;
    if (s[j] == '-' || s[j] == '+') ++j;
    if (j < s.size() && s[j] == '.') ++j;
    return j > i && j < s.size() && isDigit(s[j]);
}

// The next piece of the line: a number (value set, true) or a run of other text.
bool nextPiece(const std::string& s, std::size_t& at, std::string& text, double& value) {
    if (numberStarts(s, at)) {
        char* end = nullptr;
        value = std::strtod(s.c_str() + at, &end);
        const std::size_t used = static_cast<std::size_t>(end - (s.c_str() + at));
        // A digit always parses, so used is at least one.
        at += std::max<std::size_t>(used, 1);
        return true;
    }
    const std::size_t start = at;
    ++at;
    while (at < s.size() && !numberStarts(s, at)) ++at;
    text = s.substr(start, at - start);
    return false;
}

std::string trimmedEnd(const std::string& line) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    return line.substr(0, end);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool numbersAgree(double a, double b, double tolerance) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    if (a == b) return true;  // equal infinities too
    const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= tolerance * scale;
}

bool linesAgree(const std::string& expectedLine, const std::string& gotLine, double tolerance) {
    const std::string expected = trimmedEnd(expectedLine);
    const std::string got = trimmedEnd(gotLine);
    std::size_t i = 0, j = 0;
    while (i < expected.size() && j < got.size()) {
        std::string textA, textB;
        double a = 0, b = 0;
        const bool numberA = nextPiece(expected, i, textA, a);
        const bool numberB = nextPiece(got, j, textB, b);
        if (numberA != numberB) return false;
        if (numberA ? !numbersAgree(a, b, tolerance) : textA != textB) return false;
    }
    return i == expected.size() && j == got.size();
}

TextComparison compareTexts(const std::string& expected, const std::string& got, double tolerance,
                            std::size_t keep) {
    const std::vector<std::string> a = splitLines(expected);
    const std::vector<std::string> b = splitLines(got);
    TextComparison result;
    result.lines = static_cast<long>(std::max(a.size(), b.size()));
    for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
        const bool inA = k < a.size(), inB = k < b.size();
        if (inA && inB && linesAgree(a[k], b[k], tolerance)) continue;
        ++result.differing;
        if (result.first.size() < keep) {
            LineDifference d;
            d.line = static_cast<long>(k) + 1;
            d.expectedPresent = inA;
            d.gotPresent = inB;
            if (inA) d.expected = trimmedEnd(a[k]);
            if (inB) d.got = trimmedEnd(b[k]);
            result.first.push_back(d);
        }
    }
    return result;
}
