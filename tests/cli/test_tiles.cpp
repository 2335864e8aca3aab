/*
 * Checks rendering a picture in horizontal bands and joining them again, and rendering several
 * scenes in one run. bandRows decides a band's rows, encodePart writes them as a PPM file whose
 * comments name the band, the render and a checksum, parsePart reads and verifies that file, and
 * runMerge puts the parts back together. Two row orders meet here: pixel buffers start with the
 * bottom row, while files and band row numbers start from the top. The last tests run the real
 * renderer on small scenes in temporary folders.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <sstream>

#include "CliFixtures.h"
#include "cli/BatchRender.h"
#include "image/ImageWriter.h"
#include "cli/Merge.h"
#include "cli/Tiles.h"

namespace {

TEST(Bands, SplitTheRowsFromTheTopWithoutGapsOrOverlaps) {
    // Rows floor(K*H/N) .. floor((K+1)*H/N), from the top.
    const BandRows expected[] = {{0, 2}, {2, 5}, {5, 7}, {7, 10}};
    for (int k = 0; k < 4; ++k) {
        // For 10 rows in 4 bands the bounds are 0, 10/4 = 2, 20/4 = 5, 30/4 = 7 and 10. The end is
        // one past the last row, so it equals the next band's first row.
        EXPECT_EQ(bandRows(10, k, 4).first, expected[k].first) << k;
        EXPECT_EQ(bandRows(10, k, 4).end, expected[k].end) << k;
    }
    // The sizes include one band for the whole picture, as many bands as rows, and 8191 bands for
    // 8192 rows, where a single band must take two.
    for (const auto& [height, count] : std::vector<std::pair<int, int>>{
             {2, 1}, {2, 2}, {7, 3}, {256, 256}, {1080, 7}, {8192, 8191}, {8192, 3}}) {
        // low and high start at the opposite extremes so that the first band sets both. next
        // carries the end of one band to the start of the following one.
        int next = 0, low = height, high = 0;
        for (int k = 0; k < count; ++k) {
            const BandRows rows = bandRows(height, k, count);
            // Equality rules out a gap and an overlap at once. It is fatal because one wrong bound
            // would upset the bands after it.
            ASSERT_EQ(rows.first, next) << height << " / " << count << " band " << k;
            low = std::min(low, rows.end - rows.first);
            high = std::max(high, rows.end - rows.first);
            next = rows.end;
        }
        EXPECT_EQ(next, height) << height << " / " << count;
        EXPECT_GE(low, 1) << height << " / " << count;
        // Band heights differ by one row at most: 7 rows in 3 bands are split at 2 and 4, giving
        // heights 2, 2 and 3.
        EXPECT_LE(high - low, 1) << height << " / " << count;
    }
}

TEST(Bands, ParseKOfN) {
    Band band;
    // The index counts from 0, so 15/16 is the last band of sixteen and 4/4 below is out of range.
    ASSERT_TRUE(parseBand("0/1", band));
    EXPECT_EQ(band.index, 0);
    EXPECT_EQ(band.count, 1);
    ASSERT_TRUE(parseBand("15/16", band));
    EXPECT_EQ(band.index, 15);
    EXPECT_EQ(band.count, 16);
    // Signs, spaces, decimals and a third part are refused along with bad ranges, as is a number
    // too large for an int.
    for (const char* bad : {"", "3", "4/4", "5/4", "1/0", "-1/4", "+1/4", "1/+4", "a/4", "1/", "/4", "1/2/3",
                            " 1/2", "1/2 ", "1.0/2", "99999999999/2"})
        EXPECT_FALSE(parseBand(bad, band)) << bad;
}

// Band 1 of 3 of a 4x7 picture is rows 2..4 from the top: three rows.
std::vector<unsigned char> bandPixels(int rows, int width, unsigned char base) {
    // The cast comes first so that the whole product is computed as size_t.
    std::vector<unsigned char> pixels(static_cast<size_t>(rows) * width * 3);
    // Values count up from base and wrap after 255, so in a small buffer each byte tells its own
    // position.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(base + i);
    return pixels;
}

// dataOffset is left alone here: parsePart fills it in when it reads a file back.
PartHeader header(int index, int count, int width, int height, const std::string& render = "ray, scene 1") {
    PartHeader h;
    h.band = {index, count};
    h.fullWidth = width;
    h.fullHeight = height;
    h.render = render;
    return h;
}

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(Parts, AreSelfDescribingPpmFilesThatReadBack) {
    // Band 1 of 3 of 7 rows runs from 7/3 = 2 up to 14/3 = 4, so two rows of 4 pixels, 24 bytes,
    // are the right amount.
    const std::vector<unsigned char> pixels = bandPixels(2, 4, 0);
    const std::vector<unsigned char> file = encodePart(header(1, 3, 4, 7), pixels);
    const std::string band = "# lab-render band 1/3 of 4x7: ray, scene 1\n";
    const std::string start = "P6\n" + band + "# lab-render pixels ";
    const std::string head = start + "0123456789abcdef\n4 2\n255\n";  // any 16 digits
    // Only the length of head matters here. Its made-up digits stand where the real checksum goes,
    // and the text before them is compared exactly below.
    ASSERT_EQ(file.size(), head.size() + pixels.size());
    EXPECT_EQ(std::string(file.begin(), file.begin() + static_cast<long>(start.size())), start);
    const std::string checksum(file.begin() + static_cast<long>(start.size()),
                               file.begin() + static_cast<long>(start.size()) + 16);
    EXPECT_EQ(checksum.find_first_not_of("0123456789abcdef"), std::string::npos) << checksum;
    // The file holds the top row first; the buffer is bottom row first.
    EXPECT_TRUE(std::equal(pixels.begin() + 12, pixels.end(), file.begin() + static_cast<long>(head.size())));

    PartHeader back;
    std::string error;
    ASSERT_TRUE(parsePart(file, back, error)) << error;
    EXPECT_EQ(back.band.index, 1);
    EXPECT_EQ(back.band.count, 3);
    EXPECT_EQ(back.fullWidth, 4);
    EXPECT_EQ(back.fullHeight, 7);
    EXPECT_EQ(back.render, "ray, scene 1");
    // The offset points at the first pixel byte, right after the line holding 255.
    EXPECT_EQ(back.dataOffset, head.size());

    // Other comments, as an image editor may add, do not hide the band.
    std::vector<unsigned char> edited =
        bytesOf("P6\n# edited\n# lab-render pixels " + checksum + "\n4 # w\n" + band + "2\n255\n");
    // The checksum still has to match although the comments changed places and the width and
    // height now stand on separate lines, so it cannot depend on the header's layout.
    edited.insert(edited.end(), file.begin() + static_cast<long>(head.size()), file.end());
    ASSERT_TRUE(parsePart(edited, back, error)) << error;
    EXPECT_EQ(back.render, "ray, scene 1");

    // A changed pixel byte, a relabelled band or render, or no checksum at all: refused.
    struct Change {
        std::string from, to, reason;
    };
    // The first change flips the lowest bit of the last pixel byte. Band 0/3 also has two rows, so
    // the size check cannot tell it from 1/3 and only the checksum can.
    const Change changes[] = {
        {std::string(1, static_cast<char>(file.back())), std::string(1, static_cast<char>(file.back() ^ 1)),
         "do not match their checksum"},
        {"band 1/3", "band 0/3", "do not match their checksum"},  // the same size,
        {"ray, scene 1", "ray, scene 2", "do not match their checksum"},
        {"# lab-render pixels " + checksum + "\n", "", "carries no checksum"},
    };
    for (const Change& c : changes) {
        std::string text(file.begin(), file.end());
        // The one-byte change goes to the file's last byte by position, since a search for its
        // value might stop at an earlier byte.
        const std::size_t at = c.from.size() == 1 ? text.size() - 1 : text.find(c.from);
        text.replace(at, c.from.size(), c.to);
        EXPECT_FALSE(parsePart(bytesOf(text), back, error)) << c.to;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.to << ": " << error;
    }
}

TEST(Parts, DamagedOrForeignFilesAreRefusedWithAReason) {
    const std::string pixels24(24, 'x');  // 4x2 pixels
    struct Case {
        std::string file, reason;
    };
    // None of these files carries a checksum, yet each is refused for another reason, so those
    // checks come before the checksum is asked for. Band 1/3 of 4x7 has two rows, which makes 4 2
    // the only fitting size. Band 0/8 of 7 rows ends at 7/8 = 0 and would be empty. The 9000x9000
    // file has no pixels at all but is refused for its band comment, before its length matters.
    const Case cases[] = {
        {"P3\n4 2\n255\n", "not a binary PPM"},
        {"", "not a binary PPM"},
        {"P6\n4 2\n255\n" + pixels24, "no \"lab-render band\" comment"},
        {"P6\n# lab-render band 1/3 of 4x7 ray\n4 2\n255\n" + pixels24, "band comment is damaged"},
        {"P6\n# lab-render band 1/3 of 4x7: r\n4 2\n65535\n" + pixels24, "not an 8-bit PPM"},
        {"P6\n# lab-render band 3/3 of 4x7: r\n4 2\n255\n" + pixels24, "names no band"},
        {"P6\n# lab-render band 0/8 of 4x7: r\n4 1\n255\n" + pixels24.substr(12), "names no band"},
        {"P6\n# lab-render band -1/3 of 4x7: r\n4 2\n255\n" + pixels24, "band comment is damaged"},
        {"P6\n# lab-render band 1/3 of 4x99999999999: r\n4 2\n255\n" + pixels24, "band comment is damaged"},
        {"P6\n# lab-render band 0/1 of 9000x9000: r\n9000 9000\n255\n", "names no band"},
        {"P6\n# lab-render band 1/3 of 4x7: r\n3 2\n255\n" + pixels24, "not the size of band 1/3 of 4x7"},
        {"P6\n# lab-render band 1/3 of 4x7: r\n4 3\n255\n" + pixels24, "not the size of band 1/3 of 4x7"},
        {"P6\n# lab-render band 1/3 of 4x7: r\n4 2\n255\n" + pixels24.substr(1), "cut short"},
        {"P6\n# lab-render band 1/3 of 4x7: r\n4 2\n255\n" + pixels24 + "\n", "bytes after its pixels"},
        {"P6\n# lab-render band 1/3 of 4x7: r\n4 2", "header is damaged"},
    };
    for (const Case& c : cases) {
        PartHeader back;
        std::string error;
        EXPECT_FALSE(parsePart(bytesOf(c.file), back, error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << " -> " << error;
    }
}

// The framework builds a new fixture for each test, so parts added by one test are not seen by
// another. Helpers take plain file names and place them inside dir.
class Merge : public ::testing::Test {
protected:
    // Four bands of a 5x9 picture with distinct bytes, written as parts.
    void SetUp() override {
        for (int k = 0; k < 4; ++k) writePart("p" + std::to_string(k) + ".ppm", header(k, 4, 5, 9));
    }
    void writePart(const std::string& name, const PartHeader& h) {
        const BandRows rows = bandRows(h.fullHeight, h.band.index, h.band.count);
        // Each pixel's bytes are its row from the top and column: any misplaced row shows.
        std::vector<unsigned char> pixels;
        // Rows are appended from the bottom up because encodePart expects the bottom row first,
        // while the values use the row number from the top. At width 5 a row has 15 bytes, so
        // steps of 16 keep the rows' values apart, and row 8 ends at 8 * 16 + 14 = 142, which
        // still fits in a byte.
        for (int top = rows.end - 1; top >= rows.first; --top)
            for (int x = 0; x < h.fullWidth * 3; ++x)
                pixels.push_back(static_cast<unsigned char>(top * 16 + x));
        const std::vector<unsigned char> bytes = encodePart(h, pixels);
        // The temporary stream is closed at the end of the statement, so the part is completely
        // written before a merge reads it.
        std::ofstream(dir.file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Returns the exit status and leaves the message in err, which each call overwrites. The
    // output name need not exist yet.
    int merge(std::vector<std::string> names, const std::string& output) {
        std::vector<std::string> args;
        for (const std::string& n : names) args.push_back(dir.file(n));
        args.insert(args.end(), {"-o", dir.file(output)});
        std::ostringstream out, errStream;
        const int status = runMerge(args, out, errStream);
        err = errStream.str();
        return status;
    }
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        DIR* d = ::opendir(dir.path.c_str());
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
        // readdir promises no order, so the names are sorted to make two listings comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir dir;
    std::string err;
};

TEST_F(Merge, PutsBandsGivenInAnyOrderBackInPlace) {
    ASSERT_EQ(merge({"p2.ppm", "p0.ppm", "p3.ppm", "p1.ppm"}, "all.ppm"), 0) << err;
    // The merged header is that of a plain PPM, without band or checksum comments. The rows follow
    // from the top, the order in which files store them.
    std::vector<unsigned char> expected = bytesOf("P6\n5 9\n255\n");
    for (int top = 0; top < 9; ++top)
        for (int x = 0; x < 15; ++x) expected.push_back(static_cast<unsigned char>(top * 16 + x));
    EXPECT_EQ(fileBytes(dir.file("all.ppm")), expected);
}

TEST_F(Merge, RefusesPartsThatDoNotMakeOnePictureAndWritesNothing) {
    // Each of these three parts departs from the regular ones in one header field: the height, the
    // number of bands or the render text.
    writePart("other-size.ppm", header(2, 4, 5, 10));
    writePart("other-count.ppm", header(2, 3, 5, 9));
    writePart("other-render.ppm", header(2, 4, 5, 9, "path, 8 samples, seed 2, scene 1"));
    writeText(dir.file("plain.ppm"), "P6\n1 1\n255\nabc");
    struct Case {
        std::vector<std::string> parts;
        std::string error;
    };
    // Messages about a mismatch name the first part given as the one compared against, and that is
    // p0.ppm in those cases.
    const std::string p0 = "\"" + dir.file("p0.ppm") + "\"";
    // One missing band is named in a sentence of its own, several are counted and listed. A file
    // given twice is reported as a repeated band, with both names even though they are the same.
    const Case cases[] = {
        {{"p0.ppm", "p1.ppm", "p3.ppm"}, "band 2/4 is missing"},
        {{"p3.ppm"}, "3 bands are missing: 0/4, 1/4, 2/4"},
        {{"p0.ppm", "p1.ppm", "p2.ppm", "p3.ppm", "p1.ppm"},
         "band 1/4 is given twice: \"" + dir.file("p1.ppm") + "\" and \"" + dir.file("p1.ppm") + "\""},
        {{"p0.ppm", "p1.ppm", "other-size.ppm", "p3.ppm"},
         "\"" + dir.file("other-size.ppm") + "\" is band 2/4 of a 5x10 picture, " + p0 +
             " band 0/4 of a 5x9 one"},
        {{"p0.ppm", "p1.ppm", "other-count.ppm", "p3.ppm"},
         "\"" + dir.file("other-count.ppm") + "\" is band 2/3 of a 5x9 picture, " + p0 +
             " band 0/4 of a 5x9 one"},
        {{"p0.ppm", "p1.ppm", "other-render.ppm", "p3.ppm"},
         "\"" + dir.file("other-render.ppm") + "\" was rendered as \"path, 8 samples, seed 2, scene 1\", " +
             p0 + " as \"ray, scene 1\""},
        {{"p0.ppm", "plain.ppm"},
         "\"" + dir.file("plain.ppm") +
             "\": not a band written by lab-render --tile (no \"lab-render band\" comment)"},
        {{"p0.ppm", "gone.ppm"}, "cannot read \"" + dir.file("gone.ppm") + "\": No such file or directory"},
    };
    // Taken after the extra parts are written, so any later difference in the listing comes from a
    // merge.
    const std::vector<std::string> before = folder();
    for (const Case& c : cases) {
        // Unusable parts give status 1, while bad arguments in the next test give 2.
        EXPECT_EQ(merge(c.parts, "out.png"), 1) << c.error;
        EXPECT_EQ(err, "lab-render merge: " + c.error + "\n");
        EXPECT_EQ(folder(), before) << c.error;  // no picture, no temporary file
    }
}

TEST_F(Merge, BadArgumentsExitTwo) {
    std::ostringstream out, error;
    // The cases are no arguments, no -o, no parts, an output name ending in .gif, -o without a
    // value, and an unknown option.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"p0.ppm"}, {"-o", "x.png"}, {"p0.ppm", "-o", "x.gif"}, {"p0.ppm", "-o"}, {"--bad"}}) {
        // The stream is shared by all cases, so the previous message has to go before the start of
        // the next is checked.
        error.str("");
        EXPECT_EQ(runMerge(args, out, error), 2);
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        EXPECT_EQ(error.str().rfind("lab-render merge: ", 0), 0u) << error.str();
    }
}

// Bands rendered by lab-render itself and merged are the whole run's bytes,
// whatever the thread counts; every band's pixels keep their own rays and streams.
TEST(BandRendering, MergedBandsAreTheWholeRender) {
    TempDir dir;
    writeText(dir.file("scene.sc"), kTestScene);
    std::ostringstream out, err;
    // The heights 17, 13 and 11 do not divide by three, so the bands are unequal. The runs cover
    // plain rays, antialiasing and path tracing with a seed, where a band using other random
    // numbers would show.
    for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
             {"--size", "23x17"},
             {"--size", "21x13", "--aa", "3", "--seed", "8"},
             {"--size", "19x11", "--type", "path", "--samples", "3", "--seed", "5"}}) {
        // Puts the scene first, then the arguments of this run, then the options that the whole
        // picture and its bands must share.
        auto run = [&](std::vector<std::string> args) {
            args.insert(args.begin(), dir.file("scene.sc"));
            args.insert(args.end(), options.begin(), options.end());
            return runBatchRender(args, out, err, false);
        };
        // The whole picture uses three threads and the bands two, so equal bytes also show that
        // the thread count has no effect.
        ASSERT_EQ(run({"-o", dir.file("whole.ppm"), "--threads", "3"}), 0) << err.str();
        std::vector<std::string> parts;
        for (int k = 0; k < 3; ++k) {
            parts.push_back(dir.file("part" + std::to_string(k) + ".ppm"));
            ASSERT_EQ(run({"-o", parts.back(), "--tile", std::to_string(k) + "/3", "--threads", "2"}), 0)
                << err.str();
        }
        // The list of parts becomes merge's argument list once -o and the output name are added.
        parts.insert(parts.end(), {"-o", dir.file("merged.ppm")});
        ASSERT_EQ(runMerge(parts, out, err), 0) << err.str();
        // The comparison includes the header, so a merged file must look exactly like one rendered
        // in a single run.
        EXPECT_EQ(fileBytes(dir.file("merged.ppm")), fileBytes(dir.file("whole.ppm"))) << options.back();
    }
    // Of 11 rows, band 2/3 covers 22/3 = 7 up to 11, hence the height 4 in 19x4. out collects the
    // summaries of all the runs, so the text is searched for and not compared whole.
    EXPECT_NE(out.str().find(": band 2/3 of 19x11, 19x4 path, 2 threads, "), std::string::npos) << out.str();
}

TEST(SeveralScenes, EachIntoTheFolderPastFailures) {
    TempDir dir;
    writeText(dir.file("a.sc"), kTestScene);
    writeText(dir.file("bad.sc"), "mastersubgraph root [ trans [ object teapot [ ] ] ]\n");
    writeText(dir.file("b.scene.sc"), kTestScene);
    ::mkdir(dir.file("out").c_str(), 0777);
    std::ostringstream out, err;
    // The two failing scenes stand between two good ones, so b.scene.sc is reached only if the run
    // goes on after a failure. The status still ends as 1.
    const int status = runBatchRender({dir.file("a.sc"), dir.file("bad.sc"), dir.file("missing.sc"),
                                       dir.file("b.scene.sc"), "-o", dir.file("out/"), "--size", "6x4"},
                                      out, err, false);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), dir.file("bad.sc") + ":1:38: Unrecognized object type: \"teapot\"\n" +
                             dir.file("missing.sc") + ": cannot open the file: No such file or directory\n");
    // Both scenes have the same text and size, so their pictures must be equal. Only the last
    // extension is replaced: b.scene.sc becomes b.scene.png.
    EXPECT_EQ(fileBytes(dir.file("out/a.png")), fileBytes(dir.file("out/b.scene.png")));
    EXPECT_FALSE(fileBytes(dir.file("out/a.png")).empty());
    EXPECT_FALSE(fileExists(dir.file("out/bad.png")));
    const std::string summaries = out.str();
    // One summary line for each scene rendered, and none for the two that failed.
    EXPECT_EQ(std::count(summaries.begin(), summaries.end(), '\n'), 2) << summaries;

    // All well: exit 0. A folder that is not there is made, with its parents.
    EXPECT_EQ(runBatchRender({dir.file("a.sc"), "-o", dir.file("out/"), "--size", "6x4"}, out, err, false),
              0);
    // err still holds the first run's two errors. It is emptied here so that the exact comparison
    // at the end of the test sees only what follows.
    err.str("");
    EXPECT_EQ(
        runBatchRender({dir.file("a.sc"), dir.file("b.scene.sc"), "-o", dir.file("new/er/"), "--size", "6x4"},
                       out, err, false),
        0)
        << err.str();
    EXPECT_EQ(fileBytes(dir.file("new/er/a.png")), fileBytes(dir.file("out/a.png")));
    EXPECT_TRUE(fileExists(dir.file("new/er/b.scene.png")));
    // One that cannot be made, a file standing in the way: nothing is rendered.
    EXPECT_EQ(runBatchRender({dir.file("a.sc"), dir.file("b.scene.sc"), "-o", dir.file("a.sc/x/")}, out, err,
                             false),
              1);
    // a.sc is a regular file, so no folder can be made below it. The run gives a single message
    // for the folder and not one for each scene. As err was last cleared before the new/er run,
    // this also shows that run printed no error.
    EXPECT_EQ(err.str(), "lab-render: cannot write into \"" + dir.file("a.sc/x/") + "\": Not a directory\n");
}

// A class's submissions, each scene.sc in its student's folder, in one run.
TEST(SeveralScenes, OutputsMirrorTheScenesFolders) {
    TempDir dir;
    // Both scenes are called scene.sc, so in one flat output folder the second picture would
    // replace the first.
    for (const char* student : {"ann", "bob"}) {
        ::mkdir(dir.file(student).c_str(), 0777);
        writeText(dir.file(std::string(student) + "/scene.sc"), kTestScene);
    }
    std::ostringstream out, err;
    ASSERT_EQ(runBatchRender({dir.file("ann/scene.sc"), dir.file("bob/scene.sc"), "-o", dir.file("out/"),
                              "--size", "6x4"},
                             out, err, false),
              0)
        << err.str();
    // The student's folder is kept below out/ and made when needed, since the test itself creates
    // only the input folders. Equal scenes give equal pictures, and the check for emptiness keeps
    // two absent files from passing as equal.
    EXPECT_FALSE(fileBytes(dir.file("out/ann/scene.png")).empty());
    EXPECT_EQ(fileBytes(dir.file("out/ann/scene.png")), fileBytes(dir.file("out/bob/scene.png")));
}

}  // namespace
