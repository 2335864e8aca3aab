/*
 * Routes the load and reload buttons, Ctrl+R and a repeating timer into one private load, which
 * runs the mode's callback through the SceneReload record. A static list of the controls with
 * reload buttons lets the global key handler find the one to press; the handler is installed with
 * the first entry and removed with the last. Widget callbacks and the timer hold a raw this, so
 * the object must outlive their last call.
 */
#include "scenemodes/SceneFileControls.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "scene/SceneLoadStatus.h"
#include "ui/Dialogs.h"
#include "ui/Redraw.h"
#include "ui/StatusOutput.h"

namespace {

// Seconds between two looks at the file's modification time.
constexpr double autoReloadPeriod = 0.5;

// The controls of every scene mode: Ctrl+R pressed elsewhere, on the canvas above all,
// reaches the Reload button of the control window that is shown.
std::vector<SceneFileControls*>& allControls() {
    static std::vector<SceneFileControls*> controls;
    return controls;
}

}  // namespace

SceneFileControls::SceneFileControls(Scene& scene, std::string& sceneFileName, Load load, Refused refused)
    : scene_(scene), sceneFileName_(sceneFileName), load_(std::move(load)), refused_(std::move(refused)) {}

SceneFileControls::~SceneFileControls() {
    // Matched by function and argument, so the ticks of other controls keep running.
    Fl::remove_timeout(autoReloadTick, this);
    std::vector<SceneFileControls*>& controls = allControls();
    const auto end = std::remove(controls.begin(), controls.end(), this);
    // Controls that never got reload buttons are not in the list, and the handler is left alone
    // for them.
    if (end != controls.end()) {
        controls.erase(end, controls.end());
        if (controls.empty()) Fl::remove_handler(reloadKeyHandler);
    }
}

Fl_Button* SceneFileControls::addLoadButton(int x, int y, const char* tooltip) {
    Fl_Button* button = new Fl_Button(x, y, 100, 25, "Load scene");
    button->callback([](Fl_Widget*, void* data) { static_cast<SceneFileControls*>(data)->chooseAndLoad(); },
                     this);
    button->tooltip(tooltip);
    return button;
}

void SceneFileControls::addReloadControls(int x, int y) {
    reloadButton = new Fl_Button(x, y, 65, 25, "Reload");
    reloadButton->shortcut(FL_CTRL + 'r');
    reloadButton->callback(
        [](Fl_Widget*, void* data) { static_cast<SceneFileControls*>(data)->reloadFile(); }, this);
    reloadButton->tooltip(
        "Load the last scene file again without the file chooser (Ctrl+R, also on the canvas). "
        "The camera stays where you moved it unless the file's camera changed.");
    reloadButton->deactivate();
    // Tested before push_back, so a second set of controls adds no second handler.
    if (allControls().empty()) Fl::add_handler(reloadKeyHandler);
    allControls().push_back(this);
    autoReloadButton = new Fl_Check_Button(x + 70, y, 105, 25, "Auto reload");
    autoReloadButton->down_box(FL_DOWN_BOX);
    autoReloadButton->callback(
        [](Fl_Widget*, void* data) {
            SceneFileControls* controls = static_cast<SceneFileControls*>(data);
            // Dropping a pending tick first keeps a quick uncheck and recheck from leaving two
            // timer chains.
            Fl::remove_timeout(autoReloadTick, controls);
            if (controls->autoReloadButton->value())
                Fl::add_timeout(autoReloadPeriod, autoReloadTick, controls);
        },
        this);
    autoReloadButton->tooltip("Reload the scene file by itself whenever it is saved");
}

// The chooser offers the last name chosen (scene files and glTF files); the canvas is
// redrawn either way.
void SceneFileControls::chooseAndLoad() {
    const std::string name = chooseFile("Scene name?", "*.{sc,gltf,glb}", sceneFileName_);
    if (!name.empty()) {
        // The name seeds the next chooser even when this load fails or is refused.
        load(name, false);
        sceneFileName_ = name;
    }
    requestRedraw();
}

void SceneFileControls::reloadFile() {
    // fileName() refers into the record itself, so loadFile assigns the name to itself, which
    // leaves it intact.
    if (reload.hasFile()) load(reload.fileName(), true);
    requestRedraw();
}

void SceneFileControls::load(const std::string& name, bool keepCamera) {
    // A refused load bypasses the record, so its file name, stamp and held camera stay as they
    // were.
    if (refused()) {
        load_(name);  // says why in the status
        return;
    }
    reload.loadFile(scene_, name, keepCamera, load_);
    // Done after a failed load too, so a corrected file can be reloaded; the pointer is null until
    // addReloadControls has run.
    if (reloadButton) reloadButton->activate();
}

void SceneFileControls::autoReloadTick(void* data) {
    SceneFileControls* controls = static_cast<SceneFileControls*>(data);
    // Returning without repeat_timeout ends the chain.
    if (!controls->autoReloadButton->value()) return;
    // While loads are refused the stamp stays old, so a later tick still finds the change.
    if (!controls->refused() && controls->reload.fileChanged()) {
        controls->load(controls->reload.fileName(), true);
        requestRedraw();
    }
    Fl::repeat_timeout(autoReloadPeriod, autoReloadTick, data);
}

int SceneFileControls::reloadKeyHandler(int event) {
    // Not while a dialog such as the file chooser waits for an answer.
    if (event != FL_SHORTCUT || Fl::modal() || !Fl::test_shortcut(FL_CTRL + 'r')) return 0;
    for (SceneFileControls* controls : allControls()) {
        Fl_Button* button = controls->reloadButton;
        // active_r() also requires active parents. The first match takes the key, and returning 1
        // tells FLTK the event is used.
        if (button->active_r() && button->window()->visible()) {
            button->do_callback();
            return 1;
        }
    }
    return 0;
}

void showLoadStatus(StatusOutput& status, const Scene& scene, const std::string& fileName) {
    status.value(sceneLoadStatus(scene, fileName).c_str(), sceneLoadStatusShown(scene, fileName).c_str());
}
