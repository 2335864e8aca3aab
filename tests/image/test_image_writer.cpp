#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "cli/CliFixtures.h"
#include "image/ImageWriter.h"
#include "image/BmpWriter.h"
#include "image/ImageIO.h"

namespace {

// 5 x 3: an odd width, so BMP rows need padding; every pixel distinct.
constexpr int W = 5, H = 3;

std::vector<unsigned char> testImage() {
    std::vector<unsigned char> rgb(W * H * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>(i * 17 + 3);
    return rgb;
}

// Our buffers are bottom row first, the readers give the top row first.
std::vector<unsigned char> flipped(const std::vector<unsigned char>& rgb) {
    std::vector<unsigned char> out;
    for (int y = H - 1; y >= 0; --y)
        out.insert(out.end(), rgb.begin() + y * W * 3, rgb.begin() + (y + 1) * W * 3);
    return out;
}

std::vector<std::string> entries(const TempDir& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.path.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

TEST(ImageWriter, PngAndBmpReadBackThroughTheProgramsReader) {
    TempDir dir;
    for (const auto& [name, format] :
         {std::pair{"a.png", ImageFormat::png}, std::pair{"a.bmp", ImageFormat::bmp}}) {
        const std::string path = dir.path + "/" + name;
        std::string error;
        ASSERT_TRUE(writeImage(path, format, W, H, testImage(), error)) << error;
        const RgbImage back = readImageFile(path);
        EXPECT_EQ(back.width, W) << name;
        EXPECT_EQ(back.height, H) << name;
        EXPECT_EQ(back.pixels, flipped(testImage())) << name;
    }
    const std::vector<unsigned char> bmp = fileBytes(dir.path + "/a.bmp");
    EXPECT_EQ(bmp.size(), 54u + 16u * H);  // 15 bytes a row padded to 16
}

// Rendered BMPs have always stated the image size and 72 dpi, screen shots not: the
// one encoder keeps both forms, and nothing else differs between them.
TEST(ImageWriter, RenderedBmpStatesImageSizeAndResolution) {
    const std::vector<unsigned char> rendered = encodeImage(ImageFormat::bmp, W, H, testImage());
    const std::vector<unsigned char> minimal = encodeBmp(testImage().data(), W, H);
    ASSERT_EQ(rendered.size(), minimal.size());
    const auto u32 = [&](int at) {
        return rendered[at] | rendered[at + 1] << 8 | rendered[at + 2] << 16 | rendered[at + 3] << 24;
    };
    const std::pair<int, int> statedFields[] = {{34, 16 * H}, {38, 2835}, {42, 2835}};
    for (const auto& [at, value] : statedFields) {
        EXPECT_EQ(u32(at), value) << "offset " << at;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(minimal[at + i], 0) << "offset " << at + i;
        }
    }
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const bool stated = i >= 34 && i < 46;
        if (!stated) {
            EXPECT_EQ(rendered[i], minimal[i]) << "byte " << i;
        }
    }
}

TEST(ImageWriter, PpmIsBinaryP6TopRowFirst) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(writeImage(dir.path + "/a.ppm", ImageFormat::ppm, W, H, testImage(), error)) << error;
    const std::vector<unsigned char> bytes = fileBytes(dir.path + "/a.ppm");
    const std::string header = "P6\n5 3\n255\n";
    ASSERT_EQ(bytes.size(), header.size() + W * H * 3);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + header.size()), header);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + header.size(), bytes.end()), flipped(testImage()));
}

TEST(ImageWriter, ReplacesAnExistingFileWhole) {
    TempDir dir;
    const std::string path = dir.path + "/a.ppm";
    std::ofstream(path) << std::string(10000, 'x');
    std::string error;
    ASSERT_TRUE(writeImage(path, ImageFormat::ppm, W, H, testImage(), error)) << error;
    EXPECT_EQ(fileBytes(path).size(), 11u + W * H * 3);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"a.ppm"});  // no temporary left over
}

TEST(ImageWriter, FailureSaysWhyAndLeavesNothingBehind) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(writeImage(dir.path + "/missing/a.png", ImageFormat::png, W, H, testImage(), error));
    EXPECT_NE(error.find("cannot write \"" + dir.path + "/missing/a.png\""), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

    // The target is a folder: the image is complete but the final rename fails.
    ::mkdir((dir.path + "/taken.png").c_str(), 0755);
    error.clear();
    EXPECT_FALSE(writeImage(dir.path + "/taken.png", ImageFormat::png, W, H, testImage(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"taken.png"});
}

// The temporary name must not lengthen the target's: any name the folder allows is written.
TEST(ImageWriter, WritesTheLongestNameAFolderAllows) {
    TempDir dir;
    for (std::size_t length : {244u, 250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".ppm";
        std::string error;
        EXPECT_TRUE(writeImage(dir.path + "/" + name, ImageFormat::ppm, W, H, testImage(), error))
            << length << ": " << error;
    }
    EXPECT_EQ(entries(dir).size(), 3u);
}

// kill -9 runs no handler: the next write into the folder removes what a gone
// process left, once it is older than any write takes, and nothing else.
TEST(ImageWriter, NextWriteSweepsTemporariesOfGoneProcesses) {
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child), alive = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool old, stays;
    };
    const Case cases[] = {
        {".lab-" + gone + "-0.tmp", true, false},
        {".a.png.tmp-" + gone + "-7", true, false},  // the older name
        {".lab-" + gone + "-1.tmp", false, true},    // fresh: perhaps another machine's write
        {".lab-" + alive + "-0.tmp", true, true},    // its process still runs
        {".lab-x-0.tmp", true, true},
        {"lab-" + gone + "-0.tmp", true, true},  // not hidden: not ours
        {".notes.tmp", true, true},
    };
    for (const Case& c : cases) {
        const std::string path = dir.path + "/" + c.name;
        std::ofstream(path) << "partial";
        if (c.old) {
            const timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimes(path.c_str(), times), 0);
        }
    }
    std::string error;
    ASSERT_TRUE(writeImage(dir.path + "/out.ppm", ImageFormat::ppm, W, H, testImage(), error)) << error;
    const std::vector<std::string> left = entries(dir);
    for (const Case& c : cases)
        EXPECT_EQ(std::find(left.begin(), left.end(), c.name) != left.end(), c.stays) << c.name;
}

TEST(ImageWriter, RefusesABufferSmallerThanTheImage) {
    EXPECT_TRUE(encodeImage(ImageFormat::png, W, H, std::vector<unsigned char>(W * H * 3 - 1)).empty());
}

}  // namespace
