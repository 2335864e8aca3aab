#pragma once

#include <string>

#include "image/ImageIO.h"

// How far two pictures of one size are apart. A pixel's difference is the
// largest of its three channel differences (0 to 255).
struct PictureDiff {
    long long differing = 0;  // pixels whose difference exceeds the tolerance
    long long pixels = 0;
    int largest = 0;
    double psnr = 0;  // dB over every channel; infinite for equal pictures
    // The smallest box holding the differing pixels (x right, y down, inclusive); left -1 when none.
    int left = -1, top = -1, right = -1, bottom = -1;
    // Where the largest difference lies (the first such pixel, or a block's
    // centre); -1 when the pictures are equal.
    int largestX = -1, largestY = -1;
};

// "at (x, y)" for one differing pixel, "within (x0, y0)-(x1, y1)" for more; empty for none.
std::string differingRegion(const PictureDiff& diff);

// The pictures must have the same size.
PictureDiff comparePictures(const RgbImage& a, const RgbImage& b, int tolerance);

// The same over block x block squares (smaller at the right and bottom edges)
// instead of pixels, for noisy renders whose noise averages out: a block
// differs when one channel's mean differs by more than the tolerance;
// differing and pixels count blocks, largest is the largest mean difference
// rounded up, the box covers the differing blocks' pixels. The PSNR is the
// pixels'. block 1 is comparePictures.
PictureDiff compareBlockMeans(const RgbImage& a, const RgbImage& b, int block, int tolerance);

// The picture with every block x block square (smaller at the right and bottom
// edges) filled with its mean colour, rounded: what compareBlockMeans compares.
RgbImage blockMeanPicture(const RgbImage& image, int block);

// A heat map of the differences: pixels within the tolerance show the first
// picture dimmed to grey; the others run from dark red (just over it) through
// red and orange to yellow (255 apart), so a one-level slip still shows.
RgbImage differencePicture(const RgbImage& a, const RgbImage& b, int tolerance);

// "48.13" or "inf", in dB.
std::string formatPsnr(double psnr);

// Reads a picture of any format the lab reads (PNG, JPEG, BMP, PPM), told
// apart by its first bytes rather than by its name. False with a sentence
// saying why.
bool readPicture(const std::string& path, RgbImage& image, std::string& error);

// Writes the picture as PNG, BMP or PPM, chosen by the name's extension.
bool writePicture(const std::string& path, const RgbImage& image, std::string& error);
