/*
 * Exercises batch rendering from its arguments to the bytes of the picture files. The tests mostly
 * call runBatchRender in this process with string streams for both outputs, and one test starts
 * the real binary through the shell. The fixture gives each test its own temporary directory with
 * a small scene, and the tests render it into that directory and read the files back. The bytes
 * are then compared with other formats, thread counts, encoders or the buffers of the Rendering
 * panel, so much of what is checked is exact equality of pictures.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "CliFixtures.h"
#include "image/ImageIO.h"
#include "cli/BatchRender.h"
#include "cli/SceneCheck.h"
#include "rendering/Bsdf.h"
#include "rendering/Tracing.h"
#include "rendering/ViewTransform.h"
#include "gl/GlTestContext.h"
#include "renderingmode/RenderingPanel.h"
#include "scene/Scene.h"

namespace {

struct RunResult {
    int status;
    std::string out, err;
};

// Progress is off by default, so a successful render can be checked for an empty error stream.
RunResult run(const std::vector<std::string>& args, bool progress = false) {
    std::ostringstream out, err;
    const int status = runBatchRender(args, out, err, progress);
    return {status, out.str(), err.str()};
}

// The P6 pixels of a file written by lab-render, turned back to bottom row first.
std::vector<unsigned char> ppmPixelsBottomUp(const std::string& path, int w, int h) {
    const std::vector<unsigned char> bytes = fileBytes(path);
    const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    // For 13x9 the file must have 12 header bytes and 351 pixel bytes, 363 in all. Another length
    // gives an empty vector, which then fails the caller's check.
    if (bytes.size() != header.size() + static_cast<size_t>(w) * h * 3) return {};
    std::vector<unsigned char> out;
    // P6 stores the top row first, so walking the rows from h - 1 down to 0 puts the bottom row at
    // the front, the order of the panel's buffers and of float maps.
    for (int y = h - 1; y >= 0; --y) {
        auto row = bytes.begin() + header.size() + static_cast<size_t>(y) * w * 3;
        out.insert(out.end(), row, row + w * 3);
    }
    return out;
}

// The mode's timer ends a render; 30 s is far beyond these tiny images.
bool renderEnds(RenderingPanel& panel) {
    // The render advances inside the FLTK event loop, so the wait must go through Fl::wait and not
    // a plain sleep. Fl::wait may return early when an event arrives, so the 600 turns are an
    // upper bound and not a fixed delay.
    for (int i = 0; i < 600 && panel.ui.isRendering; ++i) Fl::wait(0.05);
    return !panel.ui.isRendering;
}

class BatchRender : public ::testing::Test {
protected:
    // Tests that need another scene overwrite this file or write their own beside it.
    void SetUp() override { writeText(scene, kTestScene); }
    // Must stay declared before scene: members are initialised in order of declaration, and scene
    // calls dir.file.
    TempDir dir;
    std::string scene = dir.file("scene.sc");
};

// The scene a.sc is not written by this test. An unopenable scene exits 1 in the next test, so the
// 2 expected here shows that arguments are judged before the scene is read. The seed is refused
// with the default one-ray trace, while later tests pass it together with --aa 4 or --type path.
TEST_F(BatchRender, BadArgumentsExitTwoWithOneLine) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"--nope"},
                                               {"a.sc", "-o", "x.gif"},
                                               {"a.sc", "-o", "x.png", "--size", "0x4"},
                                               {"a.sc", "-o", "x.png", "--seed", "7"}}) {
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 2);
        // rfind with position 0 can match at the very start only, so this is a starts-with test.
        EXPECT_EQ(r.err.rfind("lab-render: ", 0), 0u) << r.err;
        // Exactly one newline means one message line, with no usage text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: lab-render"), std::string::npos);
}

TEST_F(BatchRender, FailingSceneGivesTheParsersMessageAndNoImage) {
    const std::string bad = dir.file("bad.sc");
    // Columns count from 1. After two spaces, "trans [ " fills columns 3 to 10 and "object " 11 to
    // 17, so teapot starts at 18 and the message says 2:18.
    writeText(bad, "mastersubgraph root [\n  trans [ object teapot [ ] ] ]\n");
    const std::string png = dir.file("x.png");
    RunResult r = run({bad, "-o", png});
    EXPECT_EQ(r.status, 1);
    // As compilers print it, so editors can jump to the place.
    EXPECT_EQ(r.err, bad + ":2:18: Unrecognized object type: \"teapot\"\n");
    EXPECT_FALSE(fileExists(png));

    // A file that cannot be read says why, not that it lacks a root; so does a folder.
    r = run({dir.file("missing.sc"), "-o", png});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, dir.file("missing.sc") + ": cannot open the file: No such file or directory\n");
    r = run({dir.path, "-o", png});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, dir.path + ": is a folder, not a scene file\n");
    // A missing root belongs to no place in the text, so this message carries the file name
    // without line and column.
    writeText(bad, "light [ ]\n");
    r = run({bad, "-o", png});
    EXPECT_EQ(r.err, bad + ": Unable to locate root mastersubgraph\n");

    // A refused texture: the message, then the reader's reason at the same place.
    writeText(dir.file("cut.bmp"), "BM");
    // On the second line two spaces and "texture " take ten columns, so the path starts at 11.
    // Both message lines carry that same 2:11.
    writeText(bad, "mastersubgraph root [ trans [ object cube [\n  texture " + dir.file("cut.bmp") +
                       " 1 1 ] ] ]\n");
    r = run({bad, "-o", png});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, bad + ":2:11: Error loading texture: \"" + dir.file("cut.bmp") + "\"\n" + bad +
                         ":2:11: The image file \"" + dir.file("cut.bmp") +
                         "\" ends before its picture is complete.\n");
}

// Checks the detection twice: pictureFormatOf on the bytes alone, then the message of a full run
// on a file whose name ends in .sc, so the name cannot give the format away.
TEST_F(BatchRender, PictureGivenAsASceneIsNamedAsOne) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* format;
    };
    // The length is given because the bytes contain zeros, at which a string built from a plain
    // literal would stop.
    const std::string bmpHeader = std::string("BM\x46\0\0\0\0\0\0\0\x36\0\0\0", 14);
    const Case cases[] = {
        {"photo.sc", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), "JPEG"},
        {"shot.sc", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "PNG"},
        {"paint.sc", bmpHeader + std::string("\x28\0\0\0", 4), "BMP"},
        {"core.sc", bmpHeader + std::string("\x0C\0\0\0", 4), "BMP"},
        // Not pictures: a cut PNG signature, and text that starts with BM.
        {"cut.sc", "\x89PNG", nullptr},
        {"words.sc", "BMW mastersubgraph root [ ]\n", nullptr},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
        const char* format = pictureFormatOf(bytes, c.bytes.size());
        // A null format means no picture. Both sides turn it into "none", since a std::string must
        // not be built from a null pointer.
        EXPECT_EQ(format ? std::string(format) : "none", c.format ? c.format : "none") << c.name;
        writeText(dir.file(c.name), c.bytes);
        const RunResult r = run({dir.file(c.name), "-o", dir.file("x.png")});
        // The files that are not pictures fail too, because neither is a valid scene; what differs
        // is that their message must not speak of a picture.
        EXPECT_EQ(r.status, 1) << c.name;
        if (c.format)
            EXPECT_EQ(r.err, dir.file(c.name) + ": is a " + c.format + " picture, not a scene file\n");
        else
            EXPECT_EQ(r.err.find("picture"), std::string::npos) << r.err;
    }
}

// Good files are reported on standard output and bad ones on standard error. One bad file makes
// the status 1 but does not stop the files after it from being checked.
TEST_F(BatchRender, CheckLoadsEveryFileAndRendersNothing) {
    const std::string bad = dir.file("bad.sc");
    writeText(bad, "camera [ fov 40 ]\n");
    // The same file named twice is checked and reported twice; names are not merged.
    RunResult r = run({"--check", scene, scene});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, scene + ": ok\n" + scene + ": ok\n");
    EXPECT_EQ(r.err, "");
    r = run({"--check", bad, scene, dir.file("missing.sc")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, scene + ": ok\n");
    EXPECT_EQ(r.err, bad + ":1:10: Unrecognized token in camera block: \"fov\"\n" + dir.file("missing.sc") +
                         ": cannot open the file: No such file or directory\n");
    // Two misuses: --check without a file, and --check together with an output. Both exit 2 before
    // any "ok" is printed, even though the scene in the second is valid.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check"}, std::vector<std::string>{"--check", scene, "-o", "x.png"}}) {
        r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
    }
}

// A well-formed command whose output folder does not exist counts as a failed run, status 1, and
// not as bad arguments, status 2. No summary line is printed for a picture that was not written.
TEST_F(BatchRender, UnwritableOutputExitsOne) {
    const RunResult r = run({scene, "-o", dir.file("no/such/dir/x.png"), "--size", "4x4"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write \"" + dir.file("no/such/dir/x.png") + "\""), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(BatchRender, WritesEveryFormatWithTheSameImage) {
    const RunResult ppm = run({scene, "-o", dir.file("x.ppm"), "--size", "13x9", "--threads", "2"});
    ASSERT_EQ(ppm.status, 0) << ppm.err;
    // The text after "threads, " varies from run to run, so it is taken from the actual output, 9
    // being the length of "threads, ". What this really checks is the path, size, type and thread
    // count in front of it.
    EXPECT_EQ(ppm.out, dir.file("x.ppm") + ": " + "13x9 ray, 2 threads, " +
                           ppm.out.substr(ppm.out.find("threads, ") + 9));
    EXPECT_EQ(ppm.err, "");  // quiet when standard error is not a terminal
    const std::vector<unsigned char> pixels = ppmPixelsBottomUp(dir.file("x.ppm"), 13, 9);
    ASSERT_FALSE(pixels.empty());
    std::vector<unsigned char> topFirst;
    // A row is 13 * 3 = 39 bytes. The end is formed as a pointer plus 39 because for y = 8 the
    // index 351 would lie past the last element. The rows are turned back to top first, the order
    // in which readImageFile returns them.
    for (int y = 8; y >= 0; --y) topFirst.insert(topFirst.end(), &pixels[y * 39], &pixels[y * 39] + 39);

    for (const char* name : {"x.png", "x.bmp"}) {
        // No --threads here while the .ppm used two, so equal pixels also show that the thread
        // count leaves the picture unchanged. The row of 39 bytes is not a multiple of four, so a
        // 24-bit BMP has to pad it, and the padding must not turn up in the pixels read back.
        const RunResult r = run({scene, "-o", dir.file(name), "--size", "13x9"});
        ASSERT_EQ(r.status, 0) << r.err;
        const RgbImage back = readImageFile(dir.file(name));
        EXPECT_EQ(back.width, 13) << name;
        EXPECT_EQ(back.height, 9) << name;
        EXPECT_EQ(back.pixels, topFirst) << name;
    }
}

// A float map holds each tracer's linear colours: encoded the tracer's own
// way they give the bytes of its .ppm, bottom row first with a "PF" header.
TEST_F(BatchRender, FloatMapsHoldTheLinearColoursOfEveryTracer) {
    // Pairs each --type with the function that turns its linear colours into bytes. A tracer that
    // changes its encoding needs its entry here changed with it.
    const struct {
        const char* type;
        unsigned char (*encode)(float);
    } cases[] = {{"ray", colorByte}, {"path", gammaByte}, {"physical", srgbByte}};
    for (const auto& c : cases) {
        std::vector<std::string> common = {scene, "--size", "11x7", "--type", c.type};
        if (std::string(c.type) != "ray") common.insert(common.end(), {"--samples", "3"});
        std::vector<std::string> asPpm = common, asPfm = common;
        asPpm.insert(asPpm.end(), {"-o", dir.file("x.ppm")});
        // The upper-case extension checks that the format is chosen without regard to case. The
        // thread count again differs from that of the .ppm run.
        asPfm.insert(asPfm.end(), {"-o", dir.file("x.PFM"), "--threads", "3"});
        ASSERT_EQ(run(asPpm).status, 0) << c.type;
        const RunResult r = run(asPfm);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<unsigned char> bytes = ppmPixelsBottomUp(dir.file("x.ppm"), 11, 7);
        const std::vector<unsigned char> map = fileBytes(dir.file("x.PFM"));
        const std::string header = "PF\n11 7\n-1.0\n";
        // Each colour byte of the .ppm corresponds to one four-byte float: 11 * 7 * 3 = 231 bytes
        // against 924 bytes after the header.
        ASSERT_EQ(map.size(), header.size() + bytes.size() * 4) << c.type;
        ASSERT_EQ(std::string(map.begin(), map.begin() + header.size()), header);
        double sum = 0;
        for (size_t i = 0; i < bytes.size(); ++i) {
            // The negative scale in the header marks little-endian floats. Putting the value
            // together with the lowest byte first reads them correctly whatever the byte order of
            // the host.
            std::uint32_t bits = 0;
            for (int b = 0; b < 4; ++b)
                bits |= static_cast<std::uint32_t>(map[header.size() + 4 * i + b]) << (8 * b);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            // Both files are bottom row first at this point, so the same index i means the same
            // pixel and channel in each.
            ASSERT_EQ(c.encode(value), bytes[i]) << c.type << " at " << i;
            sum += value;
        }
        // Two black pictures would also match byte for byte; a positive sum rules that out.
        EXPECT_GT(sum, 0) << c.type;
    }
    // A float map cannot be combined with --tile; the pair is refused as bad arguments.
    EXPECT_EQ(run({scene, "-o", dir.file("p.pfm"), "--tile", "0/2"}).status, 2);
}

// The physical picture under an exposure and a view is its linear colours
// (the .pfm, which stays unexposed) through applyExposure; the standard view
// at 0 stops is the plain picture.
TEST_F(BatchRender, ExposureAndViewReencodeThePhysicalLinearColours) {
    const std::vector<std::string> common = {scene, "--size", "9x6", "--type", "physical", "--samples", "3"};
    // Each call runs the same scene, size and sample count, so files can differ only through the
    // extra options or the format.
    auto render = [&](const std::string& out, std::vector<std::string> extra) {
        std::vector<std::string> args = common;
        args.push_back("-o");
        args.push_back(dir.file(out));
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
    };
    render("linear.pfm", {});
    render("plain.ppm", {});
    // Also covers both spellings of an option value, as a separate word and after an equals sign.
    render("zero.ppm", {"--exposure", "0", "--view=standard"});
    EXPECT_EQ(fileBytes(dir.file("zero.ppm")), fileBytes(dir.file("plain.ppm")));

    const std::vector<unsigned char> map = fileBytes(dir.file("linear.pfm"));
    const std::size_t header = std::string("PF\n9 6\n-1.0\n").size();
    ASSERT_EQ(map.size(), header + 9 * 6 * 3 * 4);
    std::vector<float> linear(9 * 6 * 3);  // bottom row first, as the pixels below
    // Copies the floats as stored, so this relies on a little-endian host, unlike the byte-by-byte
    // reading in the test above.
    std::memcpy(linear.data(), map.data() + header, linear.size() * sizeof(float));
    // One case darkens with the filmic view and one brightens with the standard view. The first is
    // passed as "-1.500000", so a value that begins with a dash must not be taken for an option.
    for (const Exposure exposure :
         {Exposure{-1.5, ViewTransform::filmic}, Exposure{2, ViewTransform::standard}}) {
        render("exposed.ppm",
               {"--exposure", std::to_string(exposure.stops), "--view", viewTransformName(exposure.view)});
        std::vector<unsigned char> expected(linear.size());
        applyExposure(linear.data(), 9 * 6, exposure, expected.data());
        EXPECT_EQ(ppmPixelsBottomUp(dir.file("exposed.ppm"), 9, 6), expected) << exposure.stops;
        // Without this, a run that ignored the options could go unnoticed if applyExposure
        // happened to change nothing.
        EXPECT_NE(fileBytes(dir.file("exposed.ppm")), fileBytes(dir.file("plain.ppm")));
    }
}

// The last argument of run asks for progress, as the binary would at a terminal. The bar starts
// with a carriage return so that it redraws its own line, and ends with a newline so that later
// output starts on a fresh one.
TEST_F(BatchRender, ProgressBarOnlyWhenAsked) {
    const RunResult r =
        run({scene, "-o", dir.file("x.ppm"), "--size", "8x8", "--type", "path", "--samples", "2"}, true);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.front(), '\r');
    EXPECT_NE(r.err.find("] 100%"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
    EXPECT_NE(r.out.find("8x8 path, "), std::string::npos);
    EXPECT_NE(r.out.find(" samples/s"), std::string::npos);
}

// The binary itself: exit status, and images equal to the Rendering mode's
// buffers, the scanline one made with no display at all.
TEST_F(BatchRender, BinaryMatchesTheProgramsRenderers) {
    const int w = 50, h = 30;  // wider than tall, width not a multiple of four
    const std::string out = dir.file("s.ppm");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(LAB_RENDER_BINARY) + " '" +
                                scene + "' -o '" + out + "' --type scanline --size " + std::to_string(w) +
                                "x" + std::to_string(h) + " >/dev/null 2>&1";
    // std::system returns a wait status and not the exit code, so a normal exit is confirmed
    // before WEXITSTATUS is used.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::vector<unsigned char> batch = ppmPixelsBottomUp(out, w, h);
    ASSERT_FALSE(batch.empty());

    GlTestContext gl(200, 150);
    RenderingPanel panel;
    panel.ui.loadScene(scene);
    panel.width->value(w);
    panel.height->value(h);
    // Entry 0 fills scanlineImage and entry 1, further down, fills rayTraceImage. The test of dark
    // path traces uses entry 2. Reordering the menu would break these numbers.
    panel.renderType->value(0);
    // Setting the value changes the button's state without running its callback, so startRendering
    // is called by hand. The state is set again before the second render.
    panel.start->value(1);
    panel.ui.startRendering();
    ASSERT_TRUE(renderEnds(panel));
    // Both images have the bottom row first: ppmPixelsBottomUp turned the file over to match the
    // panel's buffer.
    EXPECT_EQ(batch, panel.ui.scanlineImage);
    // The sky in the top-left corner, the scene below it.
    const size_t topLeft = static_cast<size_t>(h - 1) * w * 3;
    EXPECT_EQ(std::vector<int>(batch.begin() + topLeft, batch.begin() + topLeft + 3),
              (std::vector<int>{51, 102, 153}));
    // The buffer begins with the bottom-left pixel, which must not be sky. Together with the check
    // of the top-left pixel this catches a picture that both renderers draw upside down.
    EXPECT_NE(std::vector<int>(batch.begin(), batch.begin() + 3), (std::vector<int>{51, 102, 153}));

    // The batch binary's ray trace (its own optimised build of the same
    // sources) gives the bytes of the mode's ray tracer.
    const std::string rayOut = dir.file("r.ppm");
    // A wait status of zero already means a normal exit with code 0, so no macros are needed to
    // take it apart.
    ASSERT_EQ(std::system((std::string(LAB_RENDER_BINARY) + " '" + scene + "' -o '" + rayOut + "' --size " +
                           std::to_string(w) + "x" + std::to_string(h) + " --threads 3 >/dev/null 2>&1")
                              .c_str()),
              0);
    panel.renderType->value(1);
    panel.start->value(1);
    panel.ui.startRendering();
    ASSERT_TRUE(renderEnds(panel));
    EXPECT_EQ(ppmPixelsBottomUp(rayOut, w, h), panel.ui.rayTraceImage);

    const int badStatus = std::system((std::string(LAB_RENDER_BINARY) + " --bogus 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(badStatus), 2);
}

// Lamps light the other pictures only: a path trace of a scene that emits
// nothing is black, and both lab-render and the Rendering mode say why.
TEST_F(BatchRender, DarkPathTraceIsRenderedWithAWarning) {
    const std::string lamps = "light [ type point position 0 2 4 color 1 1 1 ]\n";
    const std::string sphere = "mastersubgraph root [ trans [ object sphere [ diffuse 1 1 1 ";
    struct Case {
        const char* what;
        std::string text;
        bool warns;
    };
    const Case cases[] = {
        {"lamps only", lamps + sphere + "] ] ]", true},
        {"an emit of no light", lamps + sphere + "emit 0 0 0 ] ] ]", true},
        {"an emitting sphere", sphere + "emit 1 1 1 ] ] ]", false},
        {"an emitter in a nested subgraph",
         "mastersubgraph lamp [ trans [ object cube [ emit 0 0.3 0 ] ] ]\n" + sphere +
             "] ] trans [ subgraph lamp ] ]",
         false},
    };
    const std::string warning = "Warning: nothing in this scene emits light, so the path trace is black";
    GlTestContext gl(200, 150);
    for (const Case& c : cases) {
        writeText(scene, c.text);
        const RunResult path = run({scene, "-o", dir.file("p.ppm"), "--type", "path", "--size", "8x8"});
        EXPECT_EQ(path.status, 0) << c.what;
        // Compares two truth values, so the warning must stand at the very start when it is due
        // and must not stand there when it is not.
        EXPECT_EQ(path.err.find(scene + ": " + warning) == 0, c.warns) << c.what << ": " << path.err;
        if (c.warns) {
            EXPECT_NE(path.err.find("emit 1 1 1"), std::string::npos) << "what to add";
            // Black, as the path tracer has always drawn it.
            const std::vector<unsigned char> pixels = ppmPixelsBottomUp(dir.file("p.ppm"), 8, 8);
            EXPECT_EQ(pixels, std::vector<unsigned char>(8 * 8 * 3, 0)) << c.what;
        }
        // The default ray trace must stay silent for the same scenes, even those in which no lamp
        // exists.
        EXPECT_EQ(run({scene, "-o", dir.file("r.ppm"), "--size", "8x8"}).err, "")
            << "a ray trace: " << c.what;

        RenderingPanel panel;
        panel.ui.loadScene(scene);
        panel.width->value(8);
        panel.height->value(8);
        panel.renderType->value(2);
        panel.start->value(1);
        panel.ui.startRendering();
        ASSERT_TRUE(renderEnds(panel));
        const std::string status = panel.status->value();
        // The panel puts the warning on a line of its own after other status text, without the
        // scene path that the command line puts in front.
        EXPECT_EQ(status.find("\n" + warning) != std::string::npos, c.warns) << c.what << ": " << status;
    }
}

}  // namespace

namespace {

// Root mean square difference of two byte images of one size.
double rmse(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    // Both images must have the same length, since the loop runs over the first. Bytes are
    // promoted to int before the subtraction, so a negative difference does not wrap. Two empty
    // images give 0 / 0, a NaN, which fails any later comparison with a limit.
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * static_cast<double>(a[i] - b[i]);
    return std::sqrt(sum / static_cast<double>(a.size()));
}

// Each factor x factor block of a width x height RGB image averaged.
std::vector<unsigned char> boxDown(const std::vector<unsigned char>& image, int width, int height,
                                   int factor) {
    // The sizes should be multiples of the factor; the division drops the columns and rows left
    // over.
    const int w = width / factor, h = height / factor;
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < factor; ++j)
                    for (int i = 0; i < factor; ++i)
                        sum += image[(static_cast<size_t>(y * factor + j) * width + x * factor + i) * 3 + c];
                // Adding half the divisor rounds to the nearest byte. With factor 8 the divisor is
                // 64: a sum of 6431 gives 6463 / 64 = 100, and 6432 gives 6464 / 64 = 101.
                out[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<unsigned char>((sum + factor * factor / 2) / (factor * factor));
            }
    return out;
}

}  // namespace

// Anti-aliasing: 4 x 4 rays a pixel come much closer to the picture rendered
// eight times larger and box filtered down than one ray does; --aa 1 is the
// one-ray picture itself, and the jitter depends on the seed alone.
TEST_F(BatchRender, AntiAliasingApproachesTheBoxFilteredPicture) {
    auto render = [&](const std::string& name, std::vector<std::string> options) {
        // The scene and output go in front, so callers pass just the options that differ.
        options.insert(options.begin(), {scene, "-o", dir.file(name)});
        const RunResult r = run(options);
        EXPECT_EQ(r.status, 0) << r.err;
        return fileBytes(dir.file(name));
    };
    const std::vector<unsigned char> one = render("one.ppm", {"--size", "64x64"});
    EXPECT_EQ(render("aa1.ppm", {"--size", "64x64", "--aa", "1"}), one);
    const std::vector<unsigned char> aa4 = render("aa4.ppm", {"--size", "64x64", "--aa", "4"});
    EXPECT_EQ(render("aa4-threads.ppm", {"--size", "64x64", "--aa", "4", "--threads", "3"}), aa4);
    EXPECT_NE(render("aa4-seed.ppm", {"--size", "64x64", "--aa", "4", "--seed", "2"}), aa4);
    // 512 is 8 times 64, so each 8 x 8 block of this picture covers exactly one pixel of the small
    // ones.
    render("large.ppm", {"--size", "512x512"});
    const std::vector<unsigned char> reference =
        boxDown(ppmPixelsBottomUp(dir.file("large.ppm"), 512, 512), 512, 512, 8);
    const double oneRay = rmse(ppmPixelsBottomUp(dir.file("one.ppm"), 64, 64), reference);
    const double sixteen = rmse(ppmPixelsBottomUp(dir.file("aa4.ppm"), 64, 64), reference);
    // For independent samples the error falls with the square root of their number, to about a
    // quarter for 16, so the factor 0.6 leaves room for scenes that behave less ideally.
    EXPECT_LE(sixteen, 0.6 * oneRay) << "RMSE " << sixteen << " against " << oneRay << " with one ray";
}

// A time limit renders whole passes and says how many samples it reached: the
// picture is the one of that many samples.
TEST_F(BatchRender, ATimeLimitWritesThePictureOfTheSamplesReached) {
    // The sample count is far more than 0.3 seconds allow, so the limit and not the count ends the
    // render.
    const RunResult limited = run({scene, "-o", dir.file("limited.ppm"), "--type", "path", "--size", "40x30",
                                   "--samples", "1048576", "--time-limit", "0.3", "--seed", "4"});
    ASSERT_EQ(limited.status, 0) << limited.err;
    const std::string tag = " of 1048576 samples reached in the time limit\n";
    const size_t at = limited.out.find(tag);
    ASSERT_NE(at, std::string::npos) << limited.out;
    // Cuts out the number between the last ", " before the tag and the tag itself: ", 37 of
    // 1048576 samples" gives "37".
    const size_t from = limited.out.rfind(", ", at) + 2;
    const std::string reached = limited.out.substr(from, at - from);
    ASSERT_GE(std::stoi(reached), 1) << limited.out;
    // Renders afresh with the count just read and the same seed. Equal files show that stopping on
    // time leaves no partly finished pass in the picture, and that the samples do not depend on
    // the limit.
    const RunResult whole = run({scene, "-o", dir.file("whole.ppm"), "--type", "path", "--size", "40x30",
                                 "--samples", reached, "--seed", "4"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(fileBytes(dir.file("limited.ppm")), fileBytes(dir.file("whole.ppm"))) << reached << " samples";
}
