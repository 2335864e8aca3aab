// Files that are not what their names promise: tiny and enormous pictures,
// folders, and files the user may not read.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HostileFiles.h"
#include "image/ImageIO.h"
#include "image/BmpWriter.h"
#include "shapes/IntersectionReport.h"
#include "rendering/Render.h"
#include "scene/Scene.h"
#include "shapes/Cow.h"

namespace fs = std::filesystem;

namespace {

// The root holds a single trans node with one sphere, which is why a test can reach the textured
// object as node(0).
std::string textureScene(const std::string& texture) {
    return "mastersubgraph root [ trans [ object sphere [ diffuse 1 1 1 texture " + texture + " 3 2 ] ] ]";
}

// Each call overwrites the same scratch file, so the text matters only until load returns.
bool loadScene(Scene& scene, const std::string& text) {
    return scene.load(writeScratchFile("texture.sc", text));
}

TEST(HostileTextures, OnePixelTexturesColourEveryPoint) {
    // The three channels differ, so swapping red and blue, which BMP stores in the opposite order,
    // would show.
    const unsigned char texel[3] = {200, 10, 90};
    const std::string bmp = scratchPath("one.bmp");
    ASSERT_TRUE(writeBmpFile(bmp, texel, 1, 1));
    const std::string png = writeScratchFile("one.png", pngFile(1, 1, std::string(texel, texel + 3)));
    for (const std::string& path : {bmp, png}) {
        Scene scene;
        ASSERT_TRUE(loadScene(scene, textureScene(path))) << scene.getErrorMessage();
        const SceneObject& object = *scene.findSubgraph("root")->node(0)->object;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The coordinates include values outside 0 to 1, one far beyond any integer type, and NaN.
        // Converting the last two to an integer is undefined in C++, so the lookup must deal with
        // them before it forms an index. With one texel, every answer is that texel.
        for (double u : {0.0, 0.999, -7.5, 1e300, nan}) {
            const Color3 c = object.textureColor(u, u);
            EXPECT_FLOAT_EQ(c.r, 200 / 255.0f) << path << " u=" << u;
            EXPECT_FLOAT_EQ(c.g, 10 / 255.0f) << path << " u=" << u;
            EXPECT_FLOAT_EQ(c.b, 90 / 255.0f) << path << " u=" << u;
        }
        // Three bytes for each of 4 x 4 pixels. The picture is not examined; rendering with such a
        // texture only has to finish.
        std::vector<unsigned char> image(3 * 4 * 4);
        scene.setImageSize(4, 4);
        render(scene, RenderType::ray, 4, 4, image.data());
    }
}

// Headers of 30000 x 30000 pictures: the decoders' int buffer sizes overflow
// at that size, so they are refused before decoding, and quickly.
TEST(HostileTextures, PicturesOfThirtyThousandSquareAreRefused) {
    // 300 bytes make 100 pixels, so the files stay tiny while their headers claim 900 million.
    const std::string pixels(300, '\x7f');
    std::ifstream tux("../data/tux.jpg", std::ios::binary);
    std::string jpeg((std::istreambuf_iterator<char>(tux)), std::istreambuf_iterator<char>());
    // FF C0 starts the baseline frame header of a JPEG. After the two marker bytes come two of
    // length and one of precision, so the height is at offset 5 and the width at 7, both
    // big-endian.
    const std::size_t frame = jpeg.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    for (std::size_t at : {frame + 5, frame + 7}) jpeg.replace(at, 2, "\x75\x30");  // 30000
    // A negative BMP height means rows stored from the top down. The header reader must still
    // report 30000.
    const std::string files[] = {writeScratchFile("big.png", pngFile(30000, 30000, pixels)),
                                 writeScratchFile("big.bmp", bmpFile(30000, 30000, pixels)),
                                 writeScratchFile("big-top-down.bmp", bmpFile(30000, -30000, pixels)),
                                 writeScratchFile("big.jpg", jpeg)};
    for (const std::string& path : files) {
        int width = 0, height = 0;
        // Reading the header succeeds even for a refused size; it is readImageFile that turns the
        // picture down. At three bytes a pixel it would need 2,700,000,000 bytes, more than a
        // 32-bit int can hold.
        ASSERT_TRUE(readImageHeader(path, width, height)) << path;
        EXPECT_EQ(width, 30000) << path;
        EXPECT_EQ(height, 30000) << path;
        EXPECT_TRUE(readImageFile(path).empty()) << path;
        Scene scene;
        EXPECT_FALSE(loadScene(scene, textureScene(path)));
        EXPECT_EQ(scene.getErrorMessage(), "Error loading texture: \"" + path + "\"");
    }
}

// The size check reads headers itself: it must agree with the decoders on every real picture.
TEST(HostileTextures, HeaderSizesAgreeWithTheDecodersOnTheSamplePictures) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator("../data/scenes/textures")) {
        const std::string path = entry.path().string();
        const RgbImage image = readImageFile(path);
        int width = 0, height = 0;
        ASSERT_TRUE(readImageHeader(path, width, height)) << path;
        EXPECT_FALSE(image.empty()) << path;
        EXPECT_EQ(width, image.width) << path;
        EXPECT_EQ(height, image.height) << path;
        ++checked;
    }
    // Without a minimum count, an empty folder would let the loop pass without checking anything.
    EXPECT_GE(checked, 3);
    int width = 0, height = 0;
    ASSERT_TRUE(readImageHeader("../data/tux.jpg", width, height));
    EXPECT_EQ(readImageFile("../data/tux.jpg").width, width);
}

TEST(HostileTextures, LargestAcceptedSizeStillReads) {
    // 8192 x 8192 is exactly the limit; only the header is real, the rows are missing.
    int width = 0, height = 0;
    const std::string path =
        writeScratchFile("limit.png", pngFile(8192, 8192, std::string(3 * 8192, '\x20')));
    ASSERT_TRUE(readImageHeader(path, width, height));
    // 8192 * 8192 = 67,108,864 pixels. One factor is widened before multiplying so that the
    // product is formed in 64 bits.
    EXPECT_EQ(static_cast<long long>(width) * height, kMaxImagePixels);
    const std::string over = writeScratchFile("over.png", pngFile(8192, 8193, std::string(3 * 8192, '\x20')));
    EXPECT_TRUE(readImageFile(over).empty());
}

TEST(HostilePaths, FoldersReadAsNothing) {
    const std::string folder = scratchPath("folder");
    // The folders carry file extensions. On Linux a folder can be opened for reading and fails
    // only at the first read, so a check that the file opened does not catch it.
    for (const char* name : {".bmp", ".jpg", ".png", ".sc", ".raw"}) fs::create_directories(folder + name);
    for (const char* name : {".bmp", ".jpg", ".png"})
        EXPECT_TRUE(readImageFile(folder + name).empty()) << name;

    Scene scene;
    EXPECT_FALSE(scene.load(folder + ".sc"));
    // A folder yields no text, so the scene reports the same error as a file without a root.
    EXPECT_EQ(scene.getErrorMessage(), "Unable to locate root mastersubgraph");
    EXPECT_FALSE(loadScene(scene, textureScene(folder + ".png")));
    EXPECT_EQ(scene.getErrorMessage(), "Error loading texture: \"" + folder + ".png\"");

    EXPECT_EQ(Cow((folder + ".raw").c_str()).triangleCount(), 0u);
    const unsigned char pixel[3] = {1, 2, 3};
    // The write must fail and leave the folder in place, which the next check confirms.
    EXPECT_FALSE(writeBmpFile(folder + ".bmp", pixel, 1, 1));
    EXPECT_TRUE(fs::is_directory(folder + ".bmp"));
    EXPECT_FALSE(writeIntersectionReportFile((folder + ".raw").c_str(), 0));
    for (const char* name : {".bmp", ".jpg", ".png", ".sc", ".raw"}) fs::remove(folder + name);
}

// Root reads files of any mode, so the checks run in a child process that gives
// up root first; as an ordinary user the child just runs them.
TEST(HostilePaths, UnreadableFilesReadAsNothing) {
    const std::string folder = scratchPath("locked");
    fs::create_directories(folder);
    chmod(folder.c_str(), 0755);
    const unsigned char pixel[3] = {9, 9, 9};
    // A 24-bit pixel takes 3 bytes, padded to a row of 4, after 54 bytes of headers: the 58 bytes
    // expected at the end.
    ASSERT_TRUE(writeBmpFile(folder + "/p.bmp", pixel, 1, 1));
    std::ofstream(folder + "/s.sc") << "mastersubgraph root [ trans [ object cube ] ]";
    std::ofstream(folder + "/c.raw") << "0 0 0 1 0 0 0 1 0\n";
    for (const char* name : {"/p.bmp", "/s.sc", "/c.raw"}) chmod((folder + name).c_str(), 0);
    chmod(folder.c_str(), 0755);

    // Giving up root cannot be undone, so it happens in a child and the test process keeps its
    // rights.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. Exit
        // code 3 tells the parent that the rights could not be dropped.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        // Each line adds 1 when a file was read or written after all. Failed EXPECTs in a child
        // would not reach the parent's results, so the count travels as an exit code.
        int failures = 0;
        failures += !readImageFile(folder + "/p.bmp").empty();
        Scene scene;
        failures += scene.load(folder + "/s.sc");
        failures += scene.getErrorMessage() != "Unable to locate root mastersubgraph";
        failures += Cow((folder + "/c.raw").c_str()).triangleCount() != 0;
        failures += writeBmpFile(folder + "/p.bmp", pixel, 1, 1);  // not writable either
        // _exit skips static destructors. A normal exit would run the one in scratchPath and
        // delete the scratch folder while the parent still needs it.
        _exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so a crash fails here.
    ASSERT_TRUE(WIFEXITED(status));
    // The files are still there, unchanged, for their owner.
    EXPECT_EQ(fs::file_size(folder + "/p.bmp"), 58u);
    // Cleaning up comes before the skip, since GTEST_SKIP returns from the test.
    fs::remove_all(folder);
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "running as root without the right to give it up";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "an unreadable file was read or written";
}

}  // namespace
