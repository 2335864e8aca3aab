#include <gtest/gtest.h>

#include <string>

#include "SceneFixtures.h"
#include "scene/Scene.h"
#include "scene/SceneLoadStatus.h"

namespace {

struct PlaceCase {
    const char* what;
    std::string text;
    int line, column;
};

// Line and column of the token the parser stopped at, counted from 1 in bytes.
TEST(SceneErrorPlace, LineAndColumnOfTheStoppingToken) {
    const PlaceCase cases[] = {
        {"misspelt keyword",
         "camera [ eye 0 0 5 ]\nmastersubgraph root [\n\ttrans [ object sphere [ difuse 1 0 0 ] ]\n]\n", 3,
         26},
        {"first token", "scene", 1, 1},
        {"CR LF line ends", "light [ ]\r\nlight [\r\n  type area ]\r\n", 3, 8},
        {"stale token at the end of the input", "mastersubgraph root [ trans [ object sphere [ shine", 1, 47},
        {"undeclared subgraph names the name", "mastersubgraph root [\n trans [ subgraph leg ] ]", 2, 19},
        {"texture that fails names its file",
         "mastersubgraph root [ trans [ object cube [\n  texture missing.png 1 1 ] ] ]", 2, 11},
    };
    for (const PlaceCase& c : cases) {
        Scene scene;
        EXPECT_FALSE(loadText(scene, c.text)) << c.what;
        EXPECT_EQ(scene.getErrorLine(), c.line) << c.what << ": " << scene.getErrorMessage();
        EXPECT_EQ(scene.getErrorColumn(), c.column) << c.what << ": " << scene.getErrorMessage();
    }
}

TEST(SceneErrorPlace, MissingRootHasNoPlaceAndTheNextLoadClearsIt) {
    Scene scene;
    EXPECT_FALSE(loadText(scene, "\n\nbox"));
    EXPECT_EQ(scene.getErrorLine(), 3);
    EXPECT_FALSE(loadText(scene, "light [ ]"));
    EXPECT_EQ(scene.getErrorMessage(), "Unable to locate root mastersubgraph");
    EXPECT_EQ(scene.getErrorLine(), 0);
    EXPECT_EQ(scene.getErrorColumn(), 0);
}

TEST(SceneErrorPlace, StatusPutsThePlaceOnItsOwnLine) {
    Scene scene;
    loadText(scene, "mastersubgraph root [\n  trans [ object teapot ] ]");
    EXPECT_EQ(
        sceneLoadStatus(scene, "a.sc"),
        "Error loading scene file: \"a.sc\":\nUnrecognized object type: \"teapot\"\nat line 2, column 18");
    loadText(scene, "");
    EXPECT_EQ(sceneLoadStatus(scene, "a.sc"),
              "Error loading scene file: \"a.sc\":\nUnable to locate root mastersubgraph");
    loadText(scene, "mastersubgraph root [ ]");
    EXPECT_EQ(sceneLoadStatus(scene, "a.sc"), "Scene file: \"a.sc\" loaded succesfully.");
}

// The shown reason names a long working folder by its last folder, so it fits the status's
// few lines wherever the program runs; short ones and other reasons stay as they are.
TEST(SceneErrorPlace, ShownReasonShortensALongWorkingFolder) {
    const std::string tail = "\" is missing: there is no such file below the working folder \"";
    EXPECT_EQ(
        withShortWorkingFolder("The image file \"x.bmp" + tail + "/a/rather/long/checkout/path/build\"."),
        "The image file \"x.bmp" + tail + "\xE2\x80\xA6/build\".");
    for (const std::string& kept : {"The image file \"x.bmp" + tail + "/tmp/build\".",
                                    std::string("The mesh file \"x.obj\" cannot be used: line 3: bad.")})
        EXPECT_EQ(withShortWorkingFolder(kept), kept);
}

// A picture or binary loaded by mistake must not put raw bytes (terminal
// control sequences among them) into the message.
TEST(SceneErrorPlace, QuotedTokensEscapeUnprintableBytesAndAreCut) {
    struct Case {
        std::string token, shown;
    };
    const std::string ellipsis = "\xE2\x80\xA6";
    const Case cases[] = {
        {"plain", "plain"},
        {"\xFF\xD8\xFF\xE0JFIF", "\\xFF\\xD8\\xFF\\xE0JFIF"},
        {"a\x1B[2Jb\x7F", "a\\x1B[2Jb\\x7F"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},  // UTF-8 text stays
        {"\xC2\x9B"
         "31m",
         "\\xC2\\x9B31m"},           // a C1 control in UTF-8 does not
        {"\xE2\x80", "\\xE2\\x80"},  // cut short
        {std::string(80, 'x'), std::string(80, 'x')},
        {std::string(81, 'x'), std::string(80, 'x') + ellipsis},
        {std::string(200, '\x01'),
         [] {
             std::string s;
             for (int i = 0; i < 80; ++i) s += "\\x01";
             return s;
         }() +
             ellipsis},
    };
    for (const Case& c : cases) {
        Scene scene;
        EXPECT_FALSE(loadText(scene, c.token + " " + "mastersubgraph root [ ]"));
        EXPECT_EQ(scene.getErrorMessage(), "Unrecognized token at root level: \"" + c.shown + "\"")
            << c.shown;
    }
}

}  // namespace
