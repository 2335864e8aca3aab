/*
 * Builds the brush control window from FLTK widgets and connects them to the MyBrush it holds.
 * Brush type and radius rebuild the mask when they change, the colour sliders repaint the preview,
 * and the buttons step through the history. Flow, tool and filter have no callback, because
 * MyBrush reads their values when it needs them. Callbacks find the panel through the window's
 * user data, so that pointer has to be set before events arrive.
 */
#include "brush/BrushPanel.h"

namespace {

// window() gives the window holding the widget, whose user data the constructor sets to the panel.
// A control moved into a different window or a subwindow would find another pointer here.
BrushPanel* panelOf(Fl_Widget* widget) { return static_cast<BrushPanel*>(widget->window()->user_data()); }

void buildMaskCallback(Fl_Widget* widget, void*) { panelOf(widget)->myBrush.buildMask(); }

void updatePreviewCallback(Fl_Widget* widget, void*) { panelOf(widget)->updatePreview(); }

void undoCallback(Fl_Widget* widget, void*) { panelOf(widget)->myBrush.undo(); }

void redoCallback(Fl_Widget* widget, void*) { panelOf(widget)->myBrush.redo(); }

// The ring profile follows the four soft ones as a fifth brush type.
Fl_Menu_Item brushTypeItems[] = {
    {"Constant", 0, buildMaskCallback, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Linear", 0, buildMaskCallback, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Quadratic", 0, buildMaskCallback, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Gaussian", 0, buildMaskCallback, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Ring", 0, buildMaskCallback, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
};

// Picking an item without a callback just changes the choice's value, an index from 0 in this
// order. MyBrush compares that index with its tool constants, so reordering the entries changes
// which tool runs.
Fl_Menu_Item toolItems[] = {
    {"Brush", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Line", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Circle", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Polygon", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Filter", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
};

// The index is handed to filterRegion as its filterType, so the order has to match FilterKind.
Fl_Menu_Item filterItems[] = {
    {"Blur", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Sharpen", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {"Edge", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
};

// FLTK keeps the pointer to the item array rather than a copy, so the array has to outlive the
// choice. The new widget joins the group that is open at the time, here the window between its
// creation and end().
Fl_Choice* makeChoice(int x, int y, const char* label, Fl_Menu_Item* items) {
    Fl_Choice* choice = new Fl_Choice(x, y, 180, 30, label);
    choice->down_box(FL_BORDER_BOX);
    choice->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    choice->menu(items);
    choice->value(0);
    return choice;
}

// A vertical FLTK slider has its minimum at the top, so 0 is the upper end.
Fl_Value_Slider* makeColourSlider(int x, const char* label) {
    Fl_Value_Slider* slider = new Fl_Value_Slider(x, 25, 35, 140, label);
    slider->type(FL_VERT_NICE_SLIDER);
    slider->box(FL_BORDER_BOX);
    slider->range(0, 1);
    slider->step(0.01);
    slider->value(0.5);
    slider->align(FL_ALIGN_TOP);
    slider->callback(updatePreviewCallback);
    return slider;
}

}  // namespace

BrushPanel::BrushPanel() {
    window = new Fl_Double_Window(480, 220, "Brush UI");
    window->user_data(this);

    brushTypeChoice = makeChoice(5, 25, "Brush Type", brushTypeItems);
    brushTypeChoice->tooltip("How the paint fades from the brush's centre to its edge");

    radiusSlider = new Fl_Value_Slider(5, 78, 180, 30, "Radius");
    radiusSlider->type(FL_HOR_NICE_SLIDER);
    radiusSlider->range(1, 64);
    radiusSlider->step(1);
    radiusSlider->value(4);
    radiusSlider->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    // A dab uses the mask together with the current radius, so the two have to change together.
    // Going from 4 to 8 needs 256 weights where the old mask holds 64, and brushDab would then
    // paint nothing.
    radiusSlider->callback(buildMaskCallback);
    radiusSlider->tooltip("Brush radius in pixels; also the width of lines and circles");

    flowSlider = new Fl_Value_Slider(5, 132, 180, 30, "Pixel flow");
    flowSlider->type(FL_HOR_NICE_SLIDER);
    flowSlider->range(0, 1);
    flowSlider->step(0.01);
    flowSlider->value(0.5);
    flowSlider->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    flowSlider->tooltip("How much paint each dab of the brush lays down, 0 to 1");

    toolChoice = makeChoice(5, 185, "Tool", toolItems);
    filterChoice = makeChoice(205, 185, "Filter", filterItems);
    toolChoice->tooltip(
        "Brush: hold the button to paint. Line and Circle: drag from start to end (centre to edge). "
        "Polygon: click the corners, Shift-click or right-click the last to fill. "
        "Filter: drag a rectangle to filter");
    filterChoice->tooltip("The filter the Filter tool applies to the rectangle it is dragged over");

    // The keys work on the canvas too; the steps kept are those UndoHistory's budget holds.
    undoButton = new Fl_Button(390, 185, 42, 30, "Undo");
    undoButton->shortcut(FL_CTRL + 'z');
    undoButton->callback(undoCallback);
    // At 3 bytes a pixel an 800 x 600 copy takes 1,440,000 bytes, and 64 MB (67,108,864 bytes)
    // holds 46 of them. The text is fixed, so it has to be edited if the budget changes.
    undoButton->tooltip(
        "Undo the last painting action (Ctrl+Z): a stroke, line, circle, polygon, filter or Read image. "
        "46 steps are kept on the 800 x 600 canvas, at least 20 for pictures up to 1.1 million pixels "
        "(64 MB of copies)");
    redoButton = new Fl_Button(434, 185, 42, 30, "Redo");
    redoButton->shortcut(FL_CTRL + 'y');
    redoButton->callback(redoCallback);
    redoButton->tooltip("Redo what Undo took back (Ctrl+Y); a new painting action forgets it");
    for (Fl_Button* button : {undoButton, redoButton}) button->labelsize(12);

    redSlider = makeColourSlider(205, "R");
    greenSlider = makeColourSlider(256, "G");
    blueSlider = makeColourSlider(308, "B");
    for (Fl_Value_Slider* slider : {redSlider, greenSlider, blueSlider})
        slider->tooltip("Red, green and blue of the paint, 0 to 1");

    previewBox = new Fl_Box(360, 45, 115, 120, "Preview");
    previewBox->box(FL_DOWN_BOX);
    previewBox->align(FL_ALIGN_TOP);
    previewBox->tooltip("The paint colour");

    window->resizable(window);
    // Closes the group, so that widgets created later do not become children of this window.
    window->end();

    // MyBrush reads its settings through this pointer, so it has to be set, and the type and
    // radius controls created, before the first mask is built.
    myBrush.panel = this;
    myBrush.buildMask();
    updatePreview();
}

// Deleting an FLTK window deletes its child widgets too, so the other pointers need no delete.
// myBrush is destroyed after this body, and its destructor does not touch the widgets.
BrushPanel::~BrushPanel() { delete window; }

void BrushPanel::updatePreview() {
    // The product is truncated: 0.5 * 255 = 127.5 gives 127.
    const int r = static_cast<int>(redSlider->value() * 255) & 0xFF;
    const int g = static_cast<int>(greenSlider->value() * 255) & 0xFF;
    const int b = static_cast<int>(blueSlider->value() * 255) & 0xFF;
    previewBox->color((r | g | b) == 0 ? FL_BLACK : fl_rgb_color(r, g, b));
    previewBox->redraw();
}
