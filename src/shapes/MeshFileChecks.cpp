#include "shapes/MeshFileChecks.h"

#include <charconv>
#include <cmath>
#include <system_error>

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A whole word as a number; "nan" and "inf" read as such and are refused later.
bool toFloat(std::string_view w, float& out) {
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    if (w.empty()) return false;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond float's range: infinite, or zero for tiny magnitudes.
        double d = 0;
        const auto rd = std::from_chars(w.data(), w.data() + w.size(), d);
        // Beyond double too: refused, as the PLY reader refuses it.
        if (rd.ec != std::errc() || rd.ptr != w.data() + w.size()) return false;
        out = static_cast<float>(d);
        return true;
    }
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

bool toDouble(std::string_view w, double& out) {
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    if (w.empty()) return false;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

bool toIndex(std::string_view w, long long& out) {
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    if (w.empty()) return false;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

std::string lineError(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

bool tooMany(std::uint64_t count, std::size_t limit, const char* what, std::string& error) {
    if (count <= limit) return false;
    error = "more than " + std::to_string(limit) + " " + what;
    return true;
}

namespace {

struct Point2d {
    double x, y;
};

double cross(const Point2d& o, const Point2d& a, const Point2d& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether p lies in the closed triangle abc, counter-clockwise.
bool inside(const Point2d& p, const Point2d& a, const Point2d& b, const Point2d& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// The corners given, as a fan from the first.
void fan(const std::vector<std::uint32_t>& corners, std::vector<std::uint32_t>& triangles) {
    for (std::size_t c = 1; c + 1 < corners.size(); ++c) {
        triangles.push_back(corners[0]);
        triangles.push_back(corners[c]);
        triangles.push_back(corners[c + 1]);
    }
}

}  // namespace

void triangulatePolygon(const std::vector<float>& positions, const std::vector<std::uint32_t>& polygon,
                        std::vector<std::uint32_t>& triangles) {
    const std::size_t n = polygon.size();
    std::vector<std::uint32_t> ring(n);
    for (std::size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(i);
    if (n <= 3 || n > maxEarClippedCorners) return fan(ring, triangles);
    // The polygon's plane by Newell's method, then its corners in the two axes the normal leans least on.
    double normal[3] = {0, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        const float* a = &positions[3 * static_cast<std::size_t>(polygon[i])];
        const float* b = &positions[3 * static_cast<std::size_t>(polygon[(i + 1) % n])];
        for (int k = 0; k < 3; ++k) {
            const int y = (k + 1) % 3, z = (k + 2) % 3;
            normal[k] += (static_cast<double>(a[y]) - b[y]) * (static_cast<double>(a[z]) + b[z]);
        }
    }
    int drop = 0;
    for (int a = 1; a < 3; ++a)
        if (std::fabs(normal[a]) > std::fabs(normal[drop])) drop = a;
    if (!(std::fabs(normal[drop]) > 0)) return fan(ring, triangles);  // no area, or not finite
    const int u = (drop + 1) % 3, v = (drop + 2) % 3;
    const double turn = normal[drop] > 0 ? 1 : -1;  // counter-clockwise in (u, v) from here on
    std::vector<Point2d> at(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float* p = &positions[3 * static_cast<std::size_t>(polygon[i])];
        at[i] = {p[u], turn * p[v]};
    }
    bool convex = true;
    for (std::size_t i = 0; i < n && convex; ++i)
        convex = cross(at[i], at[(i + 1) % n], at[(i + 2) % n]) >= 0;
    // Convex faces, nearly all of them, keep the fan their files were made with.
    if (convex) return fan(ring, triangles);

    std::size_t i = 0, sinceCut = 0;
    while (ring.size() > 3 && sinceCut < ring.size()) {
        const std::size_t m = ring.size();
        const std::uint32_t a = ring[(i + m - 1) % m], b = ring[i % m], c = ring[(i + 1) % m];
        bool ear = cross(at[a], at[b], at[c]) > 0;
        for (std::size_t k = 0; k < m && ear; ++k) {
            const std::uint32_t q = ring[k];
            ear = q == a || q == b || q == c || !inside(at[q], at[a], at[b], at[c]);
        }
        if (!ear) {
            i = (i + 1) % m;
            ++sinceCut;
            continue;
        }
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
        i = (i + m - 2) % (m - 1);
        sinceCut = 0;
    }
    fan(ring, triangles);
}
