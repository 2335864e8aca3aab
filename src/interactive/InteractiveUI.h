#pragma once

#include <string>

#include "ui/UIInterface.h"
#include "ibar/IBar.h"
#include "interactive/InteractiveWidget.h"
#include "interactive/Selection.h"
#include "scene/Scene.h"

class InteractivePanel;

// Shows a scene like the viewer, and lets the user pick an object (Shift-click
// or right click) and move, turn and scale it with the manipulator widget.
class InteractiveUI : public UIInterface {
public:
    InteractiveUI();

    void resize(int width, int height) override;
    void draw() override;
    int handle(int event) override;
    Fl_Color textColor() override;

    void loadScene(const std::string& fileName);

    InteractivePanel* panel = nullptr;
    Scene scene;
    Selection selection;
    bool ibarHover = false;
    IBar ibar;
    InteractiveWidget widget;

private:
    // The widget as at the start: at the origin, unturned, nothing picked under it.
    void resetWidget();
    // Puts the widget and the IBar's focus on the node just picked.
    void placeOnSelection();
    // Moves the widget, and the picked object while it follows, to (x, y).
    void dragWidget(int x, int y);

    // Where the widget drag stands: a release elsewhere moves it there first.
    int dragX = 0, dragY = 0;
};
