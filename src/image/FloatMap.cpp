/*
 * Recognises the .pfm ending and turns float RGB rows into the bytes of such a file.
 */
#include "image/FloatMap.h"

#include <cstdint>
#include <cstring>

bool isFloatMapPath(const std::string& path) {
    // Without this test size() - 4 would wrap around and substr would throw.
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".pfm";
}

std::vector<unsigned char> encodeFloatMap(int width, int height, const std::vector<float>& bottomUpRgb) {
    if (width <= 0 || height <= 0 || bottomUpRgb.size() < static_cast<size_t>(width) * height * 3) return {};
    const std::string header = "PF\n" + std::to_string(width) + " " + std::to_string(height) + "\n-1.0\n";
    std::vector<unsigned char> bytes(header.begin(), header.end());
    const size_t count = static_cast<size_t>(width) * height * 3;
    bytes.reserve(bytes.size() + count * 4);
    for (size_t i = 0; i < count; ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &bottomUpRgb[i], sizeof bits);
        // Lowest byte first on any host, as the header's negative scale promises: 1.0f is
        // 0x3F800000 and goes out as 00 00 80 3F.
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<unsigned char>(bits >> (8 * b)));
    }
    return bytes;
}
