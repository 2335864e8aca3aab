/*
 * Feeds image files to readImageFile and compares the returned RGB pixels with known values or
 * with ImageMagick's decode of the same file. One fixture gives each test its own folder and
 * deletes the recorded files afterwards; a second one adds a source picture and runs convert. The
 * helpers between them build the picture, BMPs byte by byte and four-channel JPEGs through
 * libjpeg. All of them start from the same pixel and palette formulas, so the outputs show one
 * picture. The last test damages good files and checks the exact wording of each refusal. The
 * ImageMagick tests need convert on the path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include "image/ImageIO.h"
#include "image/BmpWriter.h"

namespace {

// A scratch folder for image files made by the tests.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the final letters over the six X's in place.
        char name[] = "/tmp/brush-images-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        // The files go first because rmdir removes only an empty folder. The result of remove is
        // ignored, so a name that was recorded but never created, or recorded twice, does no harm
        // here.
        for (const std::string& f : made) std::remove(f.c_str());
        rmdir(dir.c_str());
    }
    // Records a path for TearDown and returns it; nothing is created on disk. Tests also use it to
    // get a path where no file exists.
    std::string file(const std::string& name) {
        made.push_back(dir + "/" + name);
        return made.back();
    }
    // A 2 x 1 PNG in the given libpng format from raw channel bytes.
    std::string png(const std::string& name, png_uint_32 format, const std::vector<unsigned char>& bytes) {
        const std::string path = file(name);
        png_image image{};
        // libpng refuses the structure unless it carries this version; the braces above zero the
        // rest, including its opaque pointer.
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 1;
        image.format = format;
        // The first 0 keeps 16-bit samples at 16 bits, the second means rows are packed without
        // gaps, and the null colour map suits formats without a palette.
        EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr));
        return path;
    }

    std::string dir;
    std::vector<std::string> made;
};

// 16-bit samples as the bytes libpng's writer takes them.
std::vector<unsigned char> sixteenBit(const std::vector<png_uint_16>& samples) {
    // Two bytes a sample in the machine's own byte order, which is how libpng reads 16-bit input
    // from memory; it does the swap to PNG's big-endian order itself.
    std::vector<unsigned char> bytes(2 * samples.size());
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// Grey is repeated into three channels and alpha is dropped without blending: the grey 200 with
// alpha 0 still comes back as 200, 200, 200. For 16 bits one 8-bit level is 257 steps, so 128 /
// 257 = 0.498 gives 0 and 129 / 257 = 0.502 gives 1. No gamma curve is applied, although the
// samples go in as linear light.
TEST_F(ImageFiles, EveryPngLayoutBecomesRgb) {
    struct Case {
        const char* name;
        png_uint_32 format;
        std::vector<unsigned char> bytes;
        std::vector<unsigned char> rgb;
    } cases[] = {
        {"grey.png", PNG_FORMAT_GRAY, {10, 200}, {10, 10, 10, 200, 200, 200}},
        {"grey-alpha.png", PNG_FORMAT_GA, {10, 255, 200, 0}, {10, 10, 10, 200, 200, 200}},
        {"rgb.png", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {"rgba.png", PNG_FORMAT_RGBA, {1, 2, 3, 255, 4, 5, 6, 128}, {1, 2, 3, 4, 5, 6}},
        // 16-bit samples round to the nearest 8-bit level.
        {"rgb16.png",
         PNG_FORMAT_LINEAR_RGB,
         sixteenBit({0, 128, 129, 32768, 65534, 65535}),
         {0, 0, 1, 128, 255, 255}},
    };
    for (const Case& c : cases) {
        const RgbImage image = readImageFile(png(c.name, c.format, c.bytes));
        EXPECT_EQ(image.width, 2) << c.name;
        EXPECT_EQ(image.height, 1) << c.name;
        EXPECT_EQ(image.pixels, c.rgb) << c.name;
    }
}

TEST_F(ImageFiles, BmpReadsBackTopRowFirst) {
    const std::vector<unsigned char> bottomFirst = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2 x 2
    const std::string path = file("shot.bmp");
    // The writer takes the bottom row first and the reader returns the top row first, so 7 to 12,
    // the second row handed in, must come back ahead of 1 to 6.
    ASSERT_TRUE(writeBmpFile(path, bottomFirst.data(), 2, 2));
    const RgbImage image = readImageFile(path);
    ASSERT_EQ(image.width, 2);
    EXPECT_EQ(image.pixels, (std::vector<unsigned char>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
}

TEST_F(ImageFiles, SampleJpegDecodes) {
    // The path is relative to the working directory, so the test depends on where it is started.
    const RgbImage image = readImageFile("../data/tux.jpg");
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.pixels.size(), 3u * image.width * image.height);
}

TEST_F(ImageFiles, MissingBrokenOrWronglyNamedFilesGiveNothing) {
    std::vector<std::string> broken;
    for (const char* name : {"broken.png", "broken.jpg", "broken.bmp"}) {
        broken.push_back(file(name));
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the reader opens the file.
        std::ofstream(broken.back()) << "not an image at all";
    }
    // A valid PNG is written under a lower-case ending and then renamed, so that its upper-case
    // ending is the only reason left to refuse it.
    const std::string rgb = png("upper.png", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6});
    const std::string upper = file("upper.PNG");
    ASSERT_EQ(std::rename(rgb.c_str(), upper.c_str()), 0);
    // The name x.jpeg is recorded but never created, and the plain "png" has the letters of an
    // ending but no dot.
    for (const std::string& path :
         {dir + "/missing.jpg", broken[0], broken[1], broken[2], upper, file("x.jpeg"), std::string("png")}) {
        EXPECT_TRUE(readImageFile(path).empty()) << path;
    }
    EXPECT_FALSE(hasImageFileEnding("photo.JPG"));
    EXPECT_TRUE(hasImageFileEnding("photo.jpg"));
    EXPECT_FALSE(hasImageFileEnding("jpg"));
}

// ---- Pictures written by another program: ImageMagick saves one picture in many
// encodings, and our reader must see in each what ImageMagick itself decodes.

// A 37 x 23 picture of over 800 colours; odd sizes leave row padding and half
// chroma blocks.
const int kWidth = 37;
const int kHeight = 23;

// Top row first, three bytes a pixel in the order red, green, blue. The result depends on nothing
// but the coordinates, so each call gives the same picture: the pixel at x = 1, y = 1 is 10, 12,
// 45.
std::string picturePixels() {
    std::string rgb;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            rgb += static_cast<char>((x * 7 + y * 3) % 256);
            rgb += static_cast<char>((y * 11 + x * x) % 256);
            rgb += static_cast<char>((x * y * 5 + 40) % 256);
        }
    }
    return rgb;
}

// A file that cannot be opened gives an empty string, which the callers notice by a wrong size or
// a marker that is not found.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes the lowest byte first whatever the machine's order. A negative number arrives as its
// two's complement: -23 in four bytes becomes E9 FF FF FF. More than four bytes would shift by 32
// or more, which is undefined.
void putLittle(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Palette indices of the hand-built BMPs: runs, single pixels and stretches of
// differing values, so run-length encoding needs both of its modes.
int paletteIndex(int x, int y, int colours) {
    // Here the index depends on y alone, so up to four neighbours share it; the other branch moves
    // by 5 for each pixel. With 16 colours, row 0 starts 0 0 0 0 4 9 14 3 8.
    if ((x + y) % 9 < 4) return y % colours;
    return (x * 5 + y * 3) % colours;
}

// Run-length encoded rows, bottom row first: runs of three or more equal indices
// as runs, the rest as literal stretches. With skip, the second row jumps over
// four pixels with a delta: what is not written keeps index 0.
std::string rleRows(bool four, int colours, bool skip) {
    std::string out;
    for (int row = 0; row < kHeight; ++row) {
        const int y = kHeight - 1 - row;
        auto at = [&](int x) { return paletteIndex(x, y, colours); };
        // Length of the run of equal indices that starts at x, held to 255 because the count is
        // stored in one byte.
        auto runAt = [&](int x) {
            int n = 1;
            while (x + n < kWidth && n < 255 && at(x + n) == at(x)) ++n;
            return n;
        };
        for (int x = 0; x < kWidth;) {
            // The jump happens only if a code ends exactly at x = 5, which is why runs and literal
            // stretches in this row both stop there. The bytes 00 02 mean a delta, followed by 4
            // pixels right and 0 rows; the explicit length keeps the zero bytes in the string.
            if (skip && row == 1 && x == 5) {
                out += std::string("\x00\x02\x04\x00", 4);
                x += 4;
                continue;
            }
            const int run = runAt(x);
            // A literal stretch must hold at least three pixels, since 00 followed by 0, 1 or 2
            // means end of line, end of picture or delta. When fewer than three pixels remain in
            // the row, they are written as runs of one or two instead.
            if (run >= 3 || kWidth - x < 3) {
                const int n = skip && row == 1 && x < 5 ? std::min(run, 5 - x) : run;
                out += static_cast<char>(n);
                // An RLE4 run alternates between the two halves of this byte, so the same index
                // goes into both.
                out += static_cast<char>(four ? at(x) << 4 | at(x) : at(x));
                x += n;
                continue;
            }
            // The first three pixels are taken without looking at runs; the condition above
            // guarantees that they exist. The stretch then grows until a run of three begins, the
            // row ends or the delta is due.
            int n = 3;
            while (x + n < kWidth && n < 255 && runAt(x + n) < 3 && !(skip && row == 1 && x + n == 5)) ++n;
            out += '\0';
            out += static_cast<char>(n);
            std::string literal;
            // For four bits two indices share a byte, the earlier one in the high half. The
            // skipped row with 16 colours starts 5 4 9 14 3, which becomes 54 9E 30.
            for (int i = 0; i < n; ++i) {
                if (!four)
                    literal += static_cast<char>(at(x + i));
                else if (i % 2 == 0)
                    literal += static_cast<char>(at(x + i) << 4);
                else
                    literal.back() = static_cast<char>(literal.back() | at(x + i));
            }
            // Literal data must fill an even number of bytes. The three bytes 54 9E 30 get a zero,
            // so the whole stretch reads 00 05 54 9E 30 00.
            if (literal.size() % 2) literal += '\0';
            out += literal;
            x += n;
        }
        // The last row ends with the end-of-picture code in place of the end-of-line code.
        out += row == kHeight - 1 ? std::string("\x00\x01", 2) : std::string("\x00\x00", 2);
    }
    return out;
}

// Describes one BMP for handMadeBmp. Run-length encoded layouts are written bottom row first
// whatever topDown says, and skip has an effect only on them.
struct BmpLayout {
    int headerSize;  // 12, 40, 108 or 124
    int bitsPerPixel;
    int compression;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    bool topDown;
    // Red, green, blue, alpha; a zero mask means the channel is absent. They also place the
    // channels of 16 and 32-bit pixels when compression is 0. A 40-byte header then does not store
    // them, so they must equal the format's defaults, such as 5-5-5 for 16 bits.
    std::uint32_t masks[4];
    bool skip;  // RLE with a delta jump
};

// A BMP of the picture (or, up to 8 bits, of the palette indices) in a layout
// ImageMagick does not write itself.
std::string handMadeBmp(const BmpLayout& l) {
    const std::string rgb = picturePixels();
    const bool paletted = l.bitsPerPixel <= 8;
    const int colours = paletted ? 1 << l.bitsPerPixel : 0;
    std::string palette;
    for (int i = 0; i < colours; ++i) {
        // Blue sits in the lowest byte because the file stores blue first. Entry 1 is blue 40,
        // green 255 - 17 = 238, red 90.
        const std::uint32_t bgr = static_cast<std::uint32_t>(i * 40 % 256) |
                                  static_cast<std::uint32_t>(255 - i * 17 % 256) << 8 |
                                  static_cast<std::uint32_t>(i * 90 % 256) << 16;
        // The 12-byte header goes with three-byte palette entries, the later ones with four, the
        // last of which stays zero here.
        putLittle(palette, bgr, l.headerSize == 12 ? 3 : 4);
    }
    std::string pixels;
    if (l.compression == 1 || l.compression == 2) {
        pixels = rleRows(l.compression == 2, colours, l.skip);
    } else {
        for (int row = 0; row < kHeight; ++row) {
            const int y = l.topDown ? row : kHeight - 1 - row;
            std::string line;
            // Both start at zero for each row, since a BMP row always begins on a byte boundary.
            unsigned bits = 0, count = 0;
            for (int x = 0; x < kWidth; ++x) {
                const auto* p = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (y * kWidth + x);
                if (paletted) {
                    // Earlier pixels end up in the higher bits. The count meets 8 exactly because
                    // the paletted depths used, 4 and 8, divide it.
                    bits = bits << l.bitsPerPixel | static_cast<unsigned>(paletteIndex(x, y, colours));
                    count += static_cast<unsigned>(l.bitsPerPixel);
                    if (count == 8) {
                        line += static_cast<char>(bits);
                        bits = count = 0;
                    }
                } else if (l.bitsPerPixel == 24) {
                    line += std::string{static_cast<char>(p[2]), static_cast<char>(p[1]),
                                        static_cast<char>(p[0])};
                } else {
                    // Each channel's top bits placed in its mask; the alpha mask gets a ramp.
                    std::uint32_t pixel = 0;
                    const unsigned channel[4] = {p[0], p[1], p[2], static_cast<unsigned>(x * 7)};
                    for (int c = 0; c < 4; ++c) {
                        const std::uint32_t mask = l.masks[c];
                        // An empty mask has no set bit, so the search for its lowest one below
                        // would never end.
                        if (!mask) continue;
                        // Finds the mask's lowest bit and its width; the check against 32 stops at
                        // the top of masks such as 0xFF000000. For 0x07E0 shift is 5 and width 6,
                        // so a green of 200 becomes 200 >> 2 = 50 and lands as 50 << 5 = 0x640.
                        int shift = 0, width = 0;
                        while (!(mask >> shift & 1)) ++shift;
                        while (shift + width < 32 && (mask >> (shift + width) & 1)) ++width;
                        const std::uint32_t value =
                            width >= 8 ? channel[c] << (width - 8) : channel[c] >> (8 - width);
                        pixel |= value << shift & mask;
                    }
                    putLittle(line, pixel, l.bitsPerPixel / 8);
                }
            }
            // An odd number of 4-bit pixels leaves half a byte, which moves to the high half. 37
            // pixels make 18 full bytes and this one, and the zeros below bring the 19 bytes to
            // 20, as BMP rows are multiples of four bytes.
            if (count) line += static_cast<char>(bits << (8 - count));
            while (line.size() % 4) line += '\0';
            pixels += line;
        }
    }
    std::string info;
    const bool fields = l.compression == 3;
    // The oldest header has 16-bit sizes and neither a compression field nor masks, so it suits
    // only plain layouts stored bottom row first.
    if (l.headerSize == 12) {
        putLittle(info, 12, 4);
        putLittle(info, kWidth, 2);
        putLittle(info, kHeight, 2);
        putLittle(info, 1, 2);
        putLittle(info, static_cast<std::uint32_t>(l.bitsPerPixel), 2);
    } else {
        putLittle(info, static_cast<std::uint32_t>(l.headerSize), 4);
        putLittle(info, kWidth, 4);
        // A negative height is how BMP marks rows stored from the top.
        putLittle(info, static_cast<std::uint32_t>(l.topDown ? -kHeight : kHeight), 4);
        putLittle(info, 1, 2);
        putLittle(info, static_cast<std::uint32_t>(l.bitsPerPixel), 2);
        putLittle(info, static_cast<std::uint32_t>(l.compression), 4);
        putLittle(info, static_cast<std::uint32_t>(pixels.size()), 4);
        // Pixels per metre across and down, about 72 dpi.
        putLittle(info, 2835, 4);
        putLittle(info, 2835, 4);
        putLittle(info, static_cast<std::uint32_t>(colours), 4);
        putLittle(info, 0, 4);
        // After a plain info header the three masks follow it; later headers hold four.
        for (int c = 0; c < (l.headerSize == 40 ? (fields ? 3 : 0) : 4); ++c) putLittle(info, l.masks[c], 4);
        if (l.headerSize > 40) {
            putLittle(info, 0x73524742, 4);  // "sRGB"
            // The remaining colour space fields are zero. The resize also makes the header exactly
            // as long as its size field claims.
            info.resize(static_cast<std::size_t>(l.headerSize), '\0');
        }
    }
    // The pixels follow the 14-byte file header, the info header with any masks behind it, and the
    // palette. For the 4-bit RLE file that is 14 + 40 + 16 * 4 = 118.
    const auto offset = static_cast<std::uint32_t>(14 + info.size() + palette.size());
    std::string file = "BM";
    putLittle(file, static_cast<std::uint32_t>(offset + pixels.size()), 4);
    putLittle(file, 0, 4);
    putLittle(file, offset, 4);
    return file + info + palette + pixels;
}

// The picture as four-channel JPEG, CMYK or YCCK, written with libjpeg: with
// Adobe's marker the channels are stored inverted, as Adobe's programs do.
std::string fourChannelJpeg(J_COLOR_SPACE space, bool adobe) {
    const std::string rgb = picturePixels();
    std::vector<unsigned char> cmyk(4 * static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t i = 0; i < cmyk.size() / 4; ++i) {
        // Black varies from 0 to 96 over the pixels, so a reader that ignores the fourth channel
        // cannot pass.
        const int k = static_cast<int>(i * 13 % 97);
        for (int c = 0; c < 3; ++c) {
            // Black is taken out of the other inks, which stop at 0. The first pixel is 0, 0, 40
            // with k = 0, giving inks 255, 255, 215, stored Adobe's way as 0, 0, 40 and 255 for
            // black.
            const int ink = std::max(0, 255 - static_cast<unsigned char>(rgb[3 * i + c]) - k);
            cmyk[4 * i + c] = static_cast<unsigned char>(adobe ? 255 - ink : ink);
        }
        cmyk[4 * i + 3] = static_cast<unsigned char>(adobe ? 255 - k : k);
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before the compressor is created, because creating it can
    // already report an error. The standard handler ends the process on a fatal one.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 libjpeg allocates the memory itself; both variables hold the
    // final values only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The order matters: the defaults are derived from the input colour space set above, and
    // jpeg_set_colorspace replaces the stored one they choose. That call also sets
    // write_Adobe_marker, so the flag has to be assigned after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, space);
    cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which moves the loop on and picks the next row.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = cmyk.data() + 4 * static_cast<std::size_t>(kWidth) * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const std::string bytes(reinterpret_cast<const char*>(buffer), size);
    // Destroying the compressor does not release the memory destination's buffer; it belongs to
    // the caller and is freed once the bytes are copied.
    std::free(buffer);
    return bytes;
}

// Adds the shared picture as a binary PPM, the input of each convert run, and two helpers: one to
// encode it and one to decode any file for comparison.
class ForeignPictures : public ImageFiles {
protected:
    void SetUp() override {
        ImageFiles::SetUp();
        const std::string rgb = picturePixels();
        source = file("picture.ppm");
        writeAll(source, "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n" + rgb);
    }
    // Saves the picture with ImageMagick: convert picture.ppm ARGUMENTS NAME, where
    // a last argument ending in ':' is the format prefix of NAME.
    std::string magick(const std::string& arguments, const std::string& name) {
        const std::string path = file(name);
        // Start of the last argument. Without a space find_last_of gives npos, and adding 1 wraps
        // to 0, so the only argument counts as the last.
        const std::size_t last = arguments.find_last_of(' ') + 1;
        const bool prefix = !arguments.empty() && arguments.back() == ':';
        // A format prefix has to touch the file name. "-depth 16 PNG48:" is split after the second
        // space and ends in "PNG48:" directly followed by the path. The command goes through the
        // shell, so quotes within the arguments work.
        const std::string command = "convert " + source + " " +
                                    (prefix ? arguments.substr(0, last) : arguments) + " " +
                                    (prefix ? arguments.substr(last) : std::string()) + path;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }
    // ImageMagick's own decode of a file: RGB bytes, top row first, alpha dropped.
    std::string decodedByMagick(const std::string& path) {
        // Each call overwrites the same scratch file. Raw RGB has no header, so the caller can
        // check the size only by the number of bytes.
        const std::string raw = file("decoded.rgb");
        const std::string command = "convert " + path + " -alpha off -depth 8 rgb:" + raw;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return readAll(raw);
    }
    std::string source;
};

TEST_F(ForeignPictures, EveryEncodingDecodesAsImageMagickDecodesIt) {
    // The opacity repeats over five columns as 0, 0.25, 0.5, 0.75 and 1. The quotes keep the shell
    // from reading the parentheses.
    const std::string alpha = "-alpha set -channel A -fx \"(i%5)/4\" +channel ";
    struct Variant {
        const char* name;
        std::string arguments;  // for convert, or empty for a hand-made BMP
        BmpLayout bmp;
        // Largest difference allowed for a single byte: 0 for the lossless files, 1 or 2 for JPEG,
        // where decoders may round differently.
        int tolerance;
        bool fourBitChannels = false;
        J_COLOR_SPACE jpegSpace = JCS_UNKNOWN;  // a four-channel JPEG made with libjpeg
        bool adobe = true;
    } variants[] = {
        {"rgb.png", "PNG24:", {}, 0},
        {"rgba.png", alpha + "PNG32:", {}, 0},
        {"rgb16.png", "-depth 16 PNG48:", {}, 0},
        {"rgba16.png", alpha + "-depth 16 PNG64:", {}, 0},
        {"palette.png", "-colors 200 PNG8:", {}, 0},
        {"palette-alpha.png", alpha + "-colors 100 PNG8:", {}, 0},
        {"grey.png", "-type Grayscale -depth 8", {}, 0},
        {"grey4.png", "-type Grayscale -depth 4 -define png:bit-depth=4 -define png:color-type=0", {}, 0},
        {"grey1.png", "-monochrome -define png:bit-depth=1 -define png:color-type=0", {}, 0},
        {"grey16.png",
         "-type Grayscale -depth 8 -depth 16 -define png:bit-depth=16 -define png:color-type=0",
         {},
         0},
        {"grey-alpha.png", "-type GrayscaleAlpha " + alpha, {}, 0},
        {"interlaced.png", "-interlace PNG", {}, 0},
        {"baseline.jpg", "-quality 92 -sampling-factor 1x1", {}, 1},
        {"subsampled.jpg", "-quality 85 -sampling-factor 2x2", {}, 1},
        {"progressive.jpg", "-interlace JPEG", {}, 1},
        {"grey.jpg", "-type Grayscale", {}, 1},
        {"cmyk.jpg", "-colorspace CMYK", {}, 1},
        {"cmyk-adobe.jpg", "", {}, 1, false, JCS_CMYK},
        {"ycck-adobe.jpg", "", {}, 1, false, JCS_YCCK},
        // Two lossy files of the same inks, each within a level of them.
        {"cmyk-plain.jpg", "", {}, 2, false, JCS_CMYK, false},
        {"core24.bmp", "BMP2:", {}, 0},
        {"core8.bmp", "-colors 200 BMP2:", {}, 0},
        {"core4.bmp", "-colors 12 BMP2:", {}, 0},
        {"core1.bmp", "-monochrome BMP2:", {}, 0},
        {"info24.bmp", "BMP3:", {}, 0},
        {"info8.bmp", "-colors 200 BMP3:", {}, 0},
        {"info4.bmp", "-colors 12 BMP3:", {}, 0},
        {"info1.bmp", "-monochrome BMP3:", {}, 0},
        {"info-rle8.bmp", "-colors 200 -compress RLE BMP3:", {}, 0},
        {"v5-24.bmp", "BMP:", {}, 0},
        {"v5-rle8.bmp", "-colors 200 -compress RLE BMP:", {}, 0},
        {"v5-8888.bmp", alpha + "BMP:", {}, 0},
        {"v5-565.bmp", "-define bmp:subtype=RGB565 BMP:", {}, 0},
        {"v5-555.bmp", "-define bmp:subtype=RGB555 BMP:", {}, 0},
        {"v5-1555.bmp", alpha + "-define bmp:subtype=ARGB1555 BMP:", {}, 0},
        {"v5-4444.bmp", alpha + "-define bmp:subtype=ARGB4444 BMP:", {}, 0, true},
        {"info-rle4.bmp", "", {40, 4, 2, false, {}, false}, 0},
        {"info-rle4-delta.bmp", "", {40, 4, 2, false, {}, true}, 0},
        {"info-rle8-delta.bmp", "", {40, 8, 1, false, {}, true}, 0},
        {"info16.bmp", "", {40, 16, 0, false, {0x7C00, 0x03E0, 0x001F, 0}, false}, 0},
        {"info32.bmp", "", {40, 32, 0, false, {0xFF0000, 0x00FF00, 0x0000FF, 0}, false}, 0},
        {"info-565.bmp", "", {40, 16, 3, false, {0xF800, 0x07E0, 0x001F, 0}, false}, 0},
        {"info24-top-down.bmp", "", {40, 24, 0, true, {}, false}, 0},
        {"info8-top-down.bmp", "", {40, 8, 0, true, {}, false}, 0},
        {"v4-24.bmp", "", {108, 24, 0, false, {}, false}, 0},
        {"v4-4.bmp", "", {108, 4, 0, false, {}, false}, 0},
        {"v4-1555-top-down.bmp", "", {108, 16, 3, true, {0x7C00, 0x03E0, 0x001F, 0x8000}, false}, 0},
        {"v5-bgra-fields.bmp", "", {124, 32, 3, false, {0x0000FF00, 0x00FF0000, 0xFF000000, 0xFF}, false}, 0},
        {"core8-hand.bmp", "", {12, 8, 0, false, {}, false}, 0},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        std::string path;
        // This has to be asked first: the libjpeg variants have empty arguments too and would
        // otherwise be built as BMPs.
        if (v.jpegSpace != JCS_UNKNOWN) {
            path = file(v.name);
            writeAll(path, fourChannelJpeg(v.jpegSpace, v.adobe));
        } else if (v.arguments.empty()) {
            path = file(v.name);
            writeAll(path, handMadeBmp(v.bmp));
        } else {
            path = magick(v.arguments, v.name);
        }
        std::string refusal;
        const RgbImage image = readImageFile(path, &refusal);
        // A fatal check, since the comparison below needs pixels; the first variant that is
        // refused ends the whole test.
        ASSERT_FALSE(image.empty()) << refusal;
        EXPECT_EQ(image.width, kWidth);
        EXPECT_EQ(image.height, kHeight);
        // ImageMagick takes every CMYK JPEG for Adobe's inverted kind; a plain one
        // is held against its decode of the same inks stored Adobe's way.
        std::string reference = path;
        if (v.jpegSpace != JCS_UNKNOWN && !v.adobe) {
            reference = file(std::string("adobe-") + v.name);
            writeAll(reference, fourChannelJpeg(v.jpegSpace, true));
        }
        const std::string expected = decodedByMagick(reference);
        // The loop below indexes both buffers by the same i, so unequal sizes must stop the test
        // here.
        ASSERT_EQ(expected.size(), image.pixels.size());
        int worst = 0, differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            int level = static_cast<unsigned char>(expected[i]);
            // ImageMagick reads a 4-bit channel v as 16 v, so its white is 240; full
            // scale is 17 v.
            if (v.fourBitChannels) level = level / 16 * 17;
            // Scaled as above, a 4-bit white read as 240 becomes 240 / 16 * 17 = 255 before it is
            // compared.
            const int d = std::abs(level - image.pixels[i]);
            worst = std::max(worst, d);
            differing += d > v.tolerance;
        }
        EXPECT_LE(worst, v.tolerance) << differing << " of " << expected.size() << " bytes differ";
    }
}

TEST_F(ForeignPictures, WhatCannotBeReadIsRefusedWithAReason) {
    const std::string bmp = readAll(magick("BMP3:", "whole.bmp"));
    const std::string rle = readAll(magick("-colors 200 -compress RLE BMP3:", "whole-rle.bmp"));
    const std::string png = readAll(magick("PNG24:", "whole.png"));
    const std::string jpeg = readAll(magick("-quality 90", "whole.jpg"));
    // Works on its own copy and overwrites as many bytes as it is given, so the length and all
    // later offsets stay the same. In the cases below, BMP offsets 14, 28 and 30 are header size,
    // depth and compression, and PNG offset 29 is the first checksum byte of IHDR: 8 signature, 4
    // length, 4 type and 13 data bytes come before it.
    auto patched = [](std::string bytes, std::size_t at, const std::string& with) {
        return bytes.replace(at, with.size(), with);
    };
    // Start of the baseline frame header. The byte after FF names the coding, and after two length
    // bytes the one at frame + 4 gives the bits per sample, so the cases change just these.
    const std::size_t frame = jpeg.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    const char* const cut = "ends before its picture is complete";
    const struct Case {
        const char* name;
        std::string bytes;
        // Only the middle of the message; the loop puts the quoted path before it and a full stop
        // after it.
        std::string why;
    } cases[] = {
        {"jpeg-inside.bmp", patched(bmp, 30, "\x04"), "uses a BMP compression this program does not read"},
        {"os2.bmp", patched(bmp, 14, "\x40"), "uses a BMP header this program does not read"},
        {"two-bit.bmp", patched(bmp, 28, "\x02"), "uses a BMP colour depth this program does not read"},
        {"cut.bmp", bmp.substr(0, bmp.size() / 2), cut},
        {"cut-rle.bmp", rle.substr(0, rle.size() - 300), cut},
        {"cut.png", png.substr(0, png.size() / 2), cut},
        {"crc.png", patched(png, 29, std::string(1, static_cast<char>(png[29] ^ 1))),
         "is damaged: IHDR: CRC error"},
        {"twelve-bit.jpg", patched(jpeg, frame + 4, "\x0c"),
         "uses 12-bit JPEG samples, which this program does not read"},
        {"lossless.jpg", patched(jpeg, frame + 1, "\xc3"), "uses a JPEG coding this program does not read"},
        {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), cut},
        {"jpeg.png", jpeg, "is not a PNG file"},
        {"png.bmp", png, "is not a BMP file"},
        {"bmp.jpg", bmp, "is not a JPEG file"},
    };
    // The libraries' own complaints must not reach the terminal.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        const std::string path = file(c.name);
        writeAll(path, c.bytes);
        std::string refusal;
        EXPECT_TRUE(readImageFile(path, &refusal).empty()) << c.name;
        EXPECT_EQ(refusal, "The image file \"" + path + "\" " + c.why + ".");
    }
    std::string refusal;
    EXPECT_TRUE(readImageFile(dir + "/missing.png", &refusal).empty());
    EXPECT_EQ(refusal, "Could not read the image file \"" + dir + "/missing.png\".");
    // A folder or a pipe is no picture, and says so without waiting for a writer.
    ::mkdir((dir + "/folder.png").c_str(), 0700);
    ::mkfifo((dir + "/pipe.png").c_str(), 0600);
    // Only the start of the message is compared, so the wording for the kind of entry stays open.
    // The same refusal string is reused, which means each call must replace the earlier text.
    for (const char* name : {"folder.png", "pipe.png"}) {
        EXPECT_TRUE(readImageFile(dir + "/" + name, &refusal).empty());
        EXPECT_EQ(refusal.find("The image file \"" + dir + "/" + name + "\" is a "), 0u) << refusal;
    }
    // The convert runs were finished before the capture began, so any text found here was written
    // while the reader was at work.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
