/*
 * Builds the window that controls rendering and turns its widgets' events into calls on the
 * panel's RenderingUI. Callbacks take no panel argument; they find it through the window's user
 * data, which the constructor sets first. Type and size changes just ask for a redraw, because
 * drawing reads those widgets afresh.
 */
#include "rendering/RenderingPanel.h"

#include <string>

#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>

#include "ui/Redraw.h"
#include "ui/SceneFileChooser.h"

namespace {

// Works for widgets inside the panel's window, not for the window itself, whose own window() is
// null.
RenderingPanel* panelOf(Fl_Widget* widget) {
    return static_cast<RenderingPanel*>(widget->window()->user_data());
}

void startCallback(Fl_Widget* widget, void*) {
    RenderingPanel* panel = panelOf(widget);
    // The toggle has already flipped when this runs, so 1 means it was just pressed in. Rendering
    // happens inside startRendering, which runs the event loop, so the releasing click can arrive
    // nested in this same call.
    if (panel->start->value())
        panel->ui.startRendering();
    else
        panel->ui.stopRendering();
}

void saveCallback(Fl_Widget* widget, void*) {
    RenderingPanel* panel = panelOf(widget);
    const std::string refusal = panel->ui.saveRefusal();
    if (!refusal.empty()) {
        fl_alert("%s", refusal.c_str());
        return;
    }
    const char* name = fl_file_chooser("Image name?", "*.{png,bmp,ppm}", panel->imageFileName.c_str(), 0);
    // Null means the chooser was cancelled; the previous name stays for next time.
    if (!name) return;
    panel->imageFileName = name;  // the chooser's buffer may be reused
    std::string message;
    if (!panel->ui.saveImage(panel->imageFileName, message)) fl_alert("%s", message.c_str());
}

void renderTypeCallback(Fl_Widget*, void*) { requestRedraw(); }

// The canvas shows an image only while Width and Height match its size, so a
// new size shows or hides it at once.
void sizeCallback(Fl_Widget*, void*) { requestRedraw(); }

// An item's position is the render type that imageFor and Scene::render switch on: 0 scanline, 1
// ray trace, 2 path trace. Reordering the items means changing both. The null entry ends the menu.
Fl_Menu_Item renderTypeItems[] = {
    {"Scanline", 0, renderTypeCallback, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Ray trace", 0, renderTypeCallback, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Path trace", 0, renderTypeCallback, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
};

}  // namespace

RenderingPanel::RenderingPanel() {
    window = new Fl_Double_Window(310, 250, "Rendering UI");
    window->user_data(this);

    Fl_Button* load = new Fl_Button(5, 5, 100, 25, "Load scene");
    load->callback(loadSceneCallback<RenderingPanel>);

    // Several wrapped lines: file names are long and a failed load's message follows a line break.
    status = new Fl_Output(5, 80, 300, 100, "Status");
    status->type(FL_MULTILINE_OUTPUT);
    status->wrap(1);
    status->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);

    renderType = new Fl_Choice(140, 25, 135, 25, "Render Type");
    renderType->down_box(FL_BORDER_BOX);
    renderType->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    renderType->menu(renderTypeItems);

    width = new Fl_Value_Input(40, 185, 40, 25, "Width");
    width->range(10, 1024);
    width->step(1);
    width->value(256);
    width->callback(sizeCallback);

    height = new Fl_Value_Input(125, 185, 40, 25, "Height");
    height->range(10, 1024);
    height->step(1);
    height->value(256);
    height->callback(sizeCallback);

    progress = new Fl_Progress(5, 215, 300, 30, "Progress");
    progress->selection_color(static_cast<Fl_Color>(60));

    time = new Fl_Value_Output(215, 185, 90, 25, "Time");

    start = new Fl_Button(5, 35, 100, 25, "Start rendering");
    start->type(FL_TOGGLE_BUTTON);
    start->callback(startCallback);

    save = new Fl_Button(140, 53, 100, 24, "Save image");
    save->callback(saveCallback);

    // Widgets made since the window's constructor became its children automatically; end() stops
    // that.
    window->end();
    progress->minimum(0);
    progress->maximum(1);
    // Set last, since drawing reads the panel's widgets once this is non-null.
    ui.panel = this;
}

// Deleting the window also deletes its child widgets.
RenderingPanel::~RenderingPanel() { delete window; }
