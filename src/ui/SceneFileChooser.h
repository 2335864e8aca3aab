#pragma once

#include <string>

#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include "ui/Redraw.h"

// "Load scene" of the scene modes: the chooser offers the last name chosen, the mode
// loads the chosen file, and the canvas is redrawn either way. The panel is the control
// window's user data, with a `sceneFileName` and a mode `ui` that can `loadScene`.
template <class Panel>
void loadSceneCallback(Fl_Widget* widget, void*) {
    Panel* panel = static_cast<Panel*>(widget->window()->user_data());
    const char* chosen = fl_file_chooser("Scene name?", "*.sc", panel->sceneFileName.c_str(), 0);
    if (chosen) {
        const std::string name = chosen;  // the chooser reuses its buffer
        panel->ui.loadScene(name);
        panel->sceneFileName = name;
    }
    requestRedraw();
}
