/*
 * Sets single pixels, clipped to the image, with channels truncated to bytes: 0.5 becomes 127.
 */
#include "brush/Raster.h"

void putPixel(const PixelImage& image, Point2 p, const Colour& colour) {
    if (!image.contains(p.x, p.y)) return;
    unsigned char* pixel = image.at(p.x, p.y);
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<unsigned char>(static_cast<int>(colour[c] * 255.0f));
}
