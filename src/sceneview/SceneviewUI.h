#pragma once

#include <string>

#include "ui/UIInterface.h"
#include "ibar/IBar.h"
#include "scene/Scene.h"

class SceneviewPanel;

// Shows a scene file's scene, lit or as a white wireframe, and moves its camera
// with held keys and the IBar.
class SceneviewUI : public UIInterface {
public:
    SceneviewUI();

    void resize(int width, int height) override;
    void draw() override;
    int handle(int event) override;
    // Contrasts with the scene's background, whatever the lighting switch says.
    Fl_Color textColor() override;

    // Loads the file and reports the outcome in the status output.
    void loadScene(const std::string& fileName);

    SceneviewPanel* panel = nullptr;
    Scene scene;
    bool ibarHover = false;
    IBar ibar;
};
