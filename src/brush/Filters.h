#pragma once

#include <vector>

#include "brush/Raster.h"

// Filters, in the order of the "Filter" choice.
enum FilterKind { BlurFilter = 0, SharpenFilter, EdgeFilter };

// Side of the square kernel for a radius: the radius rounded up to an odd number.
int filterKernelSize(int radius);

// The k x k kernel (row-major, k = filterKernelSize(radius)) of a filter.
std::vector<float> filterKernel(int radius, int filterType);

// Filters the rectangle with corners a and b (both included, in any order) in place.
// Only pixels inside the rectangle are read or written: samples outside it are left out
// and the remaining weights renormalised. Sharpen and Edge responses are stretched to
// 0..1 over the rectangle.
void filterRegion(const PixelImage& image, Point2 a, Point2 b, int radius, int filterType);
