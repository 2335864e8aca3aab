/*
 * Builds the control window and ties its widgets to the ShapesUI member. The shape menu and the
 * Tessellate button go through rebuildCallback to rebuildShape, while the style menu and the
 * sliders use redrawCallback and are read afresh at each draw. The constructor's order matters:
 * rebuildShape reads the widgets through ui.panel, so both must be set before it runs.
 */
#include "shapesmode/ShapesPanel.h"

#include "shapes/ShapeCatalogue.h"
#include "ui/PanelControls.h"

namespace {
// Relies on build() having stored the panel in the window's user_data.
ShapesPanel* panelOf(Fl_Widget* widget) { return static_cast<ShapesPanel*>(widget->window()->user_data()); }

void rebuildCallback(Fl_Widget* widget, void*) { panelOf(widget)->ui.rebuildShape(); }

void rotationSlider(Fl_Value_Slider* slider, double maximum, double value) {
    slider->type(FL_HOR_NICE_SLIDER);
    slider->box(FL_BORDER_BOX);
    slider->align(FL_ALIGN_TOP);
    slider->range(0, maximum);
    slider->step(1);
    slider->value(value);
    slider->callback(redrawCallback);
}
}  // namespace

ShapesPanel::ShapesPanel() {
    build();
    ui.panel = this;
    ui.rebuildShape();
}

// FLTK deletes a window's children with it, so the other widget pointers must not be deleted
// separately.
ShapesPanel::~ShapesPanel() { delete window; }

void ShapesPanel::build() {
    window = new Fl_Double_Window(395, 145, "Shapes UI");
    window->user_data(this);

    shapeType = new Fl_Choice(5, 25, 180, 25, "Shape Type");
    shapeType->align(FL_ALIGN_TOP_LEFT);
    shapeType->down_box(FL_BORDER_BOX);
    // The position in this menu is the type number that rebuildShape hands to makeShape.
    for (const ShapeKind& kind : shapeCatalogue()) {
        shapeType->add(kind.label, 0, rebuildCallback);
    }
    shapeType->value(0);
    shapeType->tooltip("The shape to build and show");

    displayStyle = new Fl_Choice(5, 70, 180, 25, "Display Style");
    displayStyle->align(FL_ALIGN_TOP_LEFT);
    displayStyle->down_box(FL_BORDER_BOX);
    // The order fixes the values 0, 1 and 2 that ShapesUI::draw() switches on.
    for (const char* item : {"Wireframe", "Flat shading", "Smooth shading"}) {
        displayStyle->add(item, 0, redrawCallback);
    }
    displayStyle->value(0);
    displayStyle->tooltip("Wireframe, one normal per face, or normals blended across faces");

    xRotation = new Fl_Value_Slider(190, 25, 200, 25, "X Rotation");
    rotationSlider(xRotation, 360, 0);
    // Starts in the middle of its range: draw() subtracts 90 degrees, giving an elevation of 0.
    yRotation = new Fl_Value_Slider(190, 70, 200, 25, "Y Rotation");
    rotationSlider(yRotation, 180, 90);
    xRotation->tooltip("Turn the shape about the x axis, in degrees");
    yRotation->tooltip("Turn the shape about the y axis, in degrees");

    Fl_Button* tessellate = new Fl_Button(105, 115, 100, 25, "Tessellate");
    tessellate->callback(rebuildCallback);
    tessellate->tooltip("Build the shape again with the two tessellation numbers");

    firstParameter = new Fl_Value_Input(6, 115, 45, 25, "Tessellation:");
    secondParameter = new Fl_Value_Input(55, 115, 45, 25);
    for (Fl_Value_Input* input : {firstParameter, secondParameter}) {
        input->align(FL_ALIGN_TOP_LEFT);
        // The range does not clamp a typed number, so rebuildShape applies its own limit.
        input->range(0, 100);
        input->step(1);
        input->value(5);
        input->tooltip("How finely the shape is divided: slices and stacks, or subdivisions");
    }

    notice = new Fl_Box(210, 115, 180, 25);
    notice->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_WRAP);
    notice->labelsize(12);
    notice->labelcolor(FL_DARK_RED);

    window->end();
    window->resizable(window);
}
