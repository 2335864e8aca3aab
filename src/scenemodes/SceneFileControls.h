#pragma once

#include <functional>
#include <string>

#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>

#include "scene/SceneReload.h"

class Scene;
class StatusOutput;

// "Load scene", "Reload" and "Auto reload" of a scene mode, and the status after a load.
// The mode lends its scene, its load (which reports in its status) and, where a render can
// run, whether loads are refused now.
class SceneFileControls {
public:
    using Load = std::function<void(const std::string&)>;
    using Refused = std::function<bool()>;

    // sceneFileName: the panel's name that seeds the chooser, updated on each choice.
    SceneFileControls(Scene& scene, std::string& sceneFileName, Load load, Refused refused = nullptr);
    ~SceneFileControls();
    SceneFileControls(const SceneFileControls&) = delete;
    SceneFileControls& operator=(const SceneFileControls&) = delete;

    // Builds "Load scene" at (x, y).
    Fl_Button* addLoadButton(int x, int y, const char* tooltip);
    // Builds "Reload" (Ctrl+R, also from the canvas) and "Auto reload" at (x, y); inactive
    // until a file has been loaded.
    void addReloadControls(int x, int y);

    // The chooser, then the load of the chosen file.
    void chooseAndLoad();
    // Loads the last file again, keeping the camera the user moved unless the file's camera changed.
    void reloadFile();

    Fl_Button* reloadButton = nullptr;
    Fl_Check_Button* autoReloadButton = nullptr;
    // The file loaded last, for Reload and Auto reload.
    SceneReload reload;

private:
    void load(const std::string& name, bool keepCamera);
    bool refused() const { return refused_ && refused_(); }
    static void autoReloadTick(void* data);
    static int reloadKeyHandler(int event);

    Scene& scene_;
    std::string& sceneFileName_;
    Load load_;
    Refused refused_;
};

// Shows the status after loading `fileName` into `scene`: a failed load's place ("at line L,
// column C") comes first in sight, next to the file's base name; the full text stays the one
// copied and the full path is in the tooltip.
void showLoadStatus(StatusOutput& status, const Scene& scene, const std::string& fileName);
