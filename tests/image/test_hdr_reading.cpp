/*
 * Checks the HDR picture reader against files the tests write themselves into the temporary
 * folder. OpenEXR files are produced through the library from a known formula, Radiance files by
 * joining a text header and raw bytes. Good files are compared sample by sample with their source
 * values, while bad ones must give an empty image and an exact refusal text.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>

#include "image/HdrReader.h"

namespace {

// A small picture with values far above 1 and a column that differs per row.
float valueAt(int x, int y, int c) { return 0.01f * (1 + x) * (1 + 2 * y) + 40.0f * (x == 3) * (c + 1); }

// Writes a float picture of valueAt samples and returns its path. With luminance set, a single Y
// channel carries the values of c = 0. The output file is closed when the function returns, so a
// caller can read it at once.
std::string writeExr(const std::string& name, Imf::Compression compression, bool luminance = false,
                     int width = 13, int height = 7) {
    const std::string path = testing::TempDir() + name;
    Imf::Header header(width, height);
    header.compression() = compression;
    const char* const names[] = {"R", "G", "B"};
    for (int c = 0; c < (luminance ? 1 : 3); ++c)
        header.channels().insert(luminance ? "Y" : names[c], Imf::Channel(Imf::FLOAT));
    // One plane per channel, laid end to end. In a 13 x 7 picture, x = 3, y = 2, c = 1 lands at (1
    // * 7 + 2) * 13 + 3 = 120. The slices point into this buffer, so it must stay alive and
    // unmoved until writePixels is done.
    std::vector<float> planes(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                planes[(static_cast<size_t>(c) * height + y) * width + x] = valueAt(x, y, c);
    Imf::OutputFile file(path.c_str(), header);
    Imf::FrameBuffer frame;
    for (int c = 0; c < (luminance ? 1 : 3); ++c)
        frame.insert(
            luminance ? "Y" : names[c],
            Imf::Slice(Imf::FLOAT,
                       reinterpret_cast<char*>(planes.data() + static_cast<size_t>(c) * width * height),
                       sizeof(float), sizeof(float) * width));
    file.setFrameBuffer(frame);
    file.writePixels(height);
    return path;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = testing::TempDir() + name;
    // The temporary stream is flushed and closed at the end of this statement. Binary mode keeps
    // newline bytes in the pixel data unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string radianceHeader(int width, int height) {
    // The empty line ends the header, and the size line after it names the height before the
    // width, the reverse of the parameters.
    return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " +
           std::to_string(width) + "\n";
}

// Every compression OpenEXR writes, the lossy ones included, reads back; a
// luminance-only file is grey.
TEST(HdrReading, ReadsOpenExrOfEveryCompression) {
    const struct {
        Imf::Compression compression;
        double tolerance;  // relative
    } cases[] = {{Imf::NO_COMPRESSION, 0},  {Imf::RLE_COMPRESSION, 0},     {Imf::ZIPS_COMPRESSION, 0},
                 {Imf::ZIP_COMPRESSION, 0}, {Imf::PIZ_COMPRESSION, 0},     {Imf::PXR24_COMPRESSION, 1e-4},
                 {Imf::B44_COMPRESSION, 0}, {Imf::DWAA_COMPRESSION, 0.05}, {Imf::DWAB_COMPRESSION, 0.05}};
    for (const auto& c : cases) {
        const std::string path = writeExr("every_" + std::to_string(c.compression) + ".exr", c.compression);
        std::string refusal;
        const HdrImage image = readHdrFile(path, &refusal);
        ASSERT_FALSE(image.empty()) << c.compression << ": " << refusal;
        ASSERT_EQ(image.width, 13);
        ASSERT_EQ(image.height, 7);
        // Largest relative error over all samples. The division is sound because valueAt is at
        // least 0.01, reached at x = 0, y = 0.
        double worst = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                for (int k = 0; k < 3; ++k) {
                    const double expected = valueAt(x, y, k),
                                 got = image.rgb[(static_cast<size_t>(y) * 13 + x) * 3 + k];
                    worst = std::max(worst, std::fabs(got - expected) / expected);
                }
        // Float samples stay floats unless the compression itself rounds (B44 and DWA keep floats exact too).
        EXPECT_LE(worst, c.tolerance + 1e-7) << "compression " << c.compression;
    }
    const HdrImage grey = readHdrFile(writeExr("grey.exr", Imf::ZIP_COMPRESSION, true));
    ASSERT_FALSE(grey.empty());
    // Pixel 20 of a 13-wide picture is x = 7, y = 1, so the value is 0.01 * 8 * 3 = 0.24. ZIP is
    // lossless, hence the exact comparison.
    EXPECT_EQ(grey.rgb[3 * 20], valueAt(20 % 13, 1, 0));
    EXPECT_EQ(grey.rgb[3 * 20 + 2], grey.rgb[3 * 20]);
}

// Radiance pictures: a flat RGBE pixel is mantissa * 2^(exponent - 136).
TEST(HdrReading, ReadsRadiance) {
    // Radiance run-length rows need a width of at least 8, so two pixels are stored flat.
    std::string bytes = radianceHeader(2, 1);
    bytes += std::string("\x80\x40\x20\x83", 4);  // (128, 64, 32) * 2^(131 - 136): 4, 2, 1
    // The explicit length matters, since a plain literal would end at its first zero byte. An
    // exponent of zero means exactly black.
    bytes += std::string("\x00\x00\x00\x00", 4);
    const HdrImage image = readHdrFile(writeFile("two.hdr", bytes));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    // The tolerance leaves room for decoders that add half a mantissa step, which gives 128.5 / 32
    // = 4.016.
    EXPECT_NEAR(image.rgb[0], 4.0, 0.05);
    EXPECT_NEAR(image.rgb[1], 2.0, 0.05);
    EXPECT_NEAR(image.rgb[2], 1.0, 0.05);
    EXPECT_EQ(image.rgb[3], 0);
}

// Each refusal says why, before a claimed size is ever allocated.
TEST(HdrReading, RefusesWithReasons) {
    const std::string exr = writeExr("whole.exr", Imf::ZIP_COMPRESSION);
    std::string whole;
    {
        std::ifstream in(exr, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string hugeExr = testing::TempDir() + "huge.exr";
    {
        // The header claims 8192 x 4097 pixels; none are written.
        Imf::Header header(8192, 4097);
        header.channels().insert("R", Imf::Channel(Imf::HALF));
        // Constructing the file writes the header, and leaving the block closes it with no pixel
        // rows.
        Imf::OutputFile file(hugeExr.c_str(), header);
    }
    // A folder with a picture's extension exists under that name but has no bytes to read.
    const std::string folder = testing::TempDir() + "folder.hdr";
    std::filesystem::create_directories(folder);
    // In short.hdr a run covers at most 127 pixels, so a 4096-wide row takes at least 4 + 4 * 33 *
    // 2 = 268 bytes. The 2048 rows then need 548864 bytes, far more than the 5000 supplied.
    const struct {
        std::string path, reason;
    } cases[] = {
        {writeFile("cut.exr", whole.substr(0, whole.size() / 2)), "is damaged"},
        {writeFile("text.exr", "plain text, no picture"), "is not an OpenEXR file"},
        {hugeExr, "is too large: 8192 x 4097 pixels"},
        {writeFile("huge.hdr", radianceHeader(8192, 4097) + "\x01\x02\x03\x80"),
         "is too large: 8192 x 4097 pixels"},
        {writeFile("short.hdr", radianceHeader(4096, 2048) + std::string(5000, '\x02')),
         "ends before its picture is complete"},
        // (Pixels cut short past the fewest bytes they could take read as black.)
        {writeFile("cut.hdr", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 64"), "is damaged"},
        {writeFile("text.hdr", "no radiance here"), "is not a Radiance HDR file"},
        {folder, "could not be read"},
        {testing::TempDir() + "missing.hdr", "could not be read"},
        {writeFile("sky.png", "x"), "is not an .exr or .hdr picture"},
    };
    for (const auto& c : cases) {
        // Declared afresh for each case so that a message left from the previous one cannot
        // satisfy the comparison.
        std::string refusal;
        EXPECT_TRUE(readHdrFile(c.path, &refusal).empty()) << c.path;
        EXPECT_EQ(refusal, "The image file \"" + c.path + "\" " + c.reason + ".");
    }
}

}  // namespace
