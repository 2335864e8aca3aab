/*
 * Builds the main window with its menu bar, name field and OpenGL canvas, and connects the menu to
 * the canvas. The constructor stores the MainUI in the window's user data; a menu callback finds
 * it again from the menu bar it is handed, then calls the canvas to open an image, save a
 * screenshot or switch modes. The file names live in MainUI, so each chooser starts from the name
 * picked before.
 */
#include "app/MainUI.h"

#include <cstdlib>

#include <FL/Fl.H>
#include <FL/Fl_Text_Buffer.H>

#include "app/GLWindow.h"
#include "paths/DataPaths.h"
#include "ui/Dialogs.h"

namespace {

// Relies on the menu bar being a direct child of the main window, whose user data the constructor
// sets.
MainUI* mainUIOf(Fl_Widget* menuBar) { return static_cast<MainUI*>(menuBar->parent()->user_data()); }

void readImageCallback(Fl_Widget* widget, void*) {
    MainUI* ui = mainUIOf(widget);
    const std::string chosen = chooseFile("Image name?", "*.{png,bmp,jpg}", ui->imageFileName);
    if (!chosen.empty()) {
        ui->glWindow->openImage(chosen.c_str());
        // openImage reports no result, so the name is remembered even when the image was refused.
        ui->imageFileName = chosen;
    }
    ui->glWindow->redraw();
}

void screenshotCallback(Fl_Widget* widget, void*) {
    MainUI* ui = mainUIOf(widget);
    const std::string chosen = chooseFile("Image name?", "*.bmp", ui->screenshotFileName);
    if (!chosen.empty()) {
        ui->glWindow->screenshot(chosen.c_str());
        ui->screenshotFileName = chosen;
    }
}

// std::exit destroys static objects such as the name buffer, but not the local variables of main.
void exitCallback(Fl_Widget*, void*) { std::exit(0); }

// With the id as a template argument, each Lab row gets its own plain function and needs no user
// data.
template <LabMode Id>
void labCallback(Fl_Widget* widget, void*) {
    mainUIOf(widget)->glWindow->setMode(Id);
}

// A row with null text closes the submenu above it, and the last one ends the table. The menu bar
// uses this array in place and keeps the radio marks in it, so it must be writable and outlive the
// bar.
Fl_Menu_Item menuTable[] = {
    {"File IO", 0, nullptr, nullptr, FL_SUBMENU, FL_NORMAL_LABEL, 0, 14, 0},
    {"Read image", 0, readImageCallback, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Screen shot", 0, screenshotCallback, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Exit", 0, exitCallback, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"Lab", 0, nullptr, nullptr, FL_SUBMENU, FL_NORMAL_LABEL, 0, 14, 0},
    {"Brush", 0, labCallback<LabModeBrush>, nullptr, FL_MENU_RADIO, FL_NORMAL_LABEL, 0, 14, 0},
    {"Shapes", 0, labCallback<LabModeShapes>, nullptr, FL_MENU_RADIO, FL_NORMAL_LABEL, 0, 14, 0},
    {"Camera", 0, labCallback<LabModeCamera>, nullptr, FL_MENU_RADIO, FL_NORMAL_LABEL, 0, 14, 0},
    {"Intersection", 0, labCallback<LabModeIntersection>, nullptr, FL_MENU_RADIO, FL_NORMAL_LABEL, 0, 14, 0},
    {"Sceneview", 0, labCallback<LabModeSceneview>, nullptr, FL_MENU_RADIO, FL_NORMAL_LABEL, 0, 14, 0},
    {"Interactive", 0, labCallback<LabModeInteractive>, nullptr, FL_MENU_RADIO, FL_NORMAL_LABEL, 0, 14, 0},
    {"Rendering", 0, labCallback<LabModeRendering>, nullptr, FL_MENU_RADIO, FL_NORMAL_LABEL, 0, 14, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
};

// Lives for the whole program and is destroyed at exit.
Fl_Text_Buffer& nameBuffer() {
    static Fl_Text_Buffer buffer(0);
    return buffer;
}

}  // namespace

MainUI::MainUI() {
    mainWindow = new Fl_Double_Window(810, 640, "Orvane Shell");
    mainWindow->user_data(this);
    nameDisplay = new Fl_Text_Display(530, 5, 275, 25, "Name:");
    nameDisplay->align(FL_ALIGN_LEFT);
    nameDisplay->tooltip("Whose copy of the lab this is; it only labels the window, so screenshots show it");
    menuBar = new Fl_Menu_Bar(5, 5, 100, 25);
    menuBar->menu(menuTable);
    // The canvas ends at 5 + 800 = 805 and 35 + 600 = 635, which leaves a 5-pixel margin in the
    // 810 by 640 window.
    glWindow = new GLWindow(5, 35, 800, 600);
    glWindow->box(FL_NO_BOX);
    glWindow->color(FL_BACKGROUND_COLOR);
    glWindow->selection_color(FL_BACKGROUND_COLOR);
    glWindow->labeltype(FL_NORMAL_LABEL);
    glWindow->labelfont(0);
    glWindow->labelsize(14);
    glWindow->labelcolor(FL_FOREGROUND_COLOR);
    glWindow->align(FL_ALIGN_CENTER);
    glWindow->when(FL_WHEN_RELEASE);
    // Widgets created since the window's constructor became its children; this stops later ones
    // from joining them.
    mainWindow->end();
    imageFileName = readableDataPath("../data/tux.jpg");
    screenshotFileName = writableDataPath("../data/screenshot.bmp");
    nameBuffer().append("Demo");
    nameDisplay->buffer(&nameBuffer());
}
