/*
 * Turns an RGB pixel buffer stored bottom row first into PNG, BMP or PPM bytes and hands them to
 * the file writer. The whole file is encoded in memory before the path is touched, so an encoding
 * failure leaves the file system alone. An empty byte vector is the failure signal between the
 * encoders and writeImage. The PNG and PPM encoders flip the rows through one helper, while the
 * BMP encoder is given the buffer as it is.
 */
#include "image/ImageWriter.h"

#include <string>

#include <png.h>

#include "image/BmpWriter.h"

namespace {

// Row y counts from the top, but the buffer starts at the bottom: with height 4, y 0 gives stored
// row 3 and y 3 gives row 0. The pointer refers into bottomUp, which must outlive it.
const unsigned char* rowFromTop(const std::vector<unsigned char>& bottomUp, int width, int height, int y) {
    return bottomUp.data() + static_cast<size_t>(height - 1 - y) * width * 3;
}

// A 2 x 1 picture gives an 11-byte header and 6 sample bytes, 17 in all.
std::vector<unsigned char> encodePpm(int width, int height, const std::vector<unsigned char>& rgb) {
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<unsigned char> out(header.begin(), header.end());
    out.reserve(out.size() + rgb.size());
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rowFromTop(rgb, width, height, y);
        out.insert(out.end(), row, row + static_cast<size_t>(width) * 3);
    }
    return out;
}

// libpng calls this for each piece of output; the io pointer is the vector registered with
// png_set_write_fn.
void pngAppend(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but a null callback would make libpng use its stdio flush on a pointer
// that is no FILE.
void pngFlush(png_structp) {}

std::vector<unsigned char> encodePng(int width, int height, const std::vector<unsigned char>& rgb) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Either creation may have failed; libpng accepts a null struct here, so one call covers
        // both cases.
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    // Built before setjmp, so a longjmp skips no destructor and the vector is released on the
    // normal return.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(rowFromTop(rgb, width, height, y));
    // libpng reports errors by longjmp; nothing here owns resources beyond the structs.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngAppend, pngFlush);
    // The encoder runs on one thread after the render: a fast zlib level with
    // the Up filter keeps it a small share of a whole run; files come out about a
    // fifth larger than at the default level, with the same pixels.
    png_set_compression_level(png, 2);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Only the pointers are stored, so rows and rgb must stay alive until png_write_png returns.
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

bool formatFromPath(const std::string& path, ImageFormat& format) {
    // Searching for the slash too keeps a dot in a directory name from counting: "out.d/picture"
    // stops at the slash and is refused.
    const auto dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == "png")
        format = ImageFormat::png;
    else if (ext == "bmp")
        format = ImageFormat::bmp;
    else if (ext == "ppm")
        format = ImageFormat::ppm;
    else
        return false;
    return true;
}

std::vector<unsigned char> encodeImage(ImageFormat format, int width, int height,
                                       const std::vector<unsigned char>& bottomUpRgb) {
    // The encoders index rows without checks, so a buffer shorter than 3 * width * height is
    // stopped here; a longer one is accepted.
    if (width <= 0 || height <= 0 || bottomUpRgb.size() < static_cast<size_t>(width) * height * 3) return {};
    switch (format) {
        case ImageFormat::png:
            return encodePng(width, height, bottomUpRgb);
        case ImageFormat::bmp:
            return encodeBmp(bottomUpRgb.data(), width, height, BmpHeaderFields::sizeAndResolution);
        case ImageFormat::ppm:
            return encodePpm(width, height, bottomUpRgb);
    }
    return {};
}

bool writeImage(const std::string& path, ImageFormat format, int width, int height,
                const std::vector<unsigned char>& bottomUpRgb, std::string& error) {
    const std::vector<unsigned char> bytes = encodeImage(format, width, height, bottomUpRgb);
    if (bytes.empty()) {
        error = "cannot encode the image for \"" + path + "\"";
        return false;
    }
    return writeFileBytes(path, bytes, error);
}
