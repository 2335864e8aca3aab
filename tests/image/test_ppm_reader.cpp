/*
 * Runs the PPM decoder over tables of byte strings held in memory. Accepted files must give a 2 x
 * 1 image with exact 8-bit RGB samples, whatever their format or sample depth; refused files must
 * give an exact message and no image. Each case starts with a fresh image and refusal, so nothing
 * carries over between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/PpmReader.h"

namespace {

// The size goes along with the data because pictures may hold zero bytes, where a C string would
// end.
bool decode(const std::string& bytes, RgbImage& image, std::string& refusal) {
    return decodePpm(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image, refusal);
}

TEST(PpmReader, DecodesBinaryAndPlainFilesOfAnyDepth) {
    struct Case {
        std::string bytes;
        std::vector<unsigned char> pixels;  // 2x1
    };
    // With a maximum of 15, a sample of 7 becomes 7 * 255 / 15 = 119. With 65535 a sample takes
    // two bytes, high byte first: 80 00 is 32768, which scales to 127.502 and rounds to 128.
    const Case cases[] = {
        {std::string("P6\n2 1\n255\n") + "\x01\x02\x03\xfd\xfe\xff", {1, 2, 3, 253, 254, 255}},
        {"P3\n# a comment\n2 # another\n1\n255\n1 2 3\n253 254 255\n", {1, 2, 3, 253, 254, 255}},
        // Four-bit samples scale to the full range, rounded.
        {"P3 2 1 15 0 7 15 15 15 15", {0, 119, 255, 255, 255, 255}},
        {std::string("P6 2 1 65535\n") + std::string("\xff\xff\x80\x00\x00\x00\x00\x00\x00\x00\x00\x01", 12),
         {255, 128, 0, 0, 0, 0}},
        // Bytes after the picture (a second image of a stream) are left alone.
        {std::string("P6\n2 1\n255\n") + "\x01\x02\x03\xfd\xfe\xffP6\n", {1, 2, 3, 253, 254, 255}},
    };
    for (const Case& c : cases) {
        RgbImage image;
        std::string refusal;
        ASSERT_TRUE(decode(c.bytes, image, refusal)) << c.bytes << ": " << refusal;
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 1);
        EXPECT_EQ(image.pixels, c.pixels) << c.bytes;
    }
}

TEST(PpmReader, RefusesDamagedFilesSayingWhy) {
    struct Case {
        std::string bytes;
        const char* refusal;
    };
    // An overlong number counts as damage, while 100000 x 100000 can be read and is refused for
    // its size.
    const Case cases[] = {
        {"", "is not a PPM file"},
        {"P5\n1 1\n255\n\x01", "is not a PPM file"},
        {"P6\n2 1\n255\n\x01\x02\x03", "ends before its picture is complete"},
        {"P3\n2 1\n255\n1 2 3 4", "ends before its picture is complete"},
        {"P3\n1 1\n255\n1 2 300", "is damaged"},
        {"P6\n1 1\n0\n\x01\x02\x03", "has a maximum sample value outside 1 to 65535"},
        {"P6\n0 1\n255\n", "has no pixels"},
        {"P6\n1 x\n255\n", "is damaged"},
        {"P6\n1 1\n255", "is damaged"},
        {"P6\n99999999999 1\n255\n", "is damaged"},
        {"P6\n100000 100000\n255\n", "is too large: 100000 x 100000 pixels"},
    };
    for (const Case& c : cases) {
        RgbImage image;
        std::string refusal;
        EXPECT_FALSE(decode(c.bytes, image, refusal)) << c.bytes;
        EXPECT_EQ(refusal, c.refusal) << c.bytes;
        EXPECT_TRUE(image.empty());
    }
}

}  // namespace
