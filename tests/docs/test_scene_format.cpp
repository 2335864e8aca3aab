// The scene language guide must stay true: every scene it shows loads, every
// mistake it shows fails with the message it prints, and its message table
// matches the parser's own strings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "scene/Scene.h"

namespace fs = std::filesystem;

namespace {

// From CMake, not __FILE__: a compiler cache with a base folder makes __FILE__ relative.
const fs::path kRepo = LAB_SOURCE_DIR;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct Example {
    std::string text;
    int line;             // where the block starts in the guide, for failure messages
    std::string message;  // for a failing example, the "Message:" line after it
};

struct Guide {
    std::vector<Example> scenes;    // ```sc blocks: must load
    std::vector<Example> mistakes;  // ```sc-error blocks: must fail
    std::vector<std::string> messageTable;
};

std::string between(const std::string& line, char open, char close) {
    const auto a = line.find(open);
    const auto b = line.find(close, a + 1);
    return a == std::string::npos || b == std::string::npos ? std::string() : line.substr(a + 1, b - a - 1);
}

Guide readGuide() {
    Guide guide;
    const std::vector<std::string> doc = lines(readFile(kRepo / "docs" / "scene-format.md"));
    bool inMessages = false;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const std::string& line = doc[i];
        if (line.rfind("## ", 0) == 0) inMessages = line == "## Error messages";
        if (inMessages && line.rfind("| `", 0) == 0) guide.messageTable.push_back(between(line, '`', '`'));
        if (line != "```sc" && line != "```sc-error") continue;
        Example example{"", static_cast<int>(i + 1), ""};
        std::size_t j = i + 1;
        for (; j < doc.size() && doc[j] != "```"; ++j) example.text += doc[j] + "\n";
        if (line == "```sc") {
            guide.scenes.push_back(example);
        } else {
            if (j + 1 < doc.size() && doc[j + 1].rfind("Message: `", 0) == 0) {
                example.message = between(doc[j + 1], '`', '`');
            }
            guide.mistakes.push_back(example);
        }
        i = j;
    }
    return guide;
}

// Runs the guide's scenes from a scratch "build" folder beside the repository's
// data, as the program runs, so "../data/..." paths resolve the same way.
class SceneGuide : public ::testing::Test {
protected:
    void SetUp() override {
        oldDir = fs::current_path();
        scratch = fs::path(::testing::TempDir()) / ("scene-guide-" + std::to_string(getpid()));
        fs::create_directories(scratch / "build");
        fs::create_directory_symlink(kRepo / "data", scratch / "data");
        fs::current_path(scratch / "build");
    }
    void TearDown() override {
        fs::current_path(oldDir);
        fs::remove_all(scratch);
    }

    bool load(Scene& scene, const Example& example) {
        const fs::path file = scratch / "build" / "example.sc";
        std::ofstream(file, std::ios::binary) << example.text;
        return scene.load(file.string());
    }

    fs::path oldDir;
    fs::path scratch;
};

TEST_F(SceneGuide, EveryExampleSceneLoads) {
    const Guide guide = readGuide();
    ASSERT_FALSE(guide.scenes.empty());
    for (const Example& example : guide.scenes) {
        Scene scene;
        EXPECT_TRUE(load(scene, example))
            << "example at line " << example.line << ": " << scene.getErrorMessage();
        EXPECT_NE(scene.findSubgraph("root"), nullptr) << "example at line " << example.line;
    }
}

#ifdef LAB_RENDER
// The number of different colours in a P6 file, 0 when it is not one of w x h pixels.
std::size_t colourCount(const fs::path& ppm, int w, int h) {
    const std::string bytes = readFile(ppm);
    const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    if (bytes.size() != header.size() + static_cast<std::size_t>(w) * h * 3 || bytes.rfind(header, 0) != 0)
        return 0;
    std::vector<std::string> colours;
    for (std::size_t i = header.size(); i < bytes.size(); i += 3) colours.push_back(bytes.substr(i, 3));
    std::sort(colours.begin(), colours.end());
    return static_cast<std::size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

// An example that loads but renders one flat colour (no light, a camera looking
// away) shows nothing of what it explains.
TEST_F(SceneGuide, EveryExampleSceneShowsSomethingWhenRendered) {
    const Guide guide = readGuide();
    for (const Example& example : guide.scenes) {
        Scene scene;
        ASSERT_TRUE(load(scene, example)) << "example at line " << example.line;
        const fs::path picture = scratch / "build" / "example.ppm";
        fs::remove(picture);
        const std::string command =
            std::string("'") + LAB_RENDER +
            "' example.sc -o example.ppm --size 48x36 --type ray --threads 2 >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << "example at line " << example.line;
        EXPECT_GT(colourCount(picture, 48, 36), 1u)
            << "example at line " << example.line << " renders one flat colour";
    }
}
#endif

TEST_F(SceneGuide, EveryMistakeFailsWithTheMessageShown) {
    const Guide guide = readGuide();
    ASSERT_FALSE(guide.mistakes.empty());
    for (const Example& example : guide.mistakes) {
        ASSERT_FALSE(example.message.empty())
            << "no Message: line after the example at line " << example.line;
        Scene scene;
        EXPECT_FALSE(load(scene, example)) << "example at line " << example.line;
        EXPECT_FALSE(scene.isLoaded());
        EXPECT_EQ(scene.getErrorMessage(), example.message) << "example at line " << example.line;
    }
}

// A table entry such as Unknown light type: "TYPE" as a pattern over real messages.
std::regex messagePattern(const std::string& entry) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    static const std::regex placeholder("\"[A-Z]+\"");
    const std::string escaped = std::regex_replace(entry, special, "\\$&");
    return std::regex("^" + std::regex_replace(escaped, placeholder, "\"(.*)\"") + "$");
}

TEST(SceneGuideMessages, TableAndExamplesCoverEachOther) {
    const Guide guide = readGuide();
    ASSERT_FALSE(guide.messageTable.empty());
    std::vector<int> uses(guide.messageTable.size(), 0);
    for (const Example& example : guide.mistakes) {
        int matches = 0;
        for (std::size_t k = 0; k < guide.messageTable.size(); ++k) {
            if (std::regex_match(example.message, messagePattern(guide.messageTable[k]))) {
                ++matches;
                ++uses[k];
            }
        }
        EXPECT_EQ(matches, 1) << "message of the example at line " << example.line << ": " << example.message;
    }
    for (std::size_t k = 0; k < guide.messageTable.size(); ++k) {
        EXPECT_GT(uses[k], 0) << "no example for the message " << guide.messageTable[k];
    }
}

std::string unescape(const std::string& literal) {
    std::string out;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\' && i + 1 < literal.size()) ++i;
        out += literal[i];
    }
    return out;
}

// Every string the parser puts into a message is documented in the table.
TEST(SceneGuideMessages, TableHoldsEveryParserMessage) {
    const Guide guide = readGuide();
    const std::regex messageLiteral(
        R"re((?:\bfail|\bunrecognized|errorMessage\s*=)\s*\(?\s*"((?:[^"\\]|\\.)*)")re");
    std::vector<std::string> literals;
    for (const auto& entry : fs::directory_iterator(kRepo / "src" / "scene")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string source = readFile(entry.path());
        for (std::sregex_iterator it(source.begin(), source.end(), messageLiteral), end; it != end; ++it) {
            literals.push_back(unescape((*it)[1].str()));
        }
    }
    ASSERT_GE(literals.size(), 10u) << "the parser's messages were not found in src/scene";
    for (const std::string& literal : literals) {
        bool found = false;
        for (const std::string& entry : guide.messageTable)
            found = found || entry.find(literal) != std::string::npos;
        EXPECT_TRUE(found) << "parser message text not in the guide's table: \"" << literal << "\"";
    }
}

}  // namespace
