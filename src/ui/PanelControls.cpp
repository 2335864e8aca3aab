/*
 * Builds the panels' check buttons and supplies the default callback, which passes any change on
 * as a canvas redraw request.
 */
#include "ui/PanelControls.h"

#include "ui/Redraw.h"

void redrawCallback(Fl_Widget*, void*) { requestRedraw(); }

Fl_Check_Button* checkButton(int x, int y, int w, const char* label, bool checked, Fl_Callback* callback) {
    Fl_Check_Button* button = new Fl_Check_Button(x, y, w, 25, label);
    button->down_box(FL_DOWN_BOX);
    button->value(checked ? 1 : 0);
    if (callback) button->callback(callback);
    return button;
}
