// Replays every input in fuzz/regression/ through the entry point of the fuzz
// target it was found with. Each one once crashed, hung or leaked. The entries
// abort on a picture past the readers' size cap, which is what bounds their work;
// a reader that loops without end again shows as the test run's timeout.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "../../fuzz/FuzzEntries.h"
#include "cli/CliFixtures.h"

namespace fs = std::filesystem;

namespace {

using Entry = void (*)(const std::uint8_t*, std::size_t);

struct Target {
    const char* folder;
    Entry entry;
};

// Test listings name the case, not its bytes.
void PrintTo(const Target& c, std::ostream* os) { *os << c.folder; }

class RegressionCorpus : public testing::TestWithParam<Target> {};

TEST_P(RegressionCorpus, EveryInputRunsClean) {
    // Tests run from a build folder at the repository root.
    const fs::path folder = fs::path("../fuzz/regression") / GetParam().folder;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int count = 0;
    for (const auto& file : fs::directory_iterator(folder)) {
        const std::vector<unsigned char> bytes = fileBytes(file.path().string());
        GetParam().entry(bytes.data(), bytes.size());
        ++count;
    }
    EXPECT_GT(count, 0) << "no inputs in " << folder;
}

INSTANTIATE_TEST_SUITE_P(Readers, RegressionCorpus,
                         testing::Values(Target{"scene", fuzzing::sceneInput},
                                         Target{"cow", fuzzing::cowInput},
                                         Target{"image", fuzzing::imageInput}),
                         [](const testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.folder);
                         });

TEST(BmpRoundTrip, OddSizesAndPaddingReadBackUnchanged) {
    // Widths 1 to 4 cover every row padding; the entry aborts on any difference.
    for (int w = 0; w < 4; ++w) {
        for (int h : {0, 1, 63}) {
            std::vector<std::uint8_t> input = {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(h)};
            for (int i = 0; i < 37; ++i) input.push_back(static_cast<std::uint8_t>(i * 71 + w));
            fuzzing::bmpRoundTripInput(input.data(), input.size());
        }
    }
}

}  // namespace
