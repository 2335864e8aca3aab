/*
 * Checks the picture comparison by its status and its report. The fixture writes a 4x4 ramp as
 * a.png, each test sets a variant of it or a damaged file beside it, and compare calls runCompare
 * in this process with string streams. Status 0 means equal within the tolerance, 1 means
 * different, and 2 means that the comparison could not be made. The last test runs the real binary
 * to show that its command line reaches the same code.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "CliFixtures.h"
#include "RunLabRender.h"
#include "cli/Compare.h"
#include "image/PictureDiff.h"

namespace {

// A 4x4 picture of a smooth ramp, so no two neighbours are alike.
RgbImage ramp() {
    RgbImage image;
    image.width = 4;
    image.height = 4;
    // The largest value is 40 + 150 + 6 = 196, so no byte wraps and the ramp keeps rising to the
    // end.
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) image.pixels.push_back(static_cast<unsigned char>(40 + i * 10 + c * 3));
    return image;
}

// Takes the image by value, so the caller's picture stays as it was and calls can be nested to
// change several pixels. The value is cut to a byte and should lie within 0 to 255.
RgbImage withPixel(RgbImage image, int index, int channel, int value) {
    image.pixels[static_cast<std::size_t>(index * 3 + channel)] = static_cast<unsigned char>(value);
    return image;
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome compare(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runCompare(args, out, err);
    return {status, out.str(), err.str()};
}

class CompareCommand : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running without a.png.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(writePicture(dir.file("a.png"), ramp(), error)) << error;
    }
    // Returns the path, so it can stand directly in an argument list. It uses EXPECT because
    // ASSERT returns without a value and cannot be used in a function that returns one.
    std::string picture(const std::string& name, const RgbImage& image) {
        std::string error;
        EXPECT_TRUE(writePicture(dir.file(name), image, error)) << error;
        return dir.file(name);
    }
    TempDir dir;
};

TEST_F(CompareCommand, CountsPixelsBeyondTheTolerance) {
    const RgbImage base = ramp();
    const int value = base.pixels[0];  // 40
    struct Case {
        RgbImage other;
        std::vector<std::string> options;
        int status;
        const char* counts;
        const char* largest;
        const char* psnr;
    };
    // PSNR is 10 log10(255^2 / mean square). With 200 in one of the 48 channel values the mean
    // square is 833.3 and the result 18.92 dB; with 3 it is 0.1875 and 55.40 dB. A difference
    // equal to the tolerance does not count as differing, yet the largest difference and the PSNR
    // still include it.
    const Case cases[] = {
        {base, {}, 0, "differing pixels: 0 of 16 (tolerance 0)", "largest difference: 0", "PSNR: inf dB"},
        // 200 in one channel of one pixel: mean square 200^2 / 48; 3: 3^2 / 48.
        {withPixel(base, 0, 0, value + 200),
         {},
         1,
         "differing pixels: 1 of 16 (tolerance 0)",
         "largest difference: 200",
         "PSNR: 18.92 dB"},
        {withPixel(base, 0, 0, value + 3),
         {"--tolerance", "3"},
         0,
         "differing pixels: 0 of 16 (tolerance 3)",
         "largest difference: 3",
         "PSNR: 55.40 dB"},
        {withPixel(base, 0, 0, value + 3),
         {"--tolerance=2"},
         1,
         "differing pixels: 1 of 16 (tolerance 2)",
         "largest difference: 3",
         "PSNR: 55.40 dB"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {dir.file("a.png"), picture("b.png", c.other)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome outcome = compare(args);
        SCOPED_TRACE(outcome.out + outcome.err);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.out.find(c.counts), std::string::npos);
        EXPECT_NE(outcome.out.find(c.largest), std::string::npos);
        EXPECT_NE(outcome.out.find(c.psnr), std::string::npos);
    }
}

TEST_F(CompareCommand, ReadsEveryFormatByContent) {
    // A plain-text PPM of the same pixels, and a BMP wearing a PNG name.
    std::string plain = "P3\n# made by hand\n4 4\n255\n";
    for (const unsigned char v : ramp().pixels) plain += std::to_string(v) + " ";
    writeText(dir.file("plain.ppm"), plain);
    picture("real.bmp", ramp());
    // writePicture goes by the name, so a BMP under a PNG name has to be made by renaming.
    std::rename(dir.file("real.bmp").c_str(), dir.file("bmp-inside.PNG").c_str());
    for (const std::string& other : {picture("b.ppm", ramp()), picture("b.bmp", ramp()),
                                     dir.file("plain.ppm"), dir.file("bmp-inside.PNG")}) {
        const Outcome outcome = compare({dir.file("a.png"), other});
        EXPECT_EQ(outcome.status, 0) << other << ": " << outcome.out << outcome.err;
    }
}

TEST_F(CompareCommand, DifferentSizesAreReportedWithBoth) {
    RgbImage small = ramp();
    small.height = 3;
    // Dropping the last row keeps the pixel data in step with the new height: 4 * 3 * 3 = 36
    // bytes.
    small.pixels.resize(4 * 3 * 3);
    const Outcome outcome = compare({dir.file("a.png"), picture("small.bmp", small)});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.out.find("a.png is 4x4"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("small.bmp is 4x3"), std::string::npos) << outcome.out;
}

TEST_F(CompareCommand, WritesAHeatMapOfTheDifferences) {
    const RgbImage base = ramp();
    // In a picture four wide, index 2 is the pixel (2, 0) and index 9 is (1, 2), which gives the
    // box (1, 0)-(2, 2) with both corners included. The first differs by 195 and the second by
    // just 1.
    const RgbImage other = withPixel(withPixel(base, 2, 0, 255), 9, 2, base.pixels[9 * 3 + 2] + 1);
    const Outcome outcome = compare({dir.file("a.png"), picture("b.png", other), "-o", dir.file("diff.png")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.out.find("differing pixels lie within (1, 0)-(2, 2)\n"), std::string::npos)
        << outcome.out;
    RgbImage heat;
    std::string error;
    ASSERT_TRUE(readPicture(dir.file("diff.png"), heat, error)) << error;
    ASSERT_EQ(heat.width, 4);
    for (int i = 0; i < 16; ++i) {
        const unsigned char* p = &heat.pixels[static_cast<std::size_t>(i) * 3];
        SCOPED_TRACE(i);
        if (i == 2 || i == 9) {
            EXPECT_GT(p[0], 100);  // a red to yellow mark, even for a difference of one
            EXPECT_EQ(p[2], 0);
        } else {
            EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);  // grey
        }
    }
    // The larger difference burns hotter.
    EXPECT_GT(heat.pixels[2 * 3 + 1], heat.pixels[9 * 3 + 1]);
}

TEST_F(CompareCommand, UnreadablePicturesAndBadArgumentsExitTwo) {
    writeText(dir.file("empty.png"), "");
    writeText(dir.file("words.png"), "not a picture at all");
    std::vector<unsigned char> cut = fileBytes(dir.file("a.png"));
    // Half a PNG still starts with a valid signature, so the failure must come from reading on and
    // not from recognising the format.
    cut.resize(cut.size() / 2);
    std::ofstream(dir.file("cut.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    const std::string a = dir.file("a.png");
    // The first five cases hold a file that cannot be read as a picture, the rest wrong arguments.
    // Where two pictures are given in the latter they are the same file, so the status cannot come
    // from a difference.
    const std::vector<std::vector<std::string>> cases = {
        {a, dir.file("missing.png")},
        {a, dir.file("empty.png")},
        {a, dir.file("words.png")},
        {a, dir.file("cut.png")},
        {a, dir.path},  // a folder
        {a},
        {a, a, a},
        {a, a, "--tolerance", "256"},
        {a, a, "--tolerance", "-1"},
        {a, a, "--tolerance", "1.5"},
        {a, a, "-o", dir.file("diff.gif")},
        {a, a, "--fuzz"},
    };
    for (const auto& args : cases) {
        const Outcome outcome = compare(args);
        EXPECT_EQ(outcome.status, 2) << args.back() << ": " << outcome.out;
        EXPECT_FALSE(outcome.err.empty());
    }
}

TEST_F(CompareCommand, TheBinaryTakesTheSameWords) {
    const LabRenderRun run = runLabRender({"compare", dir.file("a.png"), dir.file("a.png")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("differing pixels: 0 of 16"), std::string::npos);
    const LabRenderRun help = runLabRender({"--help"});
    for (const char* command : {"report", "compare", "grade"})
        EXPECT_NE(help.out.find(std::string("lab-render ") + command), std::string::npos) << command;
}

}  // namespace
