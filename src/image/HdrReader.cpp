/*
 * Decodes OpenEXR through its library and Radiance through stb_image into one RgbFloat layout,
 * three floats a pixel. readHdrFile loads a bounded file into memory and passes it to decodeHdr,
 * which picks the decoder by the ending and cleans the values afterwards. The decoders check the
 * claimed size before they allocate pixels, and on failure return an empty image with the reason
 * in why. readHdrFile wraps that reason into a sentence.
 */
#include "image/HdrReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfInputFile.h>
#include <ImfThreading.h>

#define STB_IMAGE_STATIC
#define STBI_ONLY_HDR
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

// No picture the size limit admits needs a larger file, even uncompressed
// with four float channels and its tables.
constexpr long long kMaxHdrFileBytes = 1LL << 30;

std::string ending(const std::string& path) { return path.size() < 4 ? path : path.substr(path.size() - 4); }

std::string tooLarge(long long width, long long height) {
    return "is too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// The file's bytes as OpenEXR reads them, from memory.
class MemoryStream : public Imf::IStream {
public:
    // The stream borrows the bytes and copies nothing up front, so they must outlive it.
    MemoryStream(const unsigned char* data_, std::size_t size_)
        : Imf::IStream("memory"), data(data_), size(size_) {}
    bool read(char c[], int n) override {
        // position never passes size, so the subtraction cannot wrap. The exception ends up in
        // decodeExr, which reports the file as damaged.
        if (n < 0 || static_cast<std::size_t>(n) > size - position) throw std::runtime_error("truncated");
        std::memcpy(c, data + position, static_cast<std::size_t>(n));
        position += static_cast<std::size_t>(n);
        // False tells the library that this read took the last byte; it is no error.
        return position < size;
    }
    std::uint64_t tellg() override { return position; }
    void seekg(std::uint64_t to) override {
        // Seeking to exactly the end is allowed; reading a byte from there then throws.
        if (to > size) throw std::runtime_error("truncated");
        position = static_cast<std::size_t>(to);
    }

private:
    const unsigned char* data;
    std::size_t size;
    std::size_t position = 0;
};

HdrImage decodeExr(const unsigned char* data, std::size_t size, std::string& why) {
    // The library refuses larger headers itself, before it sizes any table by them.
    static const bool limited = [] {
        // A static's initialiser runs once, even when several threads arrive together. The limits
        // hold for the whole process: 65536 pixels a side for images, 4096 for tiles.
        Imf::Header::setMaxImageSize(1 << 16, 1 << 16);
        Imf::Header::setMaxTileSize(1 << 12, 1 << 12);
        return true;
    }();
    (void)limited;
    HdrImage image;
    // The length test comes first, so a shorter input is refused before any of the four bytes is
    // read.
    if (size < 4 || data[0] != 0x76 || data[1] != 0x2F || data[2] != 0x31 || data[3] != 0x01) {
        why = "is not an OpenEXR file";
        return image;
    }
    try {
        MemoryStream stream(data, size);
        Imf::InputFile file(stream, 1);
        const Imath::Box2i window = file.header().dataWindow();
        // The window's max is inclusive, hence the + 1: 0 to 1919 is 1920 wide. Widening before
        // the subtraction avoids int overflow for windows with far apart corners.
        const long long width = static_cast<long long>(window.max.x) - window.min.x + 1;
        const long long height = static_cast<long long>(window.max.y) - window.min.y + 1;
        if (width <= 0 || height <= 0) {
            why = "has no pixels";
            return image;
        }
        if (width * height > kMaxHdrPixels) {
            why = tooLarge(width, height);
            return image;
        }
        const Imf::ChannelList& channels = file.header().channels();
        const auto full = [&](const char* name) {
            const Imf::Channel* c = channels.findChannel(name);
            // A subsampled channel counts as absent, because the slices below ask for a sample at
            // every pixel.
            return c && c->xSampling == 1 && c->ySampling == 1;
        };
        const bool rgb = full("R") || full("G") || full("B");
        if (!rgb && !full("Y")) {
            why = "has no red, green, blue or luminance channel";
            return image;
        }
        image.width = static_cast<int>(width);
        image.height = static_cast<int>(height);
        // Colours the file lacks stay black: with R alone, green and blue come out as 0.
        image.rgb.assign(static_cast<std::size_t>(width * height) * 3, 0.0f);
        Imf::FrameBuffer frame;
        const std::size_t xStride = 3 * sizeof(float), yStride = xStride * static_cast<std::size_t>(width);
        for (int k = 0; k < 3; ++k) {
            const char* name = rgb ? (k == 0 ? "R" : k == 1 ? "G" : "B") : "Y";
            // Channel k starts k floats into the first pixel, and the strides step over whole RGB
            // triples. Make shifts the base address by the window's corner, so a window that does
            // not start at 0, 0 still lands at the start of the buffer.
            frame.insert(name, Imf::Slice::Make(Imf::FLOAT, image.rgb.data() + k, window, xStride, yStride));
            if (!rgb) break;
        }
        file.setFrameBuffer(frame);
        file.readPixels(window.min.y, window.max.y);
        // Luminance was read into the red places alone; copying it to the other two gives grey.
        if (!rgb)
            for (std::size_t i = 0; i < image.rgb.size(); i += 3)
                image.rgb[i + 1] = image.rgb[i + 2] = image.rgb[i];
    } catch (const std::exception&) {
        why = "is damaged";
        // The exception can come after the image was sized and partly filled, and callers take a
        // non-empty image for success.
        image = HdrImage();
    }
    return image;
}

HdrImage decodeRadiance(const unsigned char* data, std::size_t size, std::string& why) {
    HdrImage image;
    // The cast keeps the value, since decodeHdr has refused anything above 2^30 bytes.
    const int length = static_cast<int>(size);
    if (!stbi_is_hdr_from_memory(data, length)) {
        why = "is not a Radiance HDR file";
        return image;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        why = "is damaged";
        return image;
    }
    if (width <= 0 || height <= 0) {
        why = "has no pixels";
        return image;
    }
    if (static_cast<long long>(width) * height > kMaxHdrPixels) {
        why = tooLarge(width, height);
        return image;
    }
    // The fewest bytes a row can take (run-length encoded, 127 pixels a run,
    // or flat), so a short file claiming a large picture costs no decoding.
    const long long runs = 4 + 8 * ((static_cast<long long>(width) + 126) / 127);
    // At width 1024 a channel needs at least 9 runs of 2 bytes, so a row takes 4 + 8 * 9 = 76
    // bytes against 4096 flat. For very narrow pictures the flat form is smaller: width 1 gives 12
    // against 4.
    if (static_cast<long long>(size) < height * std::min(runs, 4LL * width)) {
        why = "ends before its picture is complete";
        return image;
    }
    float* pixels = stbi_loadf_from_memory(data, length, &width, &height, &channels, 3);
    if (!pixels) {
        why = "is damaged";
        return image;
    }
    image.width = width;
    image.height = height;
    // The decoder's buffer is copied and then handed back to stb_image, which allocated it.
    image.rgb.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(pixels);
    return image;
}

}  // namespace

bool hasHdrFileEnding(const std::string& path) {
    const std::string end = ending(path);
    return end == ".exr" || end == ".hdr";
}

HdrImage decodeHdr(const unsigned char* data, std::size_t size, const std::string& end, std::string& why) {
    why.clear();
    if (static_cast<long long>(size) > kMaxHdrFileBytes) {
        why = "is too large";
        return HdrImage();
    }
    // Any ending other than .exr goes to the Radiance decoder. The loop that follows tests !(v >=
    // 0) rather than v < 0, because comparisons with NaN are false and a NaN would otherwise pass.
    HdrImage image = end == ".exr" ? decodeExr(data, size, why) : decodeRadiance(data, size, why);
    // Values a picture cannot mean (NaN, infinities, below 0) would poison every sum over it.
    for (float& v : image.rgb)
        if (!(v >= 0) || v > 3.0e38f) v = 0;
    return image;
}

HdrImage readHdrFile(const std::string& path, std::string* refusal) {
    const auto refuse = [&](const std::string& why) {
        if (refusal) *refusal = "The image file \"" + path + "\" " + why + ".";
        return HdrImage();
    };
    if (!hasHdrFileEnding(path)) return refuse("is not an .exr or .hdr picture");
    struct stat status {};
    // Checking the type before opening matters for a pipe, where fopen would wait for a writer.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return refuse("could not be read");
    if (status.st_size > kMaxHdrFileBytes) return refuse("is too large");
    // The pointer closes the file on each return below, and does not call fclose on null.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return refuse("could not be read");
    std::vector<unsigned char> bytes;
    unsigned char chunk[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // The file may have grown since stat gave its size, so the limit is applied again while
        // reading.
        if (bytes.size() + n > static_cast<std::size_t>(kMaxHdrFileBytes)) return refuse("is too large");
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::string why;
    HdrImage image = decodeHdr(bytes.data(), bytes.size(), ending(path), why);
    if (image.empty()) return refuse(why.empty() ? "is damaged" : why);
    return image;
}
