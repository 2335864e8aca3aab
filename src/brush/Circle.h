#pragma once

#include "brush/Raster.h"

// Draws a ring `width` pixels wide around the circle centred at `centre` that passes
// through `through`, by the midpoint circle algorithm: horizontal spans between the
// outer circle's octant points, keeping only pixels at or beyond the inner radius.
// A ring whose inner radius reaches 0 is a filled disc.
void drawCircle(const PixelImage& image, Point2 centre, Point2 through, int width, const Colour& colour);

// The span writer behind drawCircle, kept apart so its pieces can be checked alone.
class RingRasterizer {
public:
    RingRasterizer(const PixelImage& image, Point2 centre, int innerRadius, const Colour& colour)
        : image_(image), centre_(centre), innerSq_(innerRadius * innerRadius), colour_(colour) {}

    // The spans of the eight octant points (a, b), (b, a), ... with 0 <= a <= b.
    void circleSpans(int a, int b) const;
    // Row y from x0 to x1 inclusive, skipping pixels inside the inner radius.
    void ringSpan(int y, int x0, int x1) const;

private:
    PixelImage image_;
    Point2 centre_;
    int innerSq_;
    Colour colour_;
};
