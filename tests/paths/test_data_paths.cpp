#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "paths/DataPaths.h"

namespace fs = std::filesystem;

namespace {

// An installed tree in the test's scratch folder: PREFIX/bin beside
// PREFIX/share/graphics-lab/data holding only-installed.txt, and a working
// folder with no data folder beside it.
struct InstalledTree {
    fs::path prefix = fs::path(testing::TempDir()) / "prefix";
    fs::path data = prefix / "share/graphics-lab/data";
    fs::path away = fs::path(testing::TempDir()) / "home/work";

    InstalledTree() {
        fs::create_directories(prefix / "bin");
        fs::create_directories(data / "scenes");
        fs::create_directories(away);
        std::ofstream(data / "only-installed.txt") << "x";
        std::ofstream(data / "scenes/only-installed.sc") << "x";
    }
};

// Runs body from folder, then returns to where the tests run (build/).
template <typename Body>
void from(const fs::path& folder, Body body) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    body();
    fs::current_path(previous);
}

}  // namespace

TEST(DataPaths, OnlyAProgramBesideAnInstalledDataFolderIsInstalled) {
    const InstalledTree tree;
    EXPECT_EQ(installedDataFolder((tree.prefix / "bin/graphics-lab").string()), tree.data.string());
    // The same tree moved keeps working: the folder follows the program.
    fs::rename(tree.prefix, tree.prefix.string() + "-moved");
    EXPECT_EQ(installedDataFolder(tree.prefix.string() + "-moved/bin/lab-render"),
              tree.prefix.string() + "-moved/share/graphics-lab/data");
    EXPECT_EQ(installedDataFolder((tree.prefix / "bin/lab-render").string()), "");
    EXPECT_EQ(installedDataFolder(""), "");
    // The tests themselves run from the build tree, which has no installed data.
    EXPECT_EQ(installedDataFolder(), "");
}

TEST(DataPaths, ReadsTheFixedPathFirstThenTheInstalledCopy) {
    const InstalledTree tree;
    const std::string data = tree.data.string();
    // From build/: "../data/cow.raw" exists and wins, installed or not.
    EXPECT_EQ(readableDataPath("../data/cow.raw", data), "../data/cow.raw");
    EXPECT_EQ(readableDataPath("../data/only-installed.txt", ""), "../data/only-installed.txt");
    EXPECT_EQ(readableDataPath("../data/only-installed.txt", data),
              (tree.data / "only-installed.txt").string());
    EXPECT_EQ(readableDataPath("../data/scenes/only-installed.sc", data),
              (tree.data / "scenes/only-installed.sc").string());
    // Missing everywhere: the fixed name, for the message that reports it.
    EXPECT_EQ(readableDataPath("../data/nowhere.png", data), "../data/nowhere.png");
    // Only names below "../data/" are the sample data's.
    EXPECT_EQ(readableDataPath("only-installed.txt", data), "only-installed.txt");
    EXPECT_EQ(readableDataPath("../only-installed.txt", data), "../only-installed.txt");
    EXPECT_EQ(readableDataPath("../datax/only-installed.txt", data), "../datax/only-installed.txt");
    from(tree.away, [&] {
        EXPECT_EQ(readableDataPath("../data/only-installed.txt", data),
                  (tree.data / "only-installed.txt").string());
    });
}

TEST(DataPaths, WritesBesideDataWhenThereIsOneElseInTheWorkingFolder) {
    const InstalledTree tree;
    const std::string data = tree.data.string();
    for (const char* fixed : {"../data/screenshot.bmp", "../intersections.txt"}) {
        SCOPED_TRACE(fixed);
        // A build folder, or an installed program started beside a data folder: as ever.
        EXPECT_EQ(writableDataPath(fixed, ""), fixed);
        EXPECT_EQ(writableDataPath(fixed, data), fixed);
        from(tree.away, [&] {
            EXPECT_EQ(writableDataPath(fixed, ""), fixed);
            EXPECT_EQ(writableDataPath(fixed, data), fs::path(fixed).filename().string());
        });
    }
}
