// lab-render against hostile inputs and surroundings: each case is a fault a
// user or a cluster job met, run through the real binary.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

// A command never writes over what it reads: refused before anything is read or written.
TEST(Hostile, AnOutputThatIsAnInputIsRefused) {
    TempDir dir;
    const std::string scene = dir.file("a.sc");
    writeText(scene, kSmallScene);
    ASSERT_EQ(runLabRender({scene, "-o", dir.file("a.png"), "--size", "8x8"}).status, 0);
    ASSERT_EQ(runLabRender({scene, "-o", dir.file("b.png"), "--size", "8x8", "--type", "path"}).status, 0);
    for (const char* band : {"0/2", "1/2"})
        ASSERT_EQ(runLabRender({scene, "-o", dir.file(std::string("p") + band[0] + ".ppm"), "--size", "8x8",
                                "--tile", band})
                      .status,
                  0);
    const std::string textured = dir.file("t.sc");
    writeText(textured,
              "mastersubgraph root [ trans [ object cube [ texture " + dir.file("a.png") + " 1 1 ] ] ]\n");
    struct Case {
        std::vector<std::string> args;
        std::string kept;  // the input that must stay as it was
    };
    const Case cases[] = {
        {{"compare", dir.file("a.png"), dir.file("b.png"), "-o", dir.file("a.png")}, dir.file("a.png")},
        {{"compare", dir.file("a.png"), dir.file("b.png"), "-o", dir.path + "/./b.png"}, dir.file("b.png")},
        {{"merge", dir.file("p0.ppm"), dir.file("p1.ppm"), "-o", dir.file("p0.ppm")}, dir.file("p0.ppm")},
        {{textured, "-o", dir.file("a.png"), "--size", "8x8"}, dir.file("a.png")},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> before = fileBytes(c.kept);
        const LabRenderRun run = runLabRender(c.args);
        EXPECT_EQ(run.status, 2) << c.args[0] << ": " << run.err;
        EXPECT_NE(run.err.find("choose another name"), std::string::npos) << run.err;
        EXPECT_EQ(fileBytes(c.kept), before) << c.kept;
    }
}

// Scenes rendered for someone else read nothing outside the folder they are confined to.
TEST(Hostile, ConfinedScenesReadOnlyInsideTheirFolder) {
    TempDir dir;
    const std::string inside = dir.file("students/ann/");
    ASSERT_EQ(std::system(("mkdir -p '" + inside + "'").c_str()), 0);
    const std::string secret = dir.file("solution.obj");
    writeText(secret, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    writeText(inside + "own.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_EQ(::symlink(secret.c_str(), (inside + "link.obj").c_str()), 0);
    const std::string camera = "camera [ eye 0 0 4 focus 0 0 0 up 0 1 0 angle 45 ]\n";
    writeText(inside + "ok.sc",
              camera + "mastersubgraph root [ trans [ object mesh [ file " + inside + "own.obj ] ] ]\n");
    writeText(inside + "abs.sc",
              camera + "mastersubgraph root [ trans [ object mesh [ file " + secret + " ] ] ]\n");
    writeText(inside + "link.sc",
              camera + "mastersubgraph root [ trans [ object mesh [ file " + inside + "link.obj ] ] ]\n");
    const LabRenderRun run =
        runLabRender({inside + "ok.sc", inside + "abs.sc", inside + "link.sc", "-o", dir.file("out/"),
                      "--size", "8x8", "--confine", dir.file("students")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fileExists(dir.file("out/ok.png")));
    EXPECT_FALSE(fileExists(dir.file("out/abs.png")));
    EXPECT_FALSE(fileExists(dir.file("out/link.png")));
    EXPECT_NE(run.err.find("abs.sc"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("link.sc"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("is outside the folder"), std::string::npos) << run.err;
    EXPECT_EQ(runLabRender({inside + "ok.sc", "-o", dir.file("x.png"), "--confine", dir.file("none")}).status,
              2);
}

// Running out of memory fails that scene with a reason and exit 1; a batch
// goes on; nothing unrendered is written. A memory cap stands in for a small machine.
TEST(Hostile, RunningOutOfMemoryIsAClearFailure) {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer maps terabytes of shadow memory at start, which no address-space
    // cap can hold; the plain build runs this test.
    GTEST_SKIP() << "address-space caps and the address sanitizer cannot meet";
#endif
    TempDir dir;
    writeText(dir.file("a.sc"), kSmallScene);
    writeText(dir.file("b.sc"), kSmallScene);
    struct Case {
        std::vector<std::string> args;
        const char* cap;  // ulimit -v, KiB
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        // The image itself does not fit: both scenes of the batch say so.
        {{dir.file("a.sc"), dir.file("b.sc"), "-o", dir.file("out/"), "--size", "8192x8192"},
         "150000",
         {"a.sc: not enough memory", "b.sc: not enough memory"}},
        // The picture fits, the time limit's running sums do not.
        {{dir.file("a.sc"), "-o", dir.file("t.png"), "--size", "8192x8192", "--type", "path", "--time-limit",
          "60"},
         "700000",
         {"a.sc: not enough memory for the passes"}},
    };
    for (const Case& c : cases) {
        std::string command = std::string("ulimit -v ") + c.cap + "; exec " + LAB_RENDER_BINARY;
        for (const std::string& arg : c.args) command += " " + shellQuoted(arg);
        const LabRenderRun run = runCommand({"sh", "-c", command});
        EXPECT_EQ(run.status, 1) << run.err;
        for (const std::string& said : c.reported)
            EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fileExists(dir.file("out/a.png")));
    EXPECT_FALSE(fileExists(dir.file("t.png")));
}

// The time limit counts the scene's set-up in; passing before the first pass
// ends, it cuts that pass short and nothing is written.
TEST(Hostile, ATimeLimitPassedBeforeOneSampleWritesNothing) {
    TempDir dir;
    writeText(dir.file("a.sc"), kSmallScene);
    const LabRenderRun run = runLabRender({dir.file("a.sc"), "-o", dir.file("a.png"), "--type", "physical",
                                           "--size", "64x64", "--time-limit", "0.000001"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
    EXPECT_FALSE(fileExists(dir.file("a.png")));
}

}  // namespace
