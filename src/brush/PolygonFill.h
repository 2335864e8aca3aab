#pragma once

#include <vector>

#include "brush/Raster.h"

// Fills the polygon with the colour by scan lines (edge table and active edge list).
// Each edge covers the scan lines from its lower end up to, not including, its upper
// end; a span runs from the left crossing rounded up to just before the right crossing
// rounded up. Fewer than three vertices, or all on one row, fill nothing. Pixels
// outside the image are skipped.
void fillPolygon(const PixelImage& image, const std::vector<Point2>& vertices, const Colour& colour);
