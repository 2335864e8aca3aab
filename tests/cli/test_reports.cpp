/*
 * Checks that the report command prints the same bytes as the matching window mode. Each
 * comparison sets a panel's widgets, runs a button's callback and takes the result from a file or
 * from std::cout, then gives lab-render the same values as arguments and compares exit status and
 * output. The last test covers refusals, where status 2 stands for bad arguments and status 1 for
 * an output file that cannot be written.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <iostream>
#include <sstream>

#include "CliFixtures.h"
#include "RunLabRender.h"
#include "camera/CameraSequence.h"
#include "cameramode/CameraPanel.h"
#include "intersection/IntersectionPanel.h"

namespace {

// Presses the control window's button with this label, as a click would.
void press(Fl_Window* window, const char* label) {
    // Only the window's direct children are searched, not those inside a nested group, and the
    // first match wins. The callback has run by the time press returns.
    for (int i = 0; i < window->children(); ++i) {
        Fl_Widget* child = window->child(i);
        // A widget without a label returns null, which must not reach the std::string constructor.
        if (child->label() && std::string(child->label()) == label) {
            child->do_callback();
            return;
        }
    }
    // FAIL returns from press only, so the calling test carries on after a missing button.
    FAIL() << "no button \"" << label << "\"";
}

std::string text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Runs the mode's "Write test" from a folder inside dir, so that its
// "../intersections.txt" lands in dir; returns the file's bytes.
std::string writtenByMode(const TempDir& dir, double seed) {
    const std::string inner = dir.file("run");
    // EXPECT and not ASSERT throughout, because a fatal assertion cannot be used in a function
    // that returns a value.
    EXPECT_EQ(::mkdir(inner.c_str(), 0755), 0);
    char previous[4096];
    EXPECT_NE(::getcwd(previous, sizeof previous), nullptr);
    // The working directory belongs to the whole process, so the old one is saved first and
    // restored after the write.
    EXPECT_EQ(::chdir(inner.c_str()), 0);
    IntersectionPanel panel;
    panel.seed->value(seed);
    press(panel.window, "Write test");
    EXPECT_EQ(::chdir(previous), 0);
    return text(fileBytes(dir.file("intersections.txt")));
}

TEST(IntersectionReportCommand, EqualsTheModesFileForEverySeed) {
    for (const int seed : {0, 5, -3, 1000}) {
        SCOPED_TRACE(seed);
        // A new folder for each seed, since mkdir of "run" would fail where it already exists.
        TempDir dir;
        const std::string fromMode = writtenByMode(dir, seed);
        // Without this check, two empty results would pass as equal.
        ASSERT_FALSE(fromMode.empty());
        const LabRenderRun printed = runLabRender({"report", "intersection", "--seed", std::to_string(seed)});
        EXPECT_EQ(printed.status, 0) << printed.err;
        // A plain true/false check keeps a failure from dumping both whole texts into the log.
        EXPECT_TRUE(printed.out == fromMode) << "standard output differs from the mode's file";
        // This run writes the option as --seed=N, the one above as two arguments, so both
        // spellings are covered.
        const LabRenderRun written = runLabRender(
            {"report", "intersection", "--seed=" + std::to_string(seed), "-o", dir.file("cli.txt")});
        EXPECT_EQ(written.status, 0) << written.err;
        EXPECT_TRUE(text(fileBytes(dir.file("cli.txt"))) == fromMode)
            << "-o FILE differs from the mode's file";
        EXPECT_EQ(written.out, "");
    }
}

TEST(CameraReportCommand, NamesAreTheModesMenu) {
    CameraPanel panel;
    // Fatal, because the loop below indexes the menu and kSequenceNames up to kSequenceCount.
    ASSERT_EQ(panel.sequenceChoice->size() - 1, kSequenceCount);  // the menu's end marker
    for (int i = 0; i < kSequenceCount; ++i)
        EXPECT_STREQ(panel.sequenceChoice->menu()[i].label(), kSequenceNames[i]);
}

TEST(CameraReportCommand, EqualsWhatTheModePrints) {
    struct Case {
        const char* typed;  // as an instructor might type it
        int index;
        int steps;
    };
    // The typed names vary in case, spaces, hyphens and underscores: three spellings lead to index
    // 5.
    const Case cases[] = {
        {"Fixed Position", 0, 0}, {"eye position", 1, 1}, {"Eye Position", 1, 250}, {"FocusPoint", 2, 37},
        {"ZOOM", 3, 125},         {"roll", 4, 200},       {"Near-Far", 5, 62},      {" near far ", 5, 187},
        {"near_far", 5, 251},     {"Keyboard", 6, 3},     {"IBar", 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " after " + std::to_string(c.steps) + " steps");
        CameraPanel panel;
        panel.mode()->resize(800, 600);  // the canvas's size at start
        panel.sequenceChoice->value(c.index);
        // The mode reaches frame N by N presses, while the command gets N directly through
        // --frame.
        for (int i = 0; i < c.steps; ++i) press(panel.window, "Next Frame");
        std::ostringstream captured;
        // The old buffer goes back before the assertion below, which may leave the test early:
        // std::cout must not keep pointing at captured once that is destroyed.
        std::streambuf* const standardOutput = std::cout.rdbuf(captured.rdbuf());
        press(panel.window, "Print camera");
        std::cout.rdbuf(standardOutput);
        ASSERT_FALSE(captured.str().empty());

        const LabRenderRun run =
            runLabRender({"report", "camera", "--sequence", c.typed, "--frame", std::to_string(c.steps)});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, captured.str());
    }
}

TEST(ReportCommand, RefusesBadArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* said;  // part of the message on standard error
    };
    const Case cases[] = {
        {{"report"}, "name one report"},
        {{"report", "shading"}, "no report \"shading\""},
        {{"report", "camera"}, "no --sequence"},
        {{"report", "camera", "--sequence", "Dolly"}, "\"Fixed Position\", \"Eye Position\""},
        {{"report", "camera", "--sequence", "Zoom", "--frame", "-1"}, "--frame"},
        {{"report", "camera", "--sequence", "Zoom", "--frame", "2x"}, "--frame"},
        {{"report", "camera", "--sequence", "Zoom", "--seed", "1"}, "takes --sequence"},
        {{"report", "intersection", "--seed", "10000001"}, "--seed"},
        {{"report", "intersection", "--seed", "1", "--seed", "2"}, "given twice"},
        {{"report", "intersection", "--frame", "3"}, "takes --seed"},
        {{"report", "intersection", "--colour", "red"}, "unknown option"},
    };
    for (const Case& c : cases) {
        const LabRenderRun run = runLabRender(c.args);
        SCOPED_TRACE(run.err);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.said), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
    // The arguments are well formed here and only the folder is absent, hence status 1 and not 2.
    const LabRenderRun unwritable = runLabRender({"report", "intersection", "-o", "/nonexistent/dir/x.txt"});
    EXPECT_EQ(unwritable.status, 1);
}

}  // namespace
