#pragma once

#include <vector>

#include "brush/Raster.h"

// Brush profiles, in the order of the "Brush Type" choice.
enum BrushProfile { ConstantBrush = 0, LinearBrush, QuadraticBrush, GaussianBrush, RingBrush };

// The (2r) x (2r) weights of a brush of the given profile and radius, row-major:
// cell (i, j) stands for the offset (i - r, j - r) from the centre, so the mask
// reaches one pixel further left and down than right and up. Unknown profiles give 0.
std::vector<float> buildMask(int brushType, int radius);

// Blends one dab of the brush centred at `centre` into the image: each pixel under the
// mask moves towards the colour by mask * flow. Parts outside the image are clipped with
// the mask kept aligned.
void brushDab(const PixelImage& image, Point2 centre, int radius, const std::vector<float>& mask, float flow,
              const Colour& colour);
