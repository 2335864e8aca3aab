// Linked into every test executable: each test process gets a scratch folder of
// its own for testing::TempDir(). ctest runs the tests of one executable side by
// side, and fixtures write files with fixed names there.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct ProcessTempDir {
    std::string path;

    ProcessTempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/lab-test-XXXXXX";
        if (mkdtemp(pattern.data())) {
            path = pattern;
            setenv("TEST_TMPDIR", (path + "/").c_str(), 1);
        }
    }

    ~ProcessTempDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

const ProcessTempDir processTempDir;

}  // namespace
