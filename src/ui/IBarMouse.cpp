/*
 * Passes canvas mouse events to the IBar; the caller keeps grabbed and hover between calls, since
 * a drag depends on what the earlier press returned.
 */
#include "ui/IBarMouse.h"

#include <FL/Fl.H>

#include "ui/Redraw.h"

int handleIBarMouse(IBar& ibar, int event, bool& grabbed, bool& hover) {
    const int x = Fl::event_x();
    const int y = Fl::event_y();
    const bool shift = (Fl::event_state() & FL_SHIFT) != 0;
    switch (event) {
        case FL_PUSH:
            grabbed = ibar.press(x, y, shift);
            return 1;
        case FL_DRAG:
            if (grabbed) {
                ibar.drag(x, y, shift);
                requestRedraw();
            }
            return 1;
        case FL_RELEASE:
            ibar.release(x, y, shift);
            requestRedraw();
            return 1;
        case FL_MOVE: {
            bool changed = false;
            hover = ibar.hover(x, y, changed);
            // Moving within the same highlight reports no change and so costs no redraw.
            if (changed) requestRedraw();
            return 1;
        }
        default:
            return 0;
    }
}
