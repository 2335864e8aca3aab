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

// Any command, its standard output and error caught.
LabRenderRun runCommand(const std::vector<std::string>& args) {
    TempDir scratch;
    std::string command = "env -u DISPLAY";
    for (const std::string& arg : args) command += " " + shellQuoted(arg);
    command += " 2>" + shellQuoted(scratch.file("err"));
    LabRenderRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::vector<unsigned char> err = fileBytes(scratch.file("err"));
    run.err.assign(err.begin(), err.end());
    return run;
}

// lab-render bounded in time: a run that would hang fails its case with status 124.
LabRenderRun runBounded(std::vector<std::string> args) {
    args.insert(args.begin(), {"timeout", "20", LAB_RENDER_BINARY});
    return runCommand(args);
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

// Special files named where a file is read: refused for what they are, at once.
TEST(Hostile, SpecialFilesAreRefusedWithoutBlocking) {
    TempDir dir;
    const std::string fifo = dir.file("pipe.obj"), folder = dir.file("folder.obj");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), dir.file("pipe.png").c_str()), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), dir.file("pipe.ppm").c_str()), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), dir.file("pipe.sc").c_str()), 0);
    auto sceneNaming = [&](const std::string& name, const std::string& object) {
        writeText(dir.file(name), "mastersubgraph root [ trans [ " + object + " ] ]\n");
        return dir.file(name);
    };
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{dir.file("pipe.sc"), "-o", dir.file("a.png")}, "is a named pipe, not a file"},
        {{folder, "-o", dir.file("a.png")}, "is a folder, not a scene file"},
        {{sceneNaming("m.sc", "object mesh [ file " + fifo + " ]"), "-o", dir.file("a.png")},
         "is a named pipe, not a file"},
        {{sceneNaming("f.sc", "object mesh [ file " + folder + " ]"), "-o", dir.file("a.png")},
         "is a folder, not a file"},
        {{sceneNaming("t.sc", "object cube [ texture " + dir.file("pipe.png") + " 1 1 ]"), "-o",
          dir.file("a.png")},
         "is a named pipe, not a file"},
        {{"merge", dir.file("pipe.ppm"), "-o", dir.file("a.png")}, "is a named pipe, not a file"},
        {{"merge", "/dev/zero", "-o", dir.file("a.png")}, "is a device, not a file"},
        {{"compare", dir.file("pipe.png"), dir.file("pipe.png")}, "is a named pipe, not a file"},
    };
    for (const Case& c : cases) {
        const LabRenderRun run = runBounded(c.args);
        EXPECT_NE(run.status, 0) << c.args[0];
        EXPECT_NE(run.status, 124) << c.args[0] << ": timed out";
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.args[0] << ": " << run.err;
    }
}

}  // namespace
