#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include "scene/SceneReload.h"
#include "ui/Redraw.h"

// "Load scene", "Reload" and "Auto reload" of the scene modes. The panel is the control
// window's user data, with a `sceneFileName` that seeds the chooser, a mode `ui` that can
// `loadScene` and owns the `scene`, a `reload` record, and the `reloadButton` and
// `autoReloadButton`.

namespace scene_file_detail {

// Whether the mode refuses loads now (a render is running); modes without renders never do.
template <class UI>
auto loadRefused(const UI& ui, int) -> decltype(ui.loadRefused()) {
    return ui.loadRefused();
}
template <class UI>
bool loadRefused(const UI&, long) {
    return false;
}

template <class Panel>
void load(Panel* panel, const std::string& name, bool keepCamera) {
    if (loadRefused(panel->ui, 0)) {
        panel->ui.loadScene(name);  // says why in the status
        return;
    }
    panel->reload.loadFile(panel->ui.scene, name, keepCamera,
                           [panel](const std::string& file) { panel->ui.loadScene(file); });
    panel->reloadButton->activate();
}

// The Reload buttons of all scene modes. Ctrl+R pressed elsewhere, on the canvas above
// all, reaches the one in the control window that is shown.
inline std::vector<Fl_Button*>& reloadButtons() {
    static std::vector<Fl_Button*> buttons;
    return buttons;
}

inline int reloadKeyHandler(int event) {
    // Not while a dialog such as the file chooser waits for an answer.
    if (event != FL_SHORTCUT || Fl::modal() || !Fl::test_shortcut(FL_CTRL + 'r')) return 0;
    for (Fl_Button* button : reloadButtons()) {
        if (button->active_r() && button->window()->visible()) {
            button->do_callback();
            return 1;
        }
    }
    return 0;
}

// Seconds between two looks at the file's modification time.
constexpr double autoReloadPeriod = 0.5;

template <class Panel>
void autoReloadTick(void* data) {
    Panel* panel = static_cast<Panel*>(data);
    if (!panel->autoReloadButton->value()) return;
    if (!loadRefused(panel->ui, 0) && panel->reload.fileChanged()) {
        load(panel, panel->reload.fileName(), true);
        requestRedraw();
    }
    Fl::repeat_timeout(autoReloadPeriod, autoReloadTick<Panel>, data);
}

}  // namespace scene_file_detail

// The chooser offers the last name chosen; the canvas is redrawn either way.
template <class Panel>
void loadSceneCallback(Fl_Widget* widget, void*) {
    Panel* panel = static_cast<Panel*>(widget->window()->user_data());
    const char* chosen = fl_file_chooser("Scene name?", "*.sc", panel->sceneFileName.c_str(), 0);
    if (chosen) {
        const std::string name = chosen;  // the chooser reuses its buffer
        scene_file_detail::load(panel, name, false);
        panel->sceneFileName = name;
    }
    requestRedraw();
}

// Loads the last file again, keeping the camera the user moved unless the file's camera changed.
template <class Panel>
void reloadSceneCallback(Fl_Widget* widget, void*) {
    Panel* panel = static_cast<Panel*>(widget->window()->user_data());
    if (panel->reload.hasFile()) scene_file_detail::load(panel, panel->reload.fileName(), true);
    requestRedraw();
}

// While checked, the file is reloaded whenever its modification time or size changes.
template <class Panel>
void autoReloadCallback(Fl_Widget* widget, void*) {
    Panel* panel = static_cast<Panel*>(widget->window()->user_data());
    Fl::remove_timeout(scene_file_detail::autoReloadTick<Panel>, panel);
    if (panel->autoReloadButton->value())
        Fl::add_timeout(scene_file_detail::autoReloadPeriod, scene_file_detail::autoReloadTick<Panel>, panel);
}

// Builds "Reload" (Ctrl+R, also from the canvas) and "Auto reload" at (x, y); inactive until
// a file has been loaded.
template <class Panel>
void addReloadControls(Panel* panel, int x, int y) {
    panel->reloadButton = new Fl_Button(x, y, 65, 25, "Reload");
    panel->reloadButton->shortcut(FL_CTRL + 'r');
    panel->reloadButton->callback(reloadSceneCallback<Panel>);
    panel->reloadButton->tooltip(
        "Load the last scene file again without the file chooser (Ctrl+R, also on the canvas). "
        "The camera stays where you moved it unless the file's camera changed.");
    panel->reloadButton->deactivate();
    if (scene_file_detail::reloadButtons().empty()) Fl::add_handler(scene_file_detail::reloadKeyHandler);
    scene_file_detail::reloadButtons().push_back(panel->reloadButton);
    panel->autoReloadButton = new Fl_Check_Button(x + 70, y, 105, 25, "Auto reload");
    panel->autoReloadButton->down_box(FL_DOWN_BOX);
    panel->autoReloadButton->callback(autoReloadCallback<Panel>);
    panel->autoReloadButton->tooltip("Reload the scene file by itself whenever it is saved");
}

// For the panel's destructor: no tick or key may reach a panel that is gone.
template <class Panel>
void releaseReloadControls(Panel* panel) {
    Fl::remove_timeout(scene_file_detail::autoReloadTick<Panel>, panel);
    std::vector<Fl_Button*>& buttons = scene_file_detail::reloadButtons();
    buttons.erase(std::remove(buttons.begin(), buttons.end(), panel->reloadButton), buttons.end());
    if (buttons.empty()) Fl::remove_handler(scene_file_detail::reloadKeyHandler);
}
