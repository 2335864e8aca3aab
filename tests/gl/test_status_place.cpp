#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <gtest/gtest.h>

#include "interactive/InteractivePanel.h"
#include "renderingmode/RenderingPanel.h"
#include "sceneview/SceneviewPanel.h"
#include "ui/Dialogs.h"

namespace {

// A course folder several levels deep and a scene whose fault is at line 245, column 7.
std::string writeDeepBrokenScene() {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) /
                                         "graphics-course-autumn-term/week-07-ray-tracing/assignments/"
                                         "submissions-of-the-second-group/ann-student/scene-files";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "my-first-reflective-scene.sc";
    std::ofstream out(path);
    for (int line = 1; line < 245; ++line) out << "\n";
    out << "      bogus\n";
    return path.string();
}

// Whether the display shows some of its selected text: a point of its text area lies in it.
bool selectionInSight(Fl_Text_Display& display) {
    for (int y = display.y() + 2; y < display.y() + display.h() - 2; y += 2)
        for (int x = display.x() + 2; x < display.x() + display.w() - 2; x += 3)
            if (display.in_selection(x, y)) return true;
    return false;
}

struct ModeCase {
    const char* name;
    std::function<void(const std::string&)> load;
    Fl_Double_Window* window;
    StatusOutput* status;
};

void expectPlaceInSight(const ModeCase& mode, const std::string& path) {
    SCOPED_TRACE(mode.name);
    mode.window->show();
    for (int i = 0; i < 200 && !mode.window->shown(); ++i) Fl::wait(0.01);
    mode.load(path);
    mode.window->redraw();
    Fl::flush();
    const std::string place = "at line 245, column 7";
    // The whole status text stays the one a copy gives.
    const std::string text = mode.status->value();
    EXPECT_EQ(text.rfind("Error loading scene file: \"" + path + "\":\n", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - place.size()), place);

    Fl_Text_Buffer* shown = mode.status->buffer();
    ASSERT_NE(shown, nullptr);
    char* const copy = shown->text();  // the buffer hands out a copy the caller frees
    const std::string visible = copy;
    std::free(copy);
    const std::size_t at = visible.find(place);
    ASSERT_NE(at, std::string::npos) << visible;
    shown->select(static_cast<int>(at), static_cast<int>(at + place.size()));
    EXPECT_TRUE(selectionInSight(*mode.status)) << visible;
    // And a place at the bottom of a long text would not be: the check can fail.
    shown->select(shown->length() - 1, shown->length());
    mode.status->value((std::string(40, '\n') + "x").c_str());
    mode.window->redraw();
    Fl::flush();
    mode.status->buffer()->select(mode.status->buffer()->length() - 1, mode.status->buffer()->length());
    EXPECT_FALSE(selectionInSight(*mode.status));
    mode.window->hide();
}

// A refused texture: the reader's reason, which names the file and the folder searched, is
// shown in full without scrolling, not only in the tooltip.
TEST(StatusPlace, TheReadersReasonIsInSightInEverySceneMode) {
    const std::string path = testing::TempDir() + "missing-texture.sc";
    std::ofstream(path)
        << "mastersubgraph root [ trans [ object cube [ texture no/such/picture.bmp 1 1 ] ] ]\n";
    SceneviewPanel sceneview;
    InteractivePanel interactive;
    RenderingPanel rendering;
    const ModeCase modes[] = {
        {"Sceneview", [&](const std::string& p) { sceneview.ui.loadScene(p); }, sceneview.window,
         sceneview.statusOutput},
        {"Interactive", [&](const std::string& p) { interactive.ui.loadScene(p); }, interactive.window,
         interactive.statusOutput},
        {"Rendering", [&](const std::string& p) { rendering.ui.loadScene(p); }, rendering.window,
         rendering.status},
    };
    for (const ModeCase& mode : modes) {
        SCOPED_TRACE(mode.name);
        mode.window->show();
        for (int i = 0; i < 200 && !mode.window->shown(); ++i) Fl::wait(0.01);
        mode.load(path);
        mode.window->redraw();
        Fl::flush();
        Fl_Text_Buffer* shown = mode.status->buffer();
        ASSERT_NE(shown, nullptr);
        char* const copy = shown->text();
        const std::string visible = copy;
        std::free(copy);
        const std::string reason = "The image file \"no/such/picture.bmp\" is missing";
        ASSERT_NE(visible.find(reason), std::string::npos) << visible;
        // Its last character, the end of the folder searched, is in sight.
        shown->select(shown->length() - 1, shown->length());
        EXPECT_TRUE(selectionInSight(*mode.status)) << visible;
        mode.window->hide();
    }
}

TEST(StatusPlace, ShownWithoutScrollingInEverySceneMode) {
    const std::string path = writeDeepBrokenScene();
    SceneviewPanel sceneview;
    InteractivePanel interactive;
    RenderingPanel rendering;
    const ModeCase modes[] = {
        {"Sceneview", [&](const std::string& p) { sceneview.ui.loadScene(p); }, sceneview.window,
         sceneview.statusOutput},
        {"Interactive", [&](const std::string& p) { interactive.ui.loadScene(p); }, interactive.window,
         interactive.statusOutput},
        {"Rendering", [&](const std::string& p) { rendering.ui.loadScene(p); }, rendering.window,
         rendering.status},
    };
    for (const ModeCase& mode : modes) expectPlaceInSight(mode, path);
}

}  // namespace

namespace {

// A message box's lines are broken to fit; one character measures 10.
TEST(MessageLines, LongLinesBreakAfterASlashOrSpaceElseAnywhere) {
    const auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
    const struct {
        const char* text;
        const char* broken;
    } cases[] = {
        {"short", "short"},
        {"/a/bb/ccc/dddd", "/a/bb/\nccc/\ndddd"},
        {"one two\nthree four", "one two\nthree \nfour"},
        {"abcdefghij", "abcdefg\nhij"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(breakLongLines(c.text, 70, width), c.broken) << c.text;
}

}  // namespace
