/*
 * Holds the main window's widgets and the file names its menu commands offer next.
 */
#pragma once

#include <string>

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Text_Display.H>

class GLWindow;

// Builds and owns the "Orvane Shell" main window.
class MainUI {
public:
    MainUI();
    // The window's user data points at this object, so a copy would not receive the menu's
    // commands.
    MainUI(const MainUI&) = delete;
    MainUI& operator=(const MainUI&) = delete;

    Fl_Double_Window* mainWindow = nullptr;
    Fl_Text_Display* nameDisplay = nullptr;
    Fl_Menu_Bar* menuBar = nullptr;
    GLWindow* glWindow = nullptr;
    std::string imageFileName;
    std::string screenshotFileName;
};
