/*
 * Rasterises a ring by walking one octant of its outer circle and filling horizontal spans between
 * mirrored points, while the pixels inside the inner radius are dropped. drawCircle derives the
 * radii and steps the decision value, and circleSpans turns each octant point into rows.
 */
#include "brush/Circle.h"

#include <algorithm>

void RingRasterizer::circleSpans(int a, int b) const {
    const Point2 c = centre_;
    if (a == 0) {
        ringSpan(c.y, c.x - b, c.x + b);
        // The top and bottom points, without which every circle would be flattened there.
        if (b > 0) {
            ringSpan(c.y + b, c.x, c.x);
            ringSpan(c.y - b, c.x, c.x);
        }
    } else if (a == b) {
        ringSpan(c.y + b, c.x - a, c.x + a);
        ringSpan(c.y - b, c.x - a, c.x + a);
    } else if (a < b) {
        ringSpan(c.y + b, c.x - a, c.x + a);
        ringSpan(c.y - b, c.x - a, c.x + a);
        ringSpan(c.y + a, c.x - b, c.x + b);
        ringSpan(c.y - a, c.x - b, c.x + b);
    }
}

void RingRasterizer::ringSpan(int y, int x0, int x1) const {
    if (y < 0 || y >= image_.height) return;
    const int dy = y - centre_.y;
    for (int x = std::max(x0, 0); x <= std::min(x1, image_.width - 1); ++x) {
        const int dx = x - centre_.x;
        if (dx * dx + dy * dy >= innerSq_) putPixel(image_, Point2(x, y), colour_);
    }
}

void drawCircle(const PixelImage& image, Point2 centre, Point2 through, int width, const Colour& colour) {
    const double radius = (centre - through).length();
    // Example: radius 10 and width 1 give outer 10.5, inner 9, y = 10 and d = -9; the walk passes
    // (3, 10) and (4, 9) and ends at (7, 7).
    const double outer = radius + 0.5 * width;
    const int inner = std::max(static_cast<int>(outer - width), 0);
    const RingRasterizer ring(image, centre, inner, colour);

    int y = static_cast<int>(outer);
    int d = static_cast<int>((5 - 4 * outer) * 0.25);
    int x = 0;
    ring.circleSpans(0, y);
    while (x < y) {
        ++x;
        if (d < 0) {
            d += 2 * x + 1;
        } else {
            --y;
            d += 2 * (x - y) + 1;
        }
        // The last step can cross the diagonal, as from (5, 6) to (6, 5). circleSpans ignores a >
        // b, and the mirrored point has already been drawn.
        ring.circleSpans(x, y);
    }
}
