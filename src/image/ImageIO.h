#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A decoded image as packed RGB bytes, rows top first as the file readers give them.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // 3 * width * height bytes

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
};

// True when the name ends in ".png", ".jpg" or ".bmp" (compared case-sensitively).
bool hasImageFileEnding(const std::string& path);

// Pictures claiming more pixels than this are refused before decoding: the
// decoders size their buffers in int and would overflow or exhaust memory.
constexpr long long kMaxImagePixels = 1LL << 26;

// The width and height the file's header states, read without decoding. False
// when the file cannot be read or its header is not one of the three formats.
bool readImageHeader(const std::string& path, int& width, int& height);

// Reads a ".png", ".jpg" or ".bmp" file (chosen by the name's last four
// characters, case-sensitive) and converts grey, palettes, CMYK and 16-bit
// samples to 8-bit RGB; alpha is dropped, keeping the colour. Any failure, and
// a picture over kMaxImagePixels, gives an empty image, and refusal (when given)
// receives a sentence for the user saying why.
RgbImage readImageFile(const std::string& path, std::string* refusal = nullptr);

// The same, reading the file as the format `end` names (".png", ".jpg", ".bmp",
// or ".ppm" for binary and plain PPM) whatever the file's own name says.
RgbImage readImageFileAs(const std::string& path, const std::string& end, std::string* refusal = nullptr);

// Decodes a PNG, JPEG or BMP picture held in memory, the format told by its first
// bytes. A picture over maxPixels (or kMaxImagePixels) is refused from its header,
// before decoding; refusal receives a short reason ("the picture is damaged").
RgbImage readImageBytes(const unsigned char* bytes, std::size_t size, long long maxPixels,
                        std::string* refusal = nullptr);
