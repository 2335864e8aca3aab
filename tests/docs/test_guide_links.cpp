// The guide's pictures and cross-references must exist: a renamed picture,
// document or heading otherwise leaves a broken link that no one notices.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The anchor a heading gets on the hosting site's page: lower case, spaces to
// hyphens, punctuation dropped; a repeated heading gets -1, -2, ...
std::string slug(const std::string& heading) {
    std::string out;
    for (const char c : heading) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_')
            out += static_cast<char>(std::tolower(u));
        else if (c == ' ')
            out += '-';
    }
    return out;
}

std::set<std::string> anchorsOf(const std::string& body) {
    std::set<std::string> anchors;
    std::map<std::string, int> seen;
    std::istringstream in(body);
    bool inCode = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) inCode = !inCode;
        if (inCode || line.empty() || line[0] != '#') continue;
        const size_t text = line.find_first_not_of('#');
        if (text == std::string::npos || line[text] != ' ') continue;
        const std::string base = slug(line.substr(text + 1));
        const int n = seen[base]++;
        anchors.insert(n == 0 ? base : base + "-" + std::to_string(n));
    }
    return anchors;
}

std::vector<fs::path> guidePages() {
    std::vector<fs::path> pages = {kRepo / "README.md"};
    for (const fs::directory_entry& entry : fs::directory_iterator(kRepo / "docs"))
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    return pages;
}

// Every relative link and picture of the README and of docs/*.md leads to an
// existing file, and every #anchor to a heading of the page it names.
TEST(GuideLinks, EveryRelativeLinkAndAnchorResolves) {
    const std::regex link(R"(\]\(([^)#\s]*)(#[^)\s]*)?\))");
    std::map<fs::path, std::set<std::string>> anchors;
    const std::vector<fs::path> pages = guidePages();
    ASSERT_GT(pages.size(), 1U);
    int checked = 0;
    for (const fs::path& page : pages) {
        const std::string body = readFile(page);
        ASSERT_FALSE(body.empty()) << page;
        for (std::sregex_iterator it(body.begin(), body.end(), link), end; it != end; ++it) {
            const std::string target = (*it)[1].str();
            const std::string anchor = (*it)[2].matched ? (*it)[2].str().substr(1) : "";
            if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) continue;
            const fs::path file = target.empty() ? page : page.parent_path() / target;
            ++checked;
            if (!fs::is_regular_file(file)) {
                ADD_FAILURE() << page.filename() << " links to " << target << ", which is not a file";
                continue;
            }
            if (anchor.empty() || file.extension() != ".md") continue;
            const fs::path key = fs::weakly_canonical(file);
            if (!anchors.count(key)) anchors[key] = anchorsOf(readFile(file));
            EXPECT_TRUE(anchors[key].count(anchor))
                << page.filename() << " links to " << target << "#" << anchor << ", a heading "
                << file.filename() << " does not have";
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
