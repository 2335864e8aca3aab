/*
 * Reads image files into tightly packed RGB, choosing the format by the last four characters of
 * the name. readImageFile first takes the claimed size from the header through readImageHeader and
 * refuses it if it is not positive or exceeds kMaxImagePixels. Only then does an FLTK reader
 * decode the file, and its rows are copied out as three bytes a pixel. Failures of any of these
 * checks give an empty RgbImage.
 */
#include "ui/ImageIO.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include <FL/Fl_BMP_Image.H>
#include <FL/Fl_JPEG_Image.H>
#include <FL/Fl_PNG_Image.H>

namespace {

// Case matters and the dot is included: "a.PNG" gives ".PNG" and "a.jpeg" gives "jpeg", neither of
// which is accepted.
std::string ending(const std::string& path) {
    return path.size() < 4 ? std::string() : path.substr(path.size() - 4);
}

std::unique_ptr<Fl_RGB_Image> openReader(const std::string& path) {
    const std::string end = ending(path);
    if (end == ".bmp") return std::make_unique<Fl_BMP_Image>(path.c_str());
    if (end == ".jpg") return std::make_unique<Fl_JPEG_Image>(path.c_str());
    if (end == ".png") return std::make_unique<Fl_PNG_Image>(path.c_str());
    return nullptr;
}

// Takes at most four bytes, as many as an unsigned holds here; 01 00 gives 256.
unsigned bigEndian(const unsigned char* p, int n) {
    unsigned v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

// Starts from the last byte, so 00 01 gives 256.
unsigned littleEndian(const unsigned char* p, int n) {
    unsigned v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// The size in the first SOF marker, walking the segments before the scan as
// libjpeg does. Anything else ahead of the scan means the file is not a JPEG.
bool jpegSize(std::FILE* file, int& width, int& height) {
    unsigned char b[8];
    if (std::fread(b, 1, 2, file) != 2 || b[0] != 0xFF || b[1] != 0xD8) return false;
    for (;;) {
        int c = std::fgetc(file);
        if (c != 0xFF) return false;
        while (c == 0xFF) c = std::fgetc(file);
        // The image's end or its scan came before a frame header, so there is no size to report.
        if (c == EOF || c == 0xD9 || c == 0xDA) return false;
        if (c == 0x01 || (c >= 0xD0 && c <= 0xD7)) continue;  // markers without a length
        if (std::fread(b, 1, 2, file) != 2) return false;
        // The length counts its own two bytes, hence the minimum of 2 and the skip of length - 2
        // below.
        const long length = static_cast<long>(bigEndian(b, 2));
        if (length < 2) return false;
        // C4, C8 and CC lie in the same range but do not start a frame.
        const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
        if (frame) {
            // The five bytes are the sample precision, then height, then width, two bytes each;
            // with the length field they make 7.
            if (length < 7 || std::fread(b, 1, 5, file) != 5) return false;
            height = static_cast<int>(bigEndian(b + 1, 2));
            width = static_cast<int>(bigEndian(b + 3, 2));
            return true;
        }
        if (std::fseek(file, length - 2, SEEK_CUR) != 0) return false;
    }
}

bool headerSize(std::FILE* file, const std::string& end, int& width, int& height) {
    unsigned char b[26];
    if (end == ".png") {
        static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (std::fread(b, 1, 24, file) != 24 || std::memcmp(b, signature, 8) != 0 ||
            std::memcmp(b + 12, "IHDR", 4) != 0)
            return false;
        // IHDR must be the first chunk: 8 signature bytes, 4 of length and 4 of type put the width
        // at 16 and the height at 20.
        const unsigned w = bigEndian(b + 16, 4), h = bigEndian(b + 20, 4);
        if (w > INT_MAX || h > INT_MAX) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (end == ".bmp") {
        unsigned char info[24];
        if (std::fread(b, 1, 26, file) != 26 || b[0] != 'B' || b[1] != 'M') return false;
        // The reader walks the info header and the palette entry by entry as the
        // header counts them: counts past the end of the file would keep it reading for ever.
        if (std::fseek(file, 0, SEEK_END) != 0) return false;
        const long fileSize = std::ftell(file);
        const unsigned infoSize = littleEndian(b + 14, 4);
        if (fileSize < 0 || infoSize > static_cast<unsigned long>(fileSize)) return false;
        if (infoSize >= 40) {
            if (std::fseek(file, 26, SEEK_SET) != 0 || std::fread(info, 1, 24, file) != 24) return false;
            // info starts at byte 26, so this is the palette count at byte 46; at four bytes an
            // entry, the file cannot hold more than a quarter of its size.
            if (littleEndian(info + 20, 4) > static_cast<unsigned long>(fileSize) / 4) return false;
        }
        // The old 12-byte info header holds 16-bit sizes; every later one 32-bit,
        // with a negative height for rows stored top first.
        if (littleEndian(b + 14, 4) == 12) {
            width = static_cast<int>(littleEndian(b + 18, 2));
            height = static_cast<int>(littleEndian(b + 20, 2));
            return true;
        }
        const auto w = static_cast<std::int32_t>(littleEndian(b + 18, 4));
        const auto h = static_cast<std::int32_t>(littleEndian(b + 22, 4));
        // Negating this value would overflow, so it is refused before the sign is dropped.
        if (h == INT32_MIN) return false;
        width = w;
        height = h < 0 ? -h : h;
        return true;
    }
    if (end == ".jpg") return jpegSize(file, width, height);
    return false;
}

}  // namespace

// On false, width and height are left as they were. On true they may still be zero, or negative
// for a BMP width, so the caller must check them.
bool readImageHeader(const std::string& path, int& width, int& height) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool known = headerSize(file, ending(path), width, height);
    std::fclose(file);
    return known;
}

bool hasImageFileEnding(const std::string& path) {
    const std::string end = ending(path);
    return end == ".bmp" || end == ".jpg" || end == ".png";
}

RgbImage readImageFile(const std::string& path) {
    int claimedWidth = 0, claimedHeight = 0;
    // Must come before openReader, which decodes the whole file on construction. The product is
    // taken in long long because two int sizes can overflow an int.
    if (!readImageHeader(path, claimedWidth, claimedHeight) || claimedWidth <= 0 || claimedHeight <= 0 ||
        static_cast<long long>(claimedWidth) * claimedHeight > kMaxImagePixels)
        return {};
    const std::unique_ptr<Fl_RGB_Image> reader = openReader(path);
    // A file that is missing or does not decode leaves the reader without pixel data.
    if (!reader || reader->fail() || reader->w() <= 0 || reader->h() <= 0 || reader->count() < 1 ||
        !reader->data() || !reader->data()[0])
        return {};
    const int width = reader->w();
    const int height = reader->h();
    const int depth = reader->d();
    if (depth < 1 || depth > 4) return {};
    const std::size_t lineBytes = static_cast<std::size_t>(width) * depth;
    // An ld() of 0 means the rows follow each other without padding; three pixels of depth 4 then
    // take 12 bytes.
    const std::size_t lineStride = reader->ld() > 0 ? static_cast<std::size_t>(reader->ld()) : lineBytes;
    if (lineStride < lineBytes) return {};

    RgbImage image;
    image.width = width;
    image.height = height;
    // The cast makes the whole product std::size_t.
    image.pixels.resize(3 * static_cast<std::size_t>(width) * height);
    const unsigned char* data = reinterpret_cast<const unsigned char*>(reader->data()[0]);
    unsigned char* out = image.pixels.data();
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = data + y * lineStride;
        for (int x = 0; x < width; ++x, src += depth, out += 3) {
            // Grey fills all three channels; an alpha channel is dropped, keeping the colour.
            if (depth <= 2) {
                out[0] = out[1] = out[2] = src[0];
            } else {
                out[0] = src[0];
                out[1] = src[1];
                out[2] = src[2];
            }
        }
    }
    return image;
}
