/*
 * Checks that image files come back as tightly packed RGB with the top row first, and that
 * whatever can't be read comes back as an empty image. Each test writes its files into a scratch
 * folder of its own, apart from the JPEG sample, which is read from the data folder. File names
 * are handed out by the fixture, which keeps a list of them for the clean-up.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <png.h>
#include <unistd.h>

#include "ui/ImageIO.h"
#include "brush/BmpWriter.h"

namespace {

// A scratch folder for image files made by the tests.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the folder's final name
        // over the X's.
        char name[] = "/tmp/brush-images-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        // The files go first, since rmdir removes only an empty folder. Names that were never
        // written are on the list too; removing them just fails.
        for (const std::string& f : made) std::remove(f.c_str());
        rmdir(dir.c_str());
    }
    // Only registers the path and creates nothing. A test that writes a file without asking here
    // leaves the folder behind.
    std::string file(const std::string& name) {
        made.push_back(dir + "/" + name);
        return made.back();
    }
    // A 2 x 1 PNG in the given libpng format from raw channel bytes.
    std::string png(const std::string& name, png_uint_32 format, const std::vector<unsigned char>& bytes) {
        const std::string path = file(name);
        // Zeroed because libpng wants the unused fields, its opaque pointer among them, to be null
        // before the call.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 1;
        image.format = format;
        // The row stride of 0 tells libpng that the rows are packed without gaps.
        EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr));
        return path;
    }

    std::string dir;
    std::vector<std::string> made;
};

// Grey is copied to all three channels and alpha is dropped without blending: the grey 200 with
// alpha 0 stays 200, and 4, 5, 6 with alpha 128 stay as they are.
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
    };
    for (const Case& c : cases) {
        const RgbImage image = readImageFile(png(c.name, c.format, c.bytes));
        EXPECT_EQ(image.width, 2) << c.name;
        EXPECT_EQ(image.height, 1) << c.name;
        EXPECT_EQ(image.pixels, c.rgb) << c.name;
    }
}

TEST_F(ImageFiles, BmpReadsBackTopRowFirst) {
    // Bytes 1 to 6 are the bottom row and 7 to 12 the top one. All differ, so a swapped row, pixel
    // or channel would show.
    const std::vector<unsigned char> bottomFirst = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2 x 2
    const std::string path = file("shot.bmp");
    ASSERT_TRUE(writeBmpFile(path, bottomFirst.data(), 2, 2));
    const RgbImage image = readImageFile(path);
    ASSERT_EQ(image.width, 2);
    EXPECT_EQ(image.pixels, (std::vector<unsigned char>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
}

TEST_F(ImageFiles, SampleJpegDecodes) {
    // The path is relative, so the test passes only when run from a folder that has data beside
    // it.
    const RgbImage image = readImageFile("../data/tux.jpg");
    // Asked first, as an image without pixels could meet the size check below with 0 on both
    // sides.
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.pixels.size(), 3u * image.width * image.height);
}

TEST_F(ImageFiles, MissingBrokenOrWronglyNamedFilesGiveNothing) {
    std::vector<std::string> broken;
    for (const char* name : {"broken.png", "broken.jpg", "broken.bmp"}) {
        broken.push_back(file(name));
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before it is read.
        std::ofstream(broken.back()) << "not an image at all";
    }
    const std::string rgb = png("upper.png", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6});
    const std::string upper = file("upper.PNG");
    // The content is still a valid PNG, so only the upper-case ending can make the read fail. Both
    // names are on the clean-up list.
    ASSERT_EQ(std::rename(rgb.c_str(), upper.c_str()), 0);
    for (const std::string& path :
         {dir + "/missing.jpg", broken[0], broken[1], broken[2], upper, file("x.jpeg"), std::string("png")}) {
        EXPECT_TRUE(readImageFile(path).empty()) << path;
    }
    EXPECT_FALSE(hasImageFileEnding("photo.JPG"));
    EXPECT_TRUE(hasImageFileEnding("photo.jpg"));
    EXPECT_FALSE(hasImageFileEnding("jpg"));
}

}  // namespace
