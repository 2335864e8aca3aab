/*
 * Filters a rectangle of an RGB image with a square kernel sized by the brush radius. filterRegion
 * computes each response into a float buffer while tracking the range per channel, and writes
 * pixels back only in a second pass. Two passes are needed because neighbouring responses read the
 * unfiltered pixels, and the stretch needs the range of the whole rectangle.
 */
#include "brush/Filters.h"

#include <algorithm>
#include <cmath>

// Clearing the lowest bit and adding 1 gives 1 for radius 1, 3 for 2 and 3, and 65 for 64. Values
// below 1 count as 1.
int filterKernelSize(int radius) { return (std::max(radius, 1) & ~1) + 1; }

std::vector<float> filterKernel(int radius, int filterType) {
    const int k = filterKernelSize(radius);
    const int h = k / 2;
    std::vector<float> kernel(static_cast<std::size_t>(k) * k);
    // Offsets are divided by h, so the falloff keeps its shape at larger sizes: m is 1 at the
    // middle of a side and 2 at a corner, giving Blur weights of about 0.37 and 0.14.
    for (int dy = -h; dy <= h; ++dy) {
        for (int dx = -h; dx <= h; ++dx) {
            // A 1 x 1 kernel has only its centre, at distance 0 (h = 0 would give 0 / 0).
            const double m = h == 0 ? 0.0
                                    : (static_cast<double>(dx) / h) * (static_cast<double>(dx) / h) +
                                          (static_cast<double>(dy) / h) * (static_cast<double>(dy) / h);
            double value = std::exp(-m);
            if (filterType == SharpenFilter) {
                const double m2 = m / 4.5;
                value = (1 - m2) * std::exp(-m2);
            }
            kernel[static_cast<std::size_t>(dy + h) * k + (dx + h)] = static_cast<float>(value);
        }
    }
    if (filterType == EdgeFilter) {
        // Centre minus the weighted surround: the kernel sums to zero.
        float total = 0;
        for (float w : kernel) total += w;
        for (float& w : kernel) w = -w;
        // total was summed before the signs were flipped, so adding it here cancels the negated
        // weights.
        kernel[static_cast<std::size_t>(h) * k + h] += total;
    }
    return kernel;
}

void filterRegion(const PixelImage& image, Point2 a, Point2 b, int radius, int filterType) {
    int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    // Has to come before the clamping: a rectangle from x = 900 to 950 on an image 800 wide would
    // get x1 = 799, and w would be -100.
    if (x0 >= image.width || x1 < 0 || y0 >= image.height || y1 < 0) return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width - 1);
    y1 = std::min(y1, image.height - 1);

    const int k = filterKernelSize(radius);
    const int h = k / 2;
    const std::vector<float> kernel = filterKernel(radius, filterType);
    const int w = x1 - x0 + 1;
    const int rows = y1 - y0 + 1;
    std::vector<float> result(static_cast<std::size_t>(w) * rows * 3);
    float lo[3] = {1e8f, 1e8f, 1e8f};
    float hi[3] = {-1e8f, -1e8f, -1e8f};

    float* out = result.data();
    // Each output pixel visits up to k * k samples, so radius 64 costs up to 4225 per pixel.
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x, out += 3) {
            float acc[3] = {0, 0, 0};
            float weightSum = 0;
            float weightMagnitude = 0;
            for (int dy = -h; dy <= h; ++dy) {
                const int sy = y + dy;
                if (sy < y0 || sy > y1) continue;
                for (int dx = -h; dx <= h; ++dx) {
                    const int sx = x + dx;
                    if (sx < x0 || sx > x1) continue;
                    const float weight = kernel[static_cast<std::size_t>(dy + h) * k + (dx + h)];
                    const unsigned char* sample = image.at(sx, sy);
                    for (int c = 0; c < 3; ++c) acc[c] += weight * (sample[c] / 255.0f);
                    weightSum += weight;
                    weightMagnitude += std::fabs(weight);
                }
            }
            // The zero-sum Edge kernel leaves only rounding noise in the sum when it lies
            // wholly inside the rectangle; dividing by that noise would blow the response up.
            if (std::fabs(weightSum) > 1e-5f * weightMagnitude) {
                for (float& v : acc) v /= weightSum;
            }
            for (int c = 0; c < 3; ++c) {
                out[c] = acc[c];
                lo[c] = std::min(lo[c], acc[c]);
                hi[c] = std::max(hi[c], acc[c]);
            }
        }
    }

    const bool stretch = filterType == SharpenFilter || filterType == EdgeFilter;
    out = result.data();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x, out += 3) {
            unsigned char* pixel = image.at(x, y);
            for (int c = 0; c < 3; ++c) {
                float v = out[c];
                // A channel with one response value throughout has no range to stretch; the test
                // avoids dividing 0 by 0.
                if (stretch && lo[c] < hi[c]) v = (v - lo[c]) / (hi[c] - lo[c]);
                // pixel still holds its unfiltered value here. A stretched response of 0.5 adds
                // nothing, higher ones brighten the channel and lower ones darken it.
                if (filterType == SharpenFilter) v = pixel[c] / 255.0f - 0.5f + v;
                v = std::clamp(v, 0.0f, 1.0f);
                pixel[c] = static_cast<unsigned char>(static_cast<int>(v * 255.0f));
            }
        }
    }
}
