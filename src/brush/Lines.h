#pragma once

#include <vector>

#include "brush/Raster.h"

// The pixels of the one-pixel line from `from` to `to`, endpoints included, in drawing
// order, by the midpoint rule on the line's implicit equation. Swapping the endpoints
// gives the same pixels.
std::vector<Point2> thinLinePixels(Point2 from, Point2 to);

void drawThinLine(const PixelImage& image, Point2 from, Point2 to, const Colour& colour);

// The quad of a line of the given width: from - o, from + o, to + o, to - o, where o
// (length width / 2, perpendicular to the line) is truncated to whole pixels.
std::vector<Point2> lineQuad(Point2 from, Point2 to, int width);

// A line `width` pixels wide. Width 1, a zero-length line and a quad too thin to cover any
// pixel are drawn one pixel wide. `quad` receives the polygon that was filled (left as it
// was when the thin line was drawn instead).
void drawLine(const PixelImage& image, Point2 from, Point2 to, int width, const Colour& colour,
              std::vector<Point2>& quad);
