// The user guide's pictures and cross-references must exist: a renamed picture or
// document otherwise leaves a broken link that no one notices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kRepo = fs::path(__FILE__).parent_path().parent_path().parent_path();

TEST(GuideLinks, EveryRelativeLinkLeadsToAFile) {
    const std::regex link(R"(\]\(([^)#\s]+)(#[^)]*)?\))");
    int checked = 0;
    for (const fs::path& page : {kRepo / "README.md", kRepo / "docs" / "scene-format.md"}) {
        std::ifstream in(page);
        ASSERT_TRUE(in) << page;
        std::ostringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        for (std::sregex_iterator it(body.begin(), body.end(), link), end; it != end; ++it) {
            const std::string target = (*it)[1].str();
            if (target.find("://") != std::string::npos) continue;
            EXPECT_TRUE(fs::is_regular_file(page.parent_path() / target))
                << page.filename() << " links to " << target;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
