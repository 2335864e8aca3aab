/*
 * Builds the control window for casting a ray at a chosen shape and connects its widgets to the
 * mode. The shape menu and the write button call the mode directly, while sliders share a redraw
 * callback. Callbacks find their panel through the window's user data, so build sets that first.
 */
#include "intersection/IntersectionPanel.h"

#include <FL/Fl_Button.H>

#include <cstdio>

#include "shapes/ShapeCatalogue.h"
#include "ui/PanelControls.h"
#include "ui/Redraw.h"

namespace {
// window() gives the nearest enclosing window, so this holds only for widgets placed directly in
// the panel's own window, whose user data is the panel.
IntersectionPanel* panelOf(Fl_Widget* widget) {
    return static_cast<IntersectionPanel*>(widget->window()->user_data());
}

void setTypeCallback(Fl_Widget* widget, void*) {
    IntersectionPanel* panel = panelOf(widget);
    panel->ui.setShapeType(panel->objectType->value());
    requestRedraw();
}
void writeTestCallback(Fl_Widget* widget, void*) { panelOf(widget)->ui.writeTest(); }

// The value box of a slider is narrow: continuous values are shown to two
// decimals, so "-0.55" fits where "-0.55479" lost its sign. The value keeps its precision.
class TwoDecimalSlider : public Fl_Value_Slider {
public:
    using Fl_Value_Slider::Fl_Value_Slider;
    int format(char* buffer) override {
        // A step of 0 marks a continuous slider; stepped ones, such as the angles, keep FLTK's own
        // format. FLTK passes a buffer of 128 bytes.
        if (step() != 0) return Fl_Value_Slider::format(buffer);
        return std::snprintf(buffer, 128, "%.2f", value());
    }
};

Fl_Value_Slider* slider(int x, int y, const char* label, double low, double high, double step, double value) {
    Fl_Value_Slider* s = new TwoDecimalSlider(x, y, 200, 25, label);
    s->type(FL_HOR_NICE_SLIDER);
    s->align(FL_ALIGN_TOP_LEFT);
    s->range(low, high);
    s->step(step);
    s->value(value);
    s->callback(redrawCallback);
    return s;
}

}  // namespace

IntersectionPanel::IntersectionPanel() {
    build();
    ui.panel = this;
    // Setting the menu's value in build runs no callback, so the mode is told of entry 0 here.
    ui.setShapeType(0);
}

// Deleting an FLTK group deletes its children too, so the widgets need no delete of their own.
IntersectionPanel::~IntersectionPanel() { delete window; }

void IntersectionPanel::build() {
    window = new Fl_Double_Window(420, 265, "Intersection UI");
    window->user_data(this);

    objectType = new Fl_Choice(5, 25, 145, 30, "Object type");
    objectType->align(FL_ALIGN_TOP_LEFT);
    objectType->down_box(FL_BORDER_BOX);
    for (const ShapeKind* kind : intersectionShapes()) objectType->add(kind->label, 0, setTypeCallback);
    objectType->value(0);
    objectType->tooltip("The shape the ray is cast at");

    // Rows are 40 pixels apart: 25 for the slider and 15 for the label above it.
    atX = slider(5, 75, "At x pos", -1.5, 1.5, 0, 0);
    atY = slider(5, 115, "At y pos", -1.5, 1.5, 0, 0);
    atZ = slider(5, 155, "At z pos", -1.5, 1.5, 0, 0);
    vecTheta = slider(5, 195, "Vec theta", 0, 360, 1, 0);
    vecPhi = slider(5, 235, "Vec phi", -90, 90, 1, 45);
    for (Fl_Value_Slider* s : {atX, atY, atZ}) s->tooltip("Where the ray starts");
    vecTheta->tooltip("The ray's direction: angle around the vertical axis, in degrees");
    vecPhi->tooltip("The ray's direction: angle above the horizontal plane, in degrees");

    Fl_Button* write = new Fl_Button(330, 25, 85, 25, "Write test");
    write->callback(writeTestCallback);
    write->tooltip("Write the hits of a fixed set of rays, drawn from Seed, to ../intersections.txt");

    viewRotation = slider(215, 75, "View rotation", 0, 360, 1, 0);
    viewHeight = slider(215, 115, "View height", -90, 90, 1, 0);
    showGrid = checkButton(215, 155, 150, "Show grid", true);
    showRay = checkButton(215, 195, 150, "Show ray", true);
    showRayShadow = checkButton(215, 235, 150, "Show ray shadow", true);
    viewRotation->tooltip("Turn the view about the vertical axis, in degrees");
    viewHeight->tooltip("Raise or lower the view, in degrees");
    showGrid->tooltip("Draw the floor grid and the axes");
    showRay->tooltip("Draw the ray and where it meets the shape");
    showRayShadow->tooltip("Draw the ray's shadow on the floor");

    seed = new Fl_Value_Input(240, 30, 85, 20, "Seed");
    seed->tooltip("Seed of the rays Write test casts");

    // Creating the window made it the current group, which collects new widgets; end() stops that.
    window->end();
    // As its own resizable, the window scales all its widgets with it.
    window->resizable(window);
}
