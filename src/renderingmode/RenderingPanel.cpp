/*
 * Builds the rendering control window and passes its events to the RenderingUI it owns. Each
 * callback finds its panel through the window's user data, reads the widgets and calls the ui,
 * which writes status and progress back into the same widgets. Menu positions carry meaning: they
 * are turned into render types, views and anti-aliasing sizes by index, so labels and code must
 * keep the same order. lockLoading brackets a render and has to be released when it ends.
 */
#include "renderingmode/RenderingPanel.h"

#include <string>

#include "rendering/ViewTransform.h"
#include "ui/Dialogs.h"
#include "ui/Redraw.h"

namespace {

const char* const loadTip = "Choose a scene file (.sc) and load it";

// Works for widgets whose enclosing window is the panel's own, as the constructor stores the panel
// there.
RenderingPanel* panelOf(Fl_Widget* widget) {
    return static_cast<RenderingPanel*>(widget->window()->user_data());
}

void startCallback(Fl_Widget* widget, void*) {
    RenderingPanel* panel = panelOf(widget);
    // A toggle button has already changed its value when the callback runs, so 1 means it was just
    // pressed in. startRendering sets it back to 0 when it refuses.
    if (panel->start->value())
        panel->ui.startRendering();
    else
        panel->ui.stopRendering();
}

void saveCallback(Fl_Widget* widget, void*) {
    RenderingPanel* panel = panelOf(widget);
    // Asked before the file chooser opens, so nobody picks a name for a picture that can't be
    // saved.
    const std::string refusal = panel->ui.saveRefusal();
    if (!refusal.empty()) {
        alertMessage(refusal);
        return;
    }
    const std::string name = chooseFile("Image name?", "*.{png,bmp,ppm}", panel->imageFileName);
    if (name.empty()) return;
    // Remembered even if the save then fails, so the next chooser starts from the same name.
    panel->imageFileName = name;
    std::string message;
    if (!panel->ui.saveImage(panel->imageFileName, message)) alertMessage(message);
}

void renderTypeCallback(Fl_Widget* widget, void*) {
    panelOf(widget)->showTypeControls();
    requestRedraw();
}

// The canvas shows an image only while Width and Height match its size, so a
// new size shows or hides it at once.
void sizeCallback(Fl_Widget*, void*) { requestRedraw(); }

// Exposure and View change the physical picture shown, from its linear colours.
void exposureCallback(Fl_Widget* widget, void*) {
    RenderingPanel* panel = panelOf(widget);
    const double stops = panel->exposure->value();
    // Written as a negated range test so that NaN is refused too. A refused value leaves the
    // picture at the exposure it had.
    if (!(stops >= -kMaxExposureStops && stops <= kMaxExposureStops)) return;
    Exposure chosen;
    chosen.stops = stops;
    // Index 1 is Filmic in viewItems; reordering that menu would swap the views here.
    chosen.view = panel->view->value() == 1 ? ViewTransform::filmic : ViewTransform::standard;
    panel->ui.exposureChanged(chosen);
    requestRedraw();
}

// FLTK reads a menu array up to the entry with a null label, so that last entry must stay.
Fl_Menu_Item viewItems[] = {
    {"Standard", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Filmic", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
};

// The position plus 1 is the N of N x N: "3 × 3" is index 2, and startRendering asks for 3.
// Entries must stay in this order without gaps.
Fl_Menu_Item antiAliasingItems[] = {
    {"1", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"2 \xC3\x97 2", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"3 \xC3\x97 3", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"4 \xC3\x97 4", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
};

}  // namespace

RenderingPanel::RenderingPanel() {
    window = new Fl_Double_Window(420, 385, "Rendering UI");
    // Set before any control can be used, since panelOf casts this pointer back to the panel.
    window->user_data(this);

    // A new FLTK window is the current group until end() is called, so this button and the widgets
    // created below become its children.
    load = files.addLoadButton(5, 5, loadTip);

    // Several wrapped lines: file names are long, a failed load's message follows a line break,
    // and a warning and the command that renders the picture again must show without scrolling.
    status = new StatusOutput(5, 105, 410, 150, "Status");
    status->tooltip("What the last load or render did; click it, then Ctrl+A and Ctrl+C to copy the text");

    renderType = new Fl_Choice(140, 25, 175, 25, "Render Type");  // wide enough for every type
    renderType->down_box(FL_BORDER_BOX);
    renderType->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    // The index of each label is later cast to RenderType, so renderTypeLabels must follow the
    // order of that enum.
    for (const char* label : renderTypeLabels) renderType->add(label, 0, renderTypeCallback);
    renderType->value(0);
    renderType->tooltip(
        "Scanline: OpenGL with the scene's lights; Ray trace: shadows, mirrors and glass; "
        "Path trace: light from emitting objects only; "
        "Physical path trace: physically based light from emitters, lamps and the background");

    width = new Fl_Value_Input(50, 260, 45, 25, "Width");
    width->range(10, 1024);
    width->step(1);
    width->value(256);
    width->callback(sizeCallback);
    width->tooltip("Image width in pixels; the canvas shows an image while Width and Height match its size");

    height = new Fl_Value_Input(143, 260, 45, 25, "Height");
    height->range(10, 1024);
    height->step(1);
    height->value(256);
    height->callback(sizeCallback);
    height->tooltip("Image height in pixels");

    // A plain text field: nothing is checked while typing, and parseSamples judges the text when a
    // path-traced render starts.
    samples = new Fl_Input(65, 290, 50, 25, "Samples");
    samples->value("128");
    samples->tooltip(
        "Path trace: samples per pixel, taken at the first surface each pixel sees. The picture refines in "
        "passes of 1, 2, 4, 8, 16, 32, then 16 more samples");

    antiAliasing = new Fl_Choice(225, 290, 80, 25, "Anti-aliasing");
    antiAliasing->down_box(FL_BORDER_BOX);
    antiAliasing->menu(antiAliasingItems);
    antiAliasing->tooltip("Ray trace: rays per pixel, N x N jittered in a grid and averaged");

    renderOnReload = new Fl_Check_Button(5, 320, 150, 25, "Render on reload");
    renderOnReload->down_box(FL_DOWN_BOX);
    renderOnReload->tooltip(
        "Render again after every reload: with Auto reload, each save of the scene file is rendered. "
        "A file saved with an error keeps the last good scene loaded and its picture shown");

    exposure = new Fl_Value_Input(235, 320, 45, 25, "Exposure");
    exposure->range(-kMaxExposureStops, kMaxExposureStops);
    exposure->step(0.5);
    exposure->value(0);
    exposure->callback(exposureCallback);
    // Runs the callback on each change while dragging or typing, so the picture follows at once.
    exposure->when(FL_WHEN_CHANGED);
    exposure->tooltip(
        "Physical path trace: exposure in stops; each stop doubles the light. The picture shown changes at "
        "once, without rendering again (lab-render --exposure)");

    view = new Fl_Choice(320, 320, 95, 25, "View");
    view->down_box(FL_BORDER_BOX);
    view->menu(viewItems);
    // Shares the callback with Exposure, which reads both controls and sends them together.
    view->callback(exposureCallback);
    view->tooltip(
        "Physical path trace: Standard clips bright light at white; Filmic rolls highlights off "
        "(lab-render --view)");

    progress = new Fl_Progress(5, 350, 410, 30, "Progress");
    progress->selection_color(static_cast<Fl_Color>(60));
    progress->tooltip("How much of the image is done: of the samples, for a path trace");

    time = new Fl_Value_Output(227, 260, 78, 25, "Time");
    time->tooltip("Seconds since the render started");

    start = new Fl_Button(5, 35, 125, 25, "Start rendering");
    start->type(FL_TOGGLE_BUTTON);
    start->callback(startCallback);
    start->tooltip("Render the loaded scene with the chosen type and size; press again to stop");

    files.addReloadControls(5, 62);

    save = new Fl_Button(205, 62, 100, 25, "Save image");
    save->callback(saveCallback);
    save->tooltip("Save the image of the chosen Render Type at its full size: .png, .bmp or .ppm");

    // Closes the group, so widgets created later elsewhere don't land in this window.
    window->end();
    // Needs renderType, exposure and view to exist; it hides the last two unless the physical type
    // is chosen.
    showTypeControls();
    progress->minimum(0);
    progress->maximum(1);
    // Last, when all widgets exist: the ui treats a null panel in draw as a canvas without
    // controls.
    ui.panel = this;
}

// Deleting an FLTK window deletes its child widgets too, so the pointers to them need no delete of
// their own.
RenderingPanel::~RenderingPanel() { delete window; }

void RenderingPanel::showTypeControls() {
    // Relies on the menu index being the RenderType value.
    const bool physical = renderType->value() == static_cast<int>(RenderType::physical);
    for (Fl_Widget* control : {static_cast<Fl_Widget*>(exposure), static_cast<Fl_Widget*>(view)}) {
        if (physical)
            control->show();
        else
            control->hide();
    }
}

void RenderingPanel::lockLoading(bool locked) {
    // Loading would replace the scene the workers read: Load scene and Reload wait for the end.
    static const char* const busyTip = "Stop the render first: a scene can't be loaded while rendering";
    if (locked) {
        // The tooltip's address doubles as the locked flag. FLTK keeps the pointer it is given, so
        // comparing addresses works. A second lock must return here, or it would save the disabled
        // state and busyTip as the ones to restore.
        if (load->tooltip() == busyTip) return;
        reloadWasActive = files.reloadButton->active() != 0;
        reloadTip = files.reloadButton->tooltip();
        load->deactivate();
        files.reloadButton->deactivate();
        load->tooltip(busyTip);
        files.reloadButton->tooltip(busyTip);
        return;
    }
    // Not locked, so there is nothing to restore; without this an unmatched unlock would put back
    // a stale or null tooltip.
    if (load->tooltip() != busyTip) return;
    load->activate();
    load->tooltip(loadTip);
    files.reloadButton->tooltip(reloadTip);
    // Reload may have been off before the render, and then it stays off.
    if (reloadWasActive) files.reloadButton->activate();
}
