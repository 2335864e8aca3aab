#include "cli/TextCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where a number starts at i: a digit, or a sign or point followed by one.
bool numberStarts(std::string_view s, std::size_t i) {
    if (isDigit(s[i])) return true;
    std::size_t j = i;
    if (s[j] == '-' || s[j] == '+') ++j;
    if (j < s.size() && s[j] == '.') ++j;
    return j > i && j < s.size() && isDigit(s[j]);
}

struct Piece {
    bool number = false;
    bool integer = false;  // digits only, perhaps signed
    double value = 0;
    std::size_t begin = 0, end = 0;
};

// The next piece of the line from `at`: a number or a run of other text. The
// line is a view into a text whose next byte is white space, a line end or the
// terminating zero (see trimmedEnd), so strtod never reads past it.
Piece nextPiece(std::string_view s, std::size_t& at) {
    Piece piece;
    piece.begin = at;
    if (numberStarts(s, at)) {
        char* end = nullptr;
        piece.value = std::strtod(s.data() + at, &end);
        const std::size_t used = static_cast<std::size_t>(end - (s.data() + at));
        // A digit always parses, so used is at least one.
        at = std::min(s.size(), at + std::max<std::size_t>(used, 1));
        piece.number = true;
        piece.integer = true;
        for (std::size_t k = piece.begin; k < at; ++k)
            if (!isDigit(s[k]) && !(k == piece.begin && (s[k] == '-' || s[k] == '+'))) piece.integer = false;
    } else {
        ++at;
        while (at < s.size() && !numberStarts(s, at)) ++at;
    }
    piece.end = at;
    return piece;
}

// Digits without sign or leading zeros, the sign apart; "-0" is "0".
std::string_view digitsOf(std::string_view number, bool& negative) {
    negative = !number.empty() && number[0] == '-';
    if (!number.empty() && (number[0] == '-' || number[0] == '+')) number.remove_prefix(1);
    while (number.size() > 1 && number[0] == '0') number.remove_prefix(1);
    if (number == "0") negative = false;
    return number;
}

bool piecesAgree(std::string_view a, const Piece& pa, std::string_view b, const Piece& pb, double tolerance) {
    if (pa.number != pb.number) return false;
    const std::string_view textA = a.substr(pa.begin, pa.end - pa.begin);
    const std::string_view textB = b.substr(pb.begin, pb.end - pb.begin);
    if (!pa.number) return textA == textB;
    if (pa.integer && pb.integer) {
        // Counts and line numbers: within the tolerance taken absolutely, and
        // below 1 by their digits, which no rounding of a double can blur.
        if (tolerance < 1) {
            bool negativeA = false, negativeB = false;
            return digitsOf(textA, negativeA) == digitsOf(textB, negativeB) && negativeA == negativeB;
        }
        return std::fabs(pa.value - pb.value) <= tolerance;
    }
    return numbersAgree(pa.value, pb.value, tolerance);
}

std::string_view trimmedEnd(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    return line.substr(0, end);
}

bool agree(std::string_view expectedLine, std::string_view gotLine, double tolerance) {
    const std::string_view expected = trimmedEnd(expectedLine);
    const std::string_view got = trimmedEnd(gotLine);
    if (expected == got) return true;
    std::size_t i = 0, j = 0;
    while (i < expected.size() && j < got.size()) {
        const Piece a = nextPiece(expected, i);
        const Piece b = nextPiece(got, j);
        if (!piecesAgree(expected, a, got, b, tolerance)) return false;
    }
    return i == expected.size() && j == got.size();
}

// The line's text with every number standing as one mark: lines that agree
// have equal shapes, so unequal hashes of them settle most comparisons at once.
std::uint32_t shapeHash(std::string_view line) {
    line = trimmedEnd(line);
    std::uint32_t hash = 2166136261U;
    auto mix = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 16777619U;
    };
    std::size_t at = 0;
    while (at < line.size()) {
        const Piece piece = nextPiece(line, at);
        if (piece.number) {
            mix(0);
            mix(0xff);
        } else {
            for (std::size_t k = piece.begin; k < piece.end; ++k) mix(static_cast<unsigned char>(line[k]));
        }
    }
    return hash;
}

// A text as its reader sees it: without a byte-order mark and blank lines at
// the end, split at \n, \r\n or \r.
class LineCursor {
public:
    explicit LineCursor(const std::string& text) : text_(text) {
        if (text_.size() >= 3 && text_.compare(0, 3, "\xEF\xBB\xBF") == 0) text_.remove_prefix(3);
        // Drop the blank lines at the end (white space only), keeping the last line's end.
        std::size_t end = text_.size();
        std::size_t keep = 0;
        for (std::size_t k = end; k > 0; --k) {
            const char c = text_[k - 1];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                keep = k;
                break;
            }
        }
        text_ = text_.substr(0, keep);
    }
    bool next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        std::size_t end = at_;
        while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
        line = text_.substr(at_, end - at_);
        at_ = end;
        if (at_ < text_.size() && text_[at_] == '\r') ++at_;
        if (at_ < text_.size() && text_[at_] == '\n') ++at_;
        return true;
    }
    std::size_t offset() const { return at_; }
    std::string_view view() const { return text_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The lines of a text by their starts (a few bytes each); the line runs to the next \r or \n.
struct LineIndex {
    std::string_view text;
    std::vector<std::uint32_t> starts;
    std::string_view operator[](std::size_t i) const {
        const std::size_t begin = starts[i];
        std::size_t end = begin;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        return text.substr(begin, end - begin);
    }
    std::size_t size() const { return starts.size(); }
};

std::size_t countLines(const std::string& text) {
    LineCursor cursor(text);
    std::string_view line;
    std::size_t count = 0;
    while (cursor.next(line)) ++count;
    return count;
}

LineIndex indexLines(const std::string& text, std::size_t count) {
    LineCursor cursor(text);
    LineIndex index;
    index.text = cursor.view();
    index.starts.reserve(count);
    std::string_view line;
    for (std::size_t at = 0; cursor.next(line); at = cursor.offset())
        index.starts.push_back(static_cast<std::uint32_t>(at));
    return index;
}

// s cut for showing: at most kShownLineBytes, not inside a UTF-8 sequence.
std::string shown(std::string_view s, std::size_t& cut) {
    if (s.size() <= kShownLineBytes) {
        cut = 0;
        return std::string(s);
    }
    std::size_t end = kShownLineBytes;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    cut = s.size() - end;
    return std::string(s.substr(0, end));
}

// Where two lines disagree, looked for up to `limit` bytes into each.
void marksOf(std::string_view expectedLine, std::string_view gotLine, double tolerance, std::size_t limit,
             Marks& expectedMarks, Marks& gotMarks) {
    const std::string_view expected = trimmedEnd(expectedLine);
    const std::string_view got = trimmedEnd(gotLine);
    std::size_t i = 0, j = 0;
    while (i < expected.size() && j < got.size() && (i < limit || j < limit)) {
        const std::size_t startA = i, startB = j;
        const Piece a = nextPiece(expected, i);
        const Piece b = nextPiece(got, j);
        if (a.number != b.number) {
            i = startA;
            j = startB;
            break;
        }
        if (!a.number && !piecesAgree(expected, a, got, b, tolerance)) {
            // The text parts part ways: what follows no longer lines up.
            std::size_t same = 0;
            while (a.begin + same < a.end && b.begin + same < b.end &&
                   expected[a.begin + same] == got[b.begin + same])
                ++same;
            i = a.begin + same;
            j = b.begin + same;
            break;
        }
        if (!piecesAgree(expected, a, got, b, tolerance)) {
            expectedMarks.emplace_back(a.begin, a.end);
            gotMarks.emplace_back(b.begin, b.end);
        }
    }
    if (i < expected.size() && i < limit) expectedMarks.emplace_back(i, expected.size());
    if (j < got.size() && j < limit) gotMarks.emplace_back(j, got.size());
}

void clip(Marks& marks, std::size_t size) {
    Marks kept;
    for (const auto& m : marks)
        if (m.first < size) kept.emplace_back(m.first, std::min(m.second, size));
    marks.swap(kept);
}

// Collects the differences in order and keeps the first few for showing.
class DifferenceList {
public:
    DifferenceList(TextComparison& result, double tolerance, std::size_t keep)
        : result_(result), tolerance_(tolerance), keep_(keep) {}

    // Line numbers from 0 here; an absent side is given as an empty view with its place.
    void add(LineDifference::Kind kind, std::size_t expectedAt, std::string_view expected, std::size_t gotAt,
             std::string_view got) {
        ++result_.differing;
        if (kind == LineDifference::changed) ++result_.changed;
        if (kind == LineDifference::missing) ++result_.missing;
        if (kind == LineDifference::extra) ++result_.extra;
        if (result_.first.size() >= keep_) return;
        LineDifference d;
        d.kind = kind;
        d.expectedPresent = kind != LineDifference::extra;
        d.gotPresent = kind != LineDifference::missing;
        // An absent line is placed after the line before it, counted from 1.
        d.expectedLine = static_cast<long>(expectedAt) + (d.expectedPresent ? 1 : 0);
        d.gotLine = static_cast<long>(gotAt) + (d.gotPresent ? 1 : 0);
        d.line = d.expectedPresent ? d.expectedLine : d.gotLine;
        const std::string_view a = trimmedEnd(expected), b = trimmedEnd(got);
        if (d.expectedPresent) d.expected = shown(a, d.expectedCut);
        if (d.gotPresent) d.got = shown(b, d.gotCut);
        if (kind == LineDifference::changed) {
            marksOf(a, b, tolerance_, kShownLineBytes, d.expectedMarks, d.gotMarks);
        } else if (d.expectedPresent) {
            d.expectedMarks.emplace_back(0, a.size());
        } else {
            d.gotMarks.emplace_back(0, b.size());
        }
        clip(d.expectedMarks, d.expected.size());
        clip(d.gotMarks, d.got.size());
        result_.first.push_back(std::move(d));
    }

private:
    TextComparison& result_;
    double tolerance_;
    std::size_t keep_;
};

enum class Step : unsigned char { same, remove, insert };

// Myers' greedy difference of a[0, n) and b[0, m) with the given equality. Fills
// the steps in order; false when more than maxEdits are needed or more than
// budget comparisons made. Its memory is (edits + 1)^2 integers.
template <typename Equal>
bool alignLines(long n, long m, Equal equal, long maxEdits, long long budget, std::vector<Step>& steps) {
    const long limit = std::min(maxEdits, n + m);
    std::vector<std::int32_t> v(static_cast<std::size_t>(2 * limit + 3), 0);
    const long offset = limit + 1;
    std::vector<std::int32_t> trace;  // round d holds v[-d..d] from d * d
    long edits = -1;
    for (long d = 0; d <= limit && edits < 0; ++d) {
        for (long k = -d; k <= d; k += 2) {
            long x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                    : v[offset + k - 1] + 1;
            long y = x - k;
            while (x < n && y < m) {
                if (--budget < 0) return false;
                if (!equal(x, y)) break;
                ++x;
                ++y;
            }
            v[offset + k] = static_cast<std::int32_t>(x);
            if (x >= n && y >= m) edits = d;
        }
        trace.insert(trace.end(), v.begin() + (offset - d), v.begin() + (offset + d + 1));
    }
    if (edits < 0) return false;
    // Walk back from the end, one edit per round.
    std::vector<Step> reversed;
    long x = n, y = m;
    for (long d = edits; d > 0; --d) {
        const std::int32_t* prev =
            trace.data() + (d - 1) * (d - 1) + (d - 1);  // prev[k] for k in [-(d-1), d-1]
        const long k = x - y;
        const bool down = k == -d || (k != d && prev[k - 1] < prev[k + 1]);
        const long prevK = down ? k + 1 : k - 1;
        const long prevX = prev[prevK];
        const long prevY = prevX - prevK;
        while (x > (down ? prevX : prevX + 1) && y > (down ? prevY + 1 : prevY)) {
            reversed.push_back(Step::same);
            --x;
            --y;
        }
        reversed.push_back(down ? Step::insert : Step::remove);
        x = prevX;
        y = prevY;
    }
    while (x > 0 && y > 0) {
        reversed.push_back(Step::same);
        --x;
        --y;
    }
    steps.assign(reversed.rbegin(), reversed.rend());
    return true;
}

// Line by line from the given starts: what cannot be re-aligned.
void compareInPlace(const LineIndex& a, std::size_t ia, std::size_t enda, const LineIndex& b, std::size_t ib,
                    std::size_t endb, double tolerance, DifferenceList& list) {
    for (; ia < enda && ib < endb; ++ia, ++ib)
        if (!agree(a[ia], b[ib], tolerance)) list.add(LineDifference::changed, ia, a[ia], ib, b[ib]);
    for (; ia < enda; ++ia) list.add(LineDifference::missing, ia, a[ia], ib, std::string_view());
    for (; ib < endb; ++ib) list.add(LineDifference::extra, ia, std::string_view(), ib, b[ib]);
}

}  // namespace

bool numbersAgree(double a, double b, double tolerance) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    if (a == b) return true;  // equal infinities too
    const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= tolerance * scale;
}

bool linesAgree(const std::string& expected, const std::string& got, double tolerance) {
    return agree(expected, got, tolerance);
}

void lineMarks(const std::string& expected, const std::string& got, double tolerance, Marks& expectedMarks,
               Marks& gotMarks) {
    marksOf(expected, got, tolerance, std::max(expected.size(), got.size()), expectedMarks, gotMarks);
}

TextComparison compareTexts(const std::string& expected, const std::string& got, double tolerance,
                            std::size_t keep) {
    TextComparison result;
    DifferenceList list(result, tolerance, keep);
    const std::size_t countA = countLines(expected), countB = countLines(got);
    result.lines = static_cast<long>(std::max(countA, countB));
    // Line starts are kept in 32 bits; the grader reads far smaller texts.
    const bool indexable = countA <= kMaxAlignedLines && countB <= kMaxAlignedLines &&
                           expected.size() < (std::size_t{1} << 32) && got.size() < (std::size_t{1} << 32);
    if (!indexable) {
        // Too long to align: line by line, streaming.
        result.aligned = false;
        LineCursor a(expected), b(got);
        std::string_view lineA, lineB;
        std::size_t ia = 0, ib = 0;
        bool moreA = a.next(lineA), moreB = b.next(lineB);
        for (; moreA && moreB; moreA = a.next(lineA), moreB = b.next(lineB), ++ia, ++ib)
            if (!agree(lineA, lineB, tolerance)) list.add(LineDifference::changed, ia, lineA, ib, lineB);
        for (; moreA; moreA = a.next(lineA), ++ia) list.add(LineDifference::missing, ia, lineA, ib, {});
        for (; moreB; moreB = b.next(lineB), ++ib) list.add(LineDifference::extra, ia, {}, ib, lineB);
        return result;
    }
    const LineIndex a = indexLines(expected, countA);
    const LineIndex b = indexLines(got, countB);
    // The agreeing start and end need no alignment.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && agree(a[head], b[head], tolerance)) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           agree(a[a.size() - 1 - tail], b[b.size() - 1 - tail], tolerance))
        ++tail;
    const std::size_t endA = a.size() - tail, endB = b.size() - tail;
    const long n = static_cast<long>(endA - head), m = static_cast<long>(endB - head);
    if (n == 0 && m == 0) return result;

    std::vector<std::uint32_t> hashA(static_cast<std::size_t>(n)), hashB(static_cast<std::size_t>(m));
    for (long k = 0; k < n; ++k) hashA[static_cast<std::size_t>(k)] = shapeHash(a[head + k]);
    for (long k = 0; k < m; ++k) hashB[static_cast<std::size_t>(k)] = shapeHash(b[head + k]);
    auto equal = [&](long x, long y) {
        return hashA[static_cast<std::size_t>(x)] == hashB[static_cast<std::size_t>(y)] &&
               agree(a[head + x], b[head + y], tolerance);
    };
    std::vector<Step> steps;
    if (!alignLines(n, m, equal, kMaxAlignedEdits, kAlignBudget, steps)) {
        result.aligned = false;
        compareInPlace(a, head, endA, b, head, endB, tolerance, list);
        return result;
    }
    // Each run between agreeing lines: its removed and inserted lines paired
    // in order as changed lines, the rest missing or extra.
    std::size_t ia = head, ib = head;
    for (std::size_t s = 0; s < steps.size();) {
        if (steps[s] == Step::same) {
            ++ia;
            ++ib;
            ++s;
            continue;
        }
        std::size_t removed = 0, inserted = 0;
        for (; s < steps.size() && steps[s] != Step::same; ++s)
            (steps[s] == Step::remove ? removed : inserted)++;
        const std::size_t pairs = std::min(removed, inserted);
        for (std::size_t k = 0; k < pairs; ++k)
            list.add(LineDifference::changed, ia + k, a[ia + k], ib + k, b[ib + k]);
        for (std::size_t k = pairs; k < removed; ++k)
            list.add(LineDifference::missing, ia + k, a[ia + k], ib + pairs, std::string_view());
        for (std::size_t k = pairs; k < inserted; ++k)
            list.add(LineDifference::extra, ia + pairs, std::string_view(), ib + k, b[ib + k]);
        ia += removed;
        ib += inserted;
    }
    return result;
}
