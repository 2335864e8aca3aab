// lab-render against hostile inputs and surroundings: each case is a fault a
// user or a cluster job met, run through the real binary.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CliFixtures.h"
#include "RunLabRender.h"

namespace {

// The exit status of lab-render run by the shell with a redirection, e.g. "> /dev/full".
int runRedirected(const std::vector<std::string>& args, const std::string& redirection) {
    std::string command = "env -u DISPLAY " + std::string(LAB_RENDER_BINARY);
    for (const std::string& arg : args) command += " " + shellQuoted(arg);
    const int status = std::system((command + " " + redirection + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* const kSmallScene =
    "camera [ eye 0 0 4 focus 0 0 0 up 0 1 0 angle 45 ]\n"
    "light [ type point position 2 2 2 color 1 1 1 ]\n"
    "mastersubgraph root [ trans [ object sphere [ diffuse 1 0 0 emit 1 1 1 ] ] ]\n";

// What goes to standard output is part of the result: a full disk there fails the run.
TEST(Hostile, StandardOutputErrorsExitOne) {
    TempDir dir;
    const std::string scene = dir.file("a.sc");
    writeText(scene, kSmallScene);
    const std::vector<std::vector<std::string>> commands = {
        {"--check", scene},
        {"report", "intersection"},
        {"report", "camera", "--sequence", "zoom", "--frame", "3"},
        {scene, "-o", dir.file("a.png"), "--size", "8x8"},
        {"--help"},
    };
    for (const auto& args : commands) {
        EXPECT_EQ(runRedirected(args, "> /dev/null"), 0) << args[0];
        EXPECT_EQ(runRedirected(args, "> /dev/full"), 1) << args[0];
    }
}

// The temporary name beside an output must not make a long name too long.
TEST(Hostile, OutputNamesUpToTheFoldersLimitAreWritten) {
    TempDir dir;
    const std::string scene = dir.file("a.sc");
    writeText(scene, kSmallScene);
    for (std::size_t length : {244u, 255u}) {
        const std::string output = dir.file(std::string(length - 4, 'p') + ".ppm");
        const LabRenderRun run = runLabRender({scene, "-o", output, "--size", "8x8"});
        EXPECT_EQ(run.status, 0) << length << ": " << run.err;
        EXPECT_TRUE(fileExists(output)) << length;
        const LabRenderRun report = runLabRender({"report", "intersection", "-o", output});
        EXPECT_EQ(report.status, 0) << length << ": " << report.err;
    }
}

}  // namespace
