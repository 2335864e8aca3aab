#pragma once

#include <cstddef>

#include "math/Point2.h"

// A view of an RGB image owned elsewhere: rows bottom first, 3 bytes a pixel,
// rows packed without gaps, so pixel (x, y) starts at byte 3 * (y * width + x).
struct PixelImage {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;

    bool contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    unsigned char* at(int x, int y) const {
        return pixels + 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x);
    }
};

// A painting colour, each channel from 0 to 1.
struct Colour {
    float red = 0, green = 0, blue = 0;

    float operator[](int i) const { return i == 0 ? red : (i == 1 ? green : blue); }
};

// Writes the colour, fully opaque, into pixel p when p lies inside the image.
void putPixel(const PixelImage& image, Point2 p, const Colour& colour);
