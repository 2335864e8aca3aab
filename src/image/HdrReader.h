#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A decoded high-dynamic-range picture: linear RGB floats, rows top first.
struct HdrImage {
    int width = 0;
    int height = 0;
    std::vector<float> rgb;  // 3 * width * height

    bool empty() const { return width <= 0 || height <= 0 || rgb.empty(); }
};

// HDR pictures claiming more pixels than this are refused before decoding:
// 12 bytes a pixel, so at most 384 MiB (8192 x 4096 fits).
constexpr long long kMaxHdrPixels = 1LL << 25;

// True when the name ends in ".exr" or ".hdr" (case-sensitive, like the other pictures).
bool hasHdrFileEnding(const std::string& path);

// Reads an OpenEXR (".exr": every compression, scanline or tiled, the first
// part; R, G, B or a luminance Y) or Radiance (".hdr") picture, chosen by the
// name's ending. The file is read once, a regular file only. Any failure, and a
// picture over kMaxHdrPixels, gives an empty image, and refusal (when given)
// receives a sentence for the user saying why.
HdrImage readHdrFile(const std::string& path, std::string* refusal = nullptr);

// The same from bytes in memory, as the format end (".exr" or ".hdr") names;
// why receives the reason's words (as "is damaged") on failure.
HdrImage decodeHdr(const unsigned char* data, std::size_t size, const std::string& end, std::string& why);
