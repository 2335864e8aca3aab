/*
 * Builds a complete 24-bit BMP in a buffer of its final size: header fields go in by byte offset,
 * then the pixel rows. The file function encodes first and opens its target afterwards, so
 * finished bytes go out in a single fwrite.
 */
#include "image/BmpWriter.h"

#include <cstdint>
#include <cstdio>

namespace {

// Shifting the value puts the low byte first on a host of either byte order. The caller must leave
// room for at + 1.
void put16(std::vector<unsigned char>& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<unsigned char>(v & 0xFF);
    out[at + 1] = static_cast<unsigned char>(v >> 8);
}

void put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::vector<unsigned char> encodeBmp(const unsigned char* rgb, int width, int height,
                                     BmpHeaderFields fields) {
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
    // Adding 3 and clearing the two low bits rounds up to a multiple of 4: width 5 gives 15 bytes
    // and a stride of 16, width 4 gives 12 and stays 12.
    const std::size_t stride = (rowBytes + 3) & ~static_cast<std::size_t>(3);
    // The zero fill supplies the row padding and the header fields not set below.
    std::vector<unsigned char> out(54 + stride * height, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<std::uint32_t>(out.size()));
    put32(out, 10, 54);
    put32(out, 14, 40);
    put32(out, 18, static_cast<std::uint32_t>(width));
    put32(out, 22, static_cast<std::uint32_t>(height));
    put16(out, 26, 1);
    put16(out, 28, 24);
    // Compression and colour counts stay 0.
    if (fields == BmpHeaderFields::sizeAndResolution) {
        put32(out, 34, static_cast<std::uint32_t>(stride * height));
        put32(out, 38, 2835);  // 72 dpi in pixels per metre
        put32(out, 42, 2835);
    }
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = rgb + static_cast<std::size_t>(y) * rowBytes;
        unsigned char* dst = out.data() + 54 + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x, src += 3, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    return out;
}

bool writeBmpFile(const std::string& path, const unsigned char* rgb, int width, int height) {
    const std::vector<unsigned char> bytes = encodeBmp(rgb, width, height);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only at fclose, so a full disk can show up here first.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    std::remove(path.c_str());
    return false;
}
