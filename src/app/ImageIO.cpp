/*
 * Decodes BMP, JPEG and PNG files into tightly packed 8-bit RGB. The last four characters of the
 * name choose the toolkit's decoder, and readImageFile copies the decoded pixels row by row into
 * an RgbImage, so the decoder can be freed on return. A file it refuses comes back as a
 * default-constructed image.
 */
#include "app/ImageIO.h"

#include <memory>

#include <FL/Fl_BMP_Image.H>
#include <FL/Fl_JPEG_Image.H>
#include <FL/Fl_PNG_Image.H>

namespace {

std::string ending(const std::string& path) {
    // A shorter name would make size() - 4 wrap around. "tux.jpg" gives ".jpg", while "tux.jpeg"
    // gives "jpeg", which matches no reader.
    return path.size() < 4 ? std::string() : path.substr(path.size() - 4);
}

std::unique_ptr<Fl_RGB_Image> openReader(const std::string& path) {
    const std::string end = ending(path);
    if (end == ".bmp") return std::make_unique<Fl_BMP_Image>(path.c_str());
    if (end == ".jpg") return std::make_unique<Fl_JPEG_Image>(path.c_str());
    if (end == ".png") return std::make_unique<Fl_PNG_Image>(path.c_str());
    return nullptr;
}

}  // namespace

bool hasImageFileEnding(const std::string& path) {
    const std::string end = ending(path);
    return end == ".bmp" || end == ".jpg" || end == ".png";
}

RgbImage readImageFile(const std::string& path) {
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
    // A line size of 0 means packed rows. With width 3, depth 3 and a line size of 12, row 2
    // starts at byte 24, and the 3 bytes after each row's 9 are skipped.
    const std::size_t lineStride = reader->ld() > 0 ? static_cast<std::size_t>(reader->ld()) : lineBytes;
    if (lineStride < lineBytes) return {};

    RgbImage image;
    image.width = width;
    image.height = height;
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
