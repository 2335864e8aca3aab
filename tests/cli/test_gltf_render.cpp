/*
 * Renders a small glTF scene through the batch command and checks which pixels come out lit. A
 * fixture writes the scene into a temporary folder, the command turns it into a P6 picture, and
 * the picture's bytes are reduced to rows of marks that can be compared as text. The same scene
 * then serves to check the errors for an unknown camera name and for a camera option on a scene
 * that is not glTF.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "CliFixtures.h"
#include "cli/BatchRender.h"
#include "scene/GltfFixture.h"

namespace {

struct RunResult {
    int status;
    std::string err;
};

RunResult run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runBatchRender(args, out, err, false);
    return {status, err.str()};
}

// The rows and columns of a P6 picture whose red byte is above zero, as "#" and ".".
std::vector<std::string> coverage(const std::string& path, int w, int h) {
    const std::vector<unsigned char> bytes = fileBytes(path);
    const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    std::vector<std::string> rows;
    // A picture of another size, or a missing body, gives no rows, so the comparison fails instead
    // of the loop reading past the end.
    if (bytes.size() != header.size() + static_cast<std::size_t>(w) * h * 3) return rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x)
            row += bytes[header.size() + 3 * (static_cast<std::size_t>(y) * w + x)] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// A square of side 1 faces a camera 2 units away whose yfov spans 2 units there
// between the centres of the top and bottom pixel rows: on 11 x 11 pixels (centres
// 0.2 units apart) it covers exactly the middle five rows and columns.
TEST(GltfRender, YfovSpansThePixelCentresAndCamerasAreChosenByName) {
    TempDir dir;
    GltfFixture f;
    f.materials = {"{\"pbrMetallicRoughness\":{\"metallicFactor\":0}}"};
    f.square(0);
    // Half of the 2 units at distance 2 is 1, hence the half angle atan(1/2). Eleven pixel centres
    // have ten gaps, so they lie 2 / 10 = 0.2 apart.
    const double yfov = 2 * std::atan(1.0 / 2.0);
    std::ostringstream camera;
    // Seventeen significant digits carry a double through text unchanged.
    camera.precision(17);
    camera << "{\"type\":\"perspective\",\"name\":\"near\",\"perspective\":{\"yfov\":" << yfov
           << ",\"znear\":0.1}}";
    f.cameras = {"{\"type\":\"perspective\",\"name\":\"far\",\"perspective\":{\"yfov\":0.1,\"znear\":0.1}}",
                 camera.str()};
    // A glTF camera looks along its own -Z, so moving it to z = 2 leaves the square straight
    // ahead.
    f.nodes = {"{\"mesh\":0}", "{\"camera\":0,\"translation\":[0,0,50]}",
               "{\"camera\":1,\"translation\":[0,0,2]}"};
    const std::string scene = f.write(dir.path, "square", GltfFixture::Form::Binary);
    const std::string picture = dir.file("square.ppm");

    ASSERT_EQ(run({scene, "-o", picture, "--size", "11x11", "--camera", "near"}).status, 0);
    // Centres run from -1 to 1 in steps of 0.2, and those within the square's half side of 0.5 are
    // -0.4, -0.2, 0, 0.2 and 0.4.
    const std::string inside = "...#####...";
    const std::vector<std::string> expected = {std::string(11, '.'),
                                               std::string(11, '.'),
                                               std::string(11, '.'),
                                               inside,
                                               inside,
                                               inside,
                                               inside,
                                               inside,
                                               std::string(11, '.'),
                                               std::string(11, '.'),
                                               std::string(11, '.')};
    EXPECT_EQ(coverage(picture, 11, 11), expected);

    // The message has to list the cameras in the order the scene stores them, far before near.
    const RunResult missing = run({scene, "-o", picture, "--size", "11x11", "--camera", "side"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no camera named \"side\"; its cameras: \"far\", \"near\""), std::string::npos)
        << missing.err;

    writeText(dir.file("plain.sc"), "mastersubgraph root [ trans [ object cube [ ] ] ]");
    const RunResult notGltf = run({dir.file("plain.sc"), "-o", picture, "--camera", "near"});
    EXPECT_EQ(notGltf.status, 1);
    EXPECT_NE(notGltf.err.find("--camera applies to glTF scenes"), std::string::npos) << notGltf.err;
}

}  // namespace
