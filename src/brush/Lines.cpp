#include "brush/Lines.h"

#include <cmath>
#include <cstdlib>

#include "brush/PolygonFill.h"

namespace {

struct LineCoefficients {
    double a, b, c;
};

// a x + b y + c = 0 through p and p + q, with a x + b y + c > 0 on the left of the
// direction q. Scaling these so that a + b + c = 1 (through the inverse of the matrix of
// the two endpoints and (1, 1)) describes the same line with the same orientation, but is
// impossible for lines through (1, 1) and leaves rounding error in the coefficients: a
// midpoint lying exactly on the line would then be decided one way or the other depending
// on where the line lies. Whole-number coefficients make every midpoint test exact.
LineCoefficients coefficientsThrough(Point2 p, Vector2 q) {
    const Point2 e = p + q;
    return {static_cast<double>(p.y) - e.y, static_cast<double>(e.x) - p.x,
            static_cast<double>(p.x) * e.y - static_cast<double>(e.x) * p.y};
}

}  // namespace

std::vector<Point2> thinLinePixels(Point2 from, Point2 to) {
    if (from == to) return {from};
    Point2 p = from;
    Vector2 q = to - from;
    int step = 1;
    const bool xMajor = std::abs(q.y) <= std::abs(q.x);
    if (xMajor) {
        if (q.x < 0) {
            q = -q;
            p = to;
        }
        if (q.y < 0) step = -1;
    } else {
        if (q.y < 0) {
            q = -q;
            p = to;
        }
        if (q.x < 0) step = -1;
    }

    LineCoefficients k = coefficientsThrough(p, q);
    const Point2 side = p + Vector2(-q.y, q.x);
    if (k.a * side.x + k.b * side.y + k.c < 0) k = {-k.a, -k.b, -k.c};

    std::vector<Point2> out;
    if (xMajor) {
        out.reserve(static_cast<std::size_t>(q.x) + 1);
        double f = k.a * (p.x + 1) + k.b * (p.y + step * 0.5) + k.c;
        for (int i = 0; i <= q.x; ++i) {
            out.push_back(p);
            p.x += 1;
            if (step * f > 0) {
                f += k.a;
            } else {
                p.y += step;
                f += step * k.b + k.a;
            }
        }
    } else {
        out.reserve(static_cast<std::size_t>(q.y) + 1);
        double f = k.a * (p.x + step * 0.5) + k.b * (p.y + 1) + k.c;
        for (int i = 0; i <= q.y; ++i) {
            out.push_back(p);
            p.y += 1;
            if (step * f < 0) {
                f += k.b;
            } else {
                p.x += step;
                f += step * k.a + k.b;
            }
        }
    }
    return out;
}

void drawThinLine(const PixelImage& image, Point2 from, Point2 to, const Colour& colour) {
    for (const Point2& p : thinLinePixels(from, to)) putPixel(image, p, colour);
}

std::vector<Point2> lineQuad(Point2 from, Point2 to, int width) {
    const Vector2 d = to - from;
    const double length = d.length();
    const Vector2 o(static_cast<int>(width * d.y / (2 * length)),
                    static_cast<int>(-width * d.x / (2 * length)));
    return {from - o, from + o, to + o, to - o};
}

void drawLine(const PixelImage& image, Point2 from, Point2 to, int width, const Colour& colour,
              std::vector<Point2>& quad) {
    if (width <= 1 || from == to) {
        drawThinLine(image, from, to, colour);
        return;
    }
    std::vector<Point2> corners = lineQuad(from, to, width);
    // Widths below 2 pixels across (radius 2 on a slanted line) truncate the offset to
    // nothing; the quad would then cover no pixel and the line would vanish.
    if (corners[0] == corners[1]) {
        drawThinLine(image, from, to, colour);
        return;
    }
    quad = std::move(corners);
    fillPolygon(image, quad, colour);
}
