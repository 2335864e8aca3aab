#pragma once

#include <array>

#include <FL/Fl_Gl_Window.H>

#include "brush/BrushPanel.h"
#include "cameramode/CameraPanel.h"
#include "interactive/InteractivePanel.h"
#include "intersection/IntersectionPanel.h"
#include "renderingmode/RenderingPanel.h"
#include "sceneview/SceneviewPanel.h"
#include "shapesmode/ShapesPanel.h"
#include "ui/Redraw.h"

// Ids of the Lab menu's modes, in menu order; any other id shows no mode.
enum LabMode {
    LabModeBrush = 6,
    LabModeShapes,
    LabModeCamera,
    LabModeIntersection,
    LabModeSceneview,
    LabModeInteractive,
    LabModeRendering
};

// The shared OpenGL canvas: hands drawing and events to the current mode.
class GLWindow : public Fl_Gl_Window {
public:
    GLWindow(int x, int y, int w, int h);
    ~GLWindow() override;

    void setMode(int id);
    void draw() override;
    int handle(int event) override;

    void openImage(const char* path);
    void screenshot(const char* path);

    int modeId() const { return currentModeId; }

private:
    struct ModeEntry {
        Fl_Double_Window* window;
        UIInterface* mode;
    };
    // Every mode with its control window, in the Lab menu's order.
    std::array<ModeEntry, 7> modeEntries();

    bool inDraw = false;
    int currentModeId = -1;
    UIInterface* currentMode = nullptr;

public:
    // Constructed in this order and destroyed in reverse.
    BrushPanel brushPanel;
    ShapesPanel shapesPanel;
    CameraPanel cameraPanel;
    SceneviewPanel sceneviewPanel;
    IntersectionPanel intersectionPanel;
    InteractivePanel interactivePanel;
    RenderingPanel renderingPanel;
};
