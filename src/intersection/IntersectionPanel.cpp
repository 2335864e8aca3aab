#include "intersection/IntersectionPanel.h"

#include <FL/Fl_Button.H>

#include "ui/Redraw.h"

namespace {
IntersectionPanel* panelOf(Fl_Widget* widget) {
    return static_cast<IntersectionPanel*>(widget->window()->user_data());
}

void setTypeCallback(Fl_Widget* widget, void*) {
    IntersectionPanel* panel = panelOf(widget);
    panel->ui.setShapeType(panel->objectType->value());
    requestRedraw();
}
void redrawCallback(Fl_Widget*, void*) { requestRedraw(); }
void writeTestCallback(Fl_Widget* widget, void*) { panelOf(widget)->ui.writeTest(); }

Fl_Value_Slider* slider(int x, int y, const char* label, double low, double high, double step, double value) {
    Fl_Value_Slider* s = new Fl_Value_Slider(x, y, 200, 25, label);
    s->type(FL_HOR_NICE_SLIDER);
    s->align(FL_ALIGN_TOP_LEFT);
    s->range(low, high);
    s->step(step);
    s->value(value);
    s->callback(redrawCallback);
    return s;
}

Fl_Check_Button* checkButton(int y, const char* label) {
    Fl_Check_Button* b = new Fl_Check_Button(215, y, 25, 25, label);
    b->down_box(FL_DOWN_BOX);
    b->value(1);
    b->callback(redrawCallback);
    return b;
}
}  // namespace

IntersectionPanel::IntersectionPanel() {
    build();
    ui.panel = this;
    ui.setShapeType(0);
}

IntersectionPanel::~IntersectionPanel() { delete window; }

void IntersectionPanel::build() {
    window = new Fl_Double_Window(420, 265, "Intersection UI");
    window->user_data(this);

    objectType = new Fl_Choice(5, 25, 145, 30, "Object type");
    objectType->align(FL_ALIGN_TOP_LEFT);
    objectType->down_box(FL_BORDER_BOX);
    for (const char* item : {"Sphere", "Cone", "Cylinder", "Cube"}) objectType->add(item, 0, setTypeCallback);
    objectType->value(0);

    atX = slider(5, 75, "At x pos", -1.5, 1.5, 0, 0);
    atY = slider(5, 115, "At y pos", -1.5, 1.5, 0, 0);
    atZ = slider(5, 155, "At z pos", -1.5, 1.5, 0, 0);
    vecTheta = slider(5, 195, "Vec theta", 0, 360, 1, 0);
    vecPhi = slider(5, 235, "Vec phi", -90, 90, 1, 45);

    Fl_Button* write = new Fl_Button(330, 25, 85, 25, "Write test");
    write->callback(writeTestCallback);

    viewRotation = slider(215, 75, "View rotation", 0, 360, 1, 0);
    viewHeight = slider(215, 115, "View height", -90, 90, 1, 0);
    showGrid = checkButton(155, "Show grid");
    showRay = checkButton(195, "Show ray");
    showRayShadow = checkButton(235, "Show ray shadow");

    seed = new Fl_Value_Input(240, 30, 85, 20, "Seed");

    window->end();
    window->resizable(window);
}
