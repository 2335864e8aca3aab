#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the OBJ and PLY readers share: reading words and numbers off a line,
// the limits every file is held to, and cutting polygons into triangles.

bool isSpace(char c);

// A cursor over one line of text.
struct Line {
    const char* p;
    const char* end;

    void skipSpace() {
        while (p < end && isSpace(*p)) ++p;
    }
    std::string_view word() {
        skipSpace();
        const char* start = p;
        while (p < end && !isSpace(*p)) ++p;
        return {start, static_cast<std::size_t>(p - start)};
    }
    bool atEnd() {
        skipSpace();
        return p == end;
    }
};

// A whole word as a number, nothing else around it. A number beyond double's
// range is refused (not read as 0 or infinity); "nan" and "inf" read as such
// and are refused by finishMesh.
bool toFloat(std::string_view w, float& out);
bool toDouble(std::string_view w, double& out);
bool toIndex(std::string_view w, long long& out);

std::string lineError(std::size_t line, const std::string& what);

// True, with error set, when a file claims more than limit of what.
bool tooMany(std::uint64_t count, std::size_t limit, const char* what, std::string& error);

// Polygons with more corners than this are fanned from their first corner
// without looking at their shape: cutting ears costs the square of the corners.
constexpr std::size_t maxEarClippedCorners = 64;

// Appends the triangles of one polygon (its corners' indices into positions,
// x y z each) to triangles, as corner numbers of the polygon (0 its first
// corner), three a triangle. A convex polygon is fanned from its first corner; a non-convex one
// is cut ear by ear in its own plane, so the triangles cover exactly its area.
// A self-intersecting polygon has no such cut: ears are cut while there are
// some, and what is left is fanned.
void triangulatePolygon(const std::vector<float>& positions, const std::vector<std::uint32_t>& polygon,
                        std::vector<std::uint32_t>& triangles);
