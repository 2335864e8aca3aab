#pragma once

#include <set>
#include <utility>
#include <vector>

#include "brush/Raster.h"

// An image buffer for raster tests, with helpers to list what a tool painted.
struct TestImage {
    TestImage(int w, int h, unsigned char fill = 0) : width(w), height(h), bytes(3 * w * h, fill) {}

    PixelImage view() { return PixelImage{bytes.data(), width, height}; }
    const unsigned char* at(int x, int y) const { return &bytes[3 * (y * width + x)]; }
    unsigned char* at(int x, int y) { return &bytes[3 * (y * width + x)]; }

    // Pixels whose first channel differs from `background`.
    std::set<std::pair<int, int>> painted(unsigned char background = 0) const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y)[0] != background) out.insert({x, y});
        return out;
    }

    int width, height;
    std::vector<unsigned char> bytes;
};

inline const Colour kWhite{1.0f, 1.0f, 1.0f};

// Draws with `draw(image, offset)` once into a small image and once, shifted by `shift`,
// into a larger one; the small image must equal the matching window of the larger one,
// which shows clipping at every border without losing or moving anything.
template <typename Draw>
void expectClippedLikeUnclipped(int w, int h, Draw draw) {
    const int shift = 100;
    TestImage small(w, h), big(w + 2 * shift, h + 2 * shift);
    draw(small.view(), Vector2(0, 0));
    draw(big.view(), Vector2(shift, shift));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                if (small.at(x, y)[c] != big.at(x + shift, y + shift)[c]) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
                    return;
                }
}
