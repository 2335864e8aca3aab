// lab-render flatten: the scene as the lab's parser flattened it, in JSON a converter
// reads (the Cycles comparison's does, with Python's json module).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixtures.h"
#include "RunLabRender.h"

namespace {

// Nested placements (the child's matrix is the parent's times its own), a mesh placed
// twice from one file, a texture, every light kind and a number that is not finite.
const char* const kNestedScene = R"(
camera [ eye 0 0 5 focus 0 0 0 up 0 2 0 angle 40 ]
background [ color 0.25 0.5 1 ]
light [ type point position 1 2 3 color 1 1 1 function 1 0.5 0.25 ]
light [ type spotlight position 0 4 0 direction 0 -1 0 aperture 20 exponent 3 ]
light [ type directional direction 0 1 0 ambient 0.1 0.1 0.1 ]
mastersubgraph leg [
  trans [ translate 0 1 0 scale 2 2 2 object cube [ diffuse 0.5 0.25 0 ] ]
  trans [ translate 1 0 0 object mesh [ file ../data/meshes/ring.obj emit nan 0 0 ] ]
]
mastersubgraph root [
  trans [ translate 10 0 0 subgraph leg ]
  trans [ rotate 0 0 1 90 subgraph leg ]
  trans [ object sphere [ transparent 0.9 0.9 0.9 ior 1.5 texture ../data/scenes/textures/marble.png 2 3 ] ]
]
)";

// What Python's json module reads from the output, one line per item.
const char* const kSummary = R"(import json, sys
d = json.load(sys.stdin)
f = lambda x: round(float(x), 6) + 0.0
r = lambda v: [f(x) for x in v]
c = d["camera"]
print(d["format"], d["version"], "camera", r(c["eye"]), r(c["look"]), r(c["up"]), f(c["angle"]))
print("background", r(d["background"]), "ambient", r(d["ambient"]))
for l in d["lights"]:
    print(l["type"], r(l["position"]), r(l["direction"]), r(l["attenuation"]), f(l["aperture"]), f(l["exponent"]))
for o in d["objects"]:
    m = o["material"]
    print(o["shape"], o["mesh"], [r(row) for row in o["matrix"]], r(m["diffuse"]), r(m["emit"]), f(m["ior"]), o["texture"])
)";

// Follows the scene through the whole chain: flatten prints JSON, Python's json module parses it
// and prints a summary, and that text is compared exactly. The JSON is therefore judged by what a
// reader gets from it, and its spacing or key order may change freely.
TEST(FlattenCommand, NestedPlacementsArriveWithWorldMatricesShapesAndFiles) {
    TempDir dir;
    writeText(dir.file("nested.sc"), kNestedScene);
    writeText(dir.file("summary.py"), kSummary);
    const LabRenderRun run = runLabRender({"flatten", dir.file("nested.sc")});
    ASSERT_EQ(run.status, 0) << run.err;
    writeText(dir.file("flat.json"), run.out);
    std::string summary;
    {
        // runLabRender starts just the lab binary, so the Python step has its own pipe. It needs
        // python3 on the path.
        const std::string command =
            "python3 " + shellQuoted(dir.file("summary.py")) + " < " + shellQuoted(dir.file("flat.json"));
        std::FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char chunk[4096];
        std::size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) summary.append(chunk, n);
        // Python exits with a nonzero status when the JSON does not parse or a key is missing, and
        // the failure then shows the JSON itself.
        ASSERT_EQ(::pclose(pipe), 0) << run.out;
    }
    // Under the translation by 10 the cube's own offset (0, 1, 0) lands at (10, 1, 0). Under the
    // quarter turn about z, which takes (x, y) to (-y, x), it lands at (-1, 0, 0), and the mesh's
    // (1, 0, 0) at (0, 1, 0). The summary rounds to six places and adds 0.0, so that rounding
    // noise and negative zeros from the rotation print as 0.0. The camera's look is the unit
    // direction from eye to focus, and its up vector of length 2 arrives with length 1.
    const char* const expected =
        "lab-render flat scene 1 camera [0.0, 0.0, 5.0] [0.0, 0.0, -1.0] [0.0, 1.0, 0.0] 40.0\n"
        "background [0.25, 0.5, 1.0] ambient [0.1, 0.1, 0.1]\n"
        "point [1.0, 2.0, 3.0] [1.0, 1.0, 1.0] [1.0, 0.5, 0.25] 180.0 1.0\n"
        "spot [0.0, 4.0, 0.0] [0.0, -1.0, 0.0] [1.0, 0.0, 0.0] 20.0 3.0\n"
        "directional [1.0, 1.0, 1.0] [0.0, 1.0, 0.0] [1.0, 0.0, 0.0] 180.0 1.0\n"
        "cube None [[2.0, 0.0, 0.0, 10.0], [0.0, 2.0, 0.0, 1.0], [0.0, 0.0, 2.0, 0.0], [0.0, 0.0, 0.0, 1.0]] "
        "[0.5, 0.25, 0.0] [0.0, 0.0, 0.0] 1.0 None\n"
        "mesh ../data/meshes/ring.obj [[1.0, 0.0, 0.0, 11.0], [0.0, 1.0, 0.0, 0.0], [0.0, 0.0, 1.0, 0.0], "
        "[0.0, 0.0, 0.0, 1.0]] [0.0, 0.0, 0.0] [nan, 0.0, 0.0] 1.0 None\n"
        "cube None [[0.0, -2.0, 0.0, -1.0], [2.0, 0.0, 0.0, 0.0], [0.0, 0.0, 2.0, 0.0], [0.0, 0.0, 0.0, "
        "1.0]] "
        "[0.5, 0.25, 0.0] [0.0, 0.0, 0.0] 1.0 None\n"
        "mesh ../data/meshes/ring.obj [[0.0, -1.0, 0.0, 0.0], [1.0, 0.0, 0.0, 1.0], [0.0, 0.0, 1.0, 0.0], "
        "[0.0, 0.0, 0.0, 1.0]] [0.0, 0.0, 0.0] [nan, 0.0, 0.0] 1.0 None\n"
        "sphere None [[1.0, 0.0, 0.0, 0.0], [0.0, 1.0, 0.0, 0.0], [0.0, 0.0, 1.0, 0.0], [0.0, 0.0, 0.0, "
        "1.0]] "
        "[0.0, 0.0, 0.0] [0.0, 0.0, 0.0] 1.5 {'file': '../data/scenes/textures/marble.png', 'repeat': [2, "
        "3]}\n";
    EXPECT_EQ(summary, expected);
}

// Misuse of the command exits 2 and a scene that cannot be loaded exits 1. The broken scene also
// appears in the misuse cases, where 2 is still expected, so the arguments are checked before the
// file is parsed.
TEST(FlattenCommand, RefusalsSayWhy) {
    TempDir dir;
    writeText(dir.file("bad.sc"),
              "camera [ eye 0 0 1 ]\nmastersubgraph root [ trans [ object blob [ ] ] ]\n");
    // The err field is a piece to be found anywhere in the message, not the whole of it. In the
    // last case "mastersubgraph root [ trans [ object " fills 37 columns of the second line, which
    // puts blob at 2:38.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"flatten"}, 2, "lab-render flatten: name one scene file"},
        {{"flatten", dir.file("bad.sc"), dir.file("bad.sc")}, 2, "name one scene file"},
        {{"flatten", "--samples", "4", dir.file("bad.sc")}, 2, "--samples"},
        {{"flatten", dir.file("missing.sc")}, 1, dir.file("missing.sc") + ": cannot open the file"},
        {{"flatten", dir.file("bad.sc")},
         1,
         dir.file("bad.sc") + ":2:38: Unrecognized object type: \"blob\""},
    };
    for (const auto& c : cases) {
        const LabRenderRun run = runLabRender(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back();
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        // Nothing may reach standard output on a refusal, so a converter reading the pipe does not
        // receive the beginning of a broken JSON document.
        EXPECT_TRUE(run.out.empty()) << c.args.back();
    }
}

}  // namespace
