/*
 * Computes a square table of brush weights and stamps it into an RGB image. buildMask evaluates a
 * radial profile at each whole-pixel offset from the centre; brushDab walks the part of that table
 * lying over the image and mixes the colour in. Both have to be given the same radius, since the
 * table carries no row length of its own.
 */
#include "brush/BrushMask.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"

std::vector<float> buildMask(int brushType, int radius) {
    const int r = std::max(radius, 0);
    const int side = 2 * r;
    std::vector<float> mask(static_cast<std::size_t>(side) * side, 0.0f);
    const float fr = static_cast<float>(r);
    for (int j = 0; j < side; ++j) {
        const int y = j - r;
        for (int i = 0; i < side; ++i) {
            const int x = i - r;
            const float d = std::sqrt(static_cast<float>(x * x + y * y));
            // Cells beyond the radius keep the 0 they were filled with. With radius 0 the loops do
            // not run, so the divisions by fr below never meet a zero.
            if (d > fr) continue;
            float value = 0.0f;
            switch (brushType) {
                case ConstantBrush:
                    value = 1.0f;
                    break;
                case LinearBrush:
                    value = 1.0f - d / fr;
                    break;
                case QuadraticBrush:
                    value = (1.0f - d / fr) * (1.0f - d / fr);
                    break;
                case GaussianBrush:
                    value = std::exp(-6.0f * d * d / (fr * fr));
                    break;
                case RingBrush:
                    // Half a sine wave over the outer half of the radius: at radius 8 the weight
                    // is 0 at distance 4, 1 at 6 and about 0 again at 8.
                    if (d >= fr / 2) value = static_cast<float>(std::sin((d / fr - 0.5) * (2 * kPi)));
                    break;
                default:
                    break;
            }
            mask[static_cast<std::size_t>(j) * side + i] = value;
        }
    }
    return mask;
}

void brushDab(const PixelImage& image, Point2 centre, int radius, const std::vector<float>& mask, float flow,
              const Colour& colour) {
    const int r = radius;
    const int side = 2 * r;
    if (r <= 0 || mask.size() < static_cast<std::size_t>(side) * side) return;
    Point2 lo = centre - Vector2(r, r);
    Point2 hi = centre + Vector2(r, r);  // exclusive
    if (hi.x < 0 || hi.y < 0 || lo.x >= image.width || lo.y >= image.height) return;
    Vector2 skip;
    if (lo.x < 0) {
        skip.x = -lo.x;
        lo.x = 0;
    }
    if (lo.y < 0) {
        skip.y = -lo.y;
        lo.y = 0;
    }
    hi.x = std::min(hi.x, image.width);
    hi.y = std::min(hi.y, image.height);

    // Example: radius 4 centred on x = 1 gives lo.x = -3 and hi.x = 5, so 3 mask columns are
    // skipped, 5 are drawn and rowAdvance is 3, which lands on column 3 of the next mask row.
    std::size_t k = static_cast<std::size_t>(skip.y) * side + skip.x;
    const std::size_t rowAdvance = static_cast<std::size_t>(side - (hi.x - lo.x));
    for (int y = lo.y; y < hi.y; ++y, k += rowAdvance) {
        for (int x = lo.x; x < hi.x; ++x, ++k) {
            const float alpha = mask[k] * flow;
            unsigned char* pixel = image.at(x, y);
            for (int c = 0; c < 3; ++c) {
                const float old = pixel[c] / 255.0f;
                const float blended = colour[c] * alpha + old * (1.0f - alpha);
                // Rounding in a profile's zero crossing may step a hair outside 0..1.
                pixel[c] =
                    static_cast<unsigned char>(static_cast<int>(std::clamp(blended * 255.0f, 0.0f, 255.0f)));
            }
        }
    }
}
