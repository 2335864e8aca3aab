/* Prints the X clipboard's text: the end-to-end tests read what Ctrl+C copied in the program. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <unistd.h>
int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (!d) return 2;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom prop = XInternAtom(d, "LAB_CLIPBOARD", False);
    XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "UTF8_STRING", False), prop, w,
                      CurrentTime);
    XFlush(d);
    for (int i = 0; i < 100; ++i) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != SelectionNotify) continue;
            if (e.xselection.property == None) return 1;
            Atom type;
            int format;
            unsigned long n, after;
            unsigned char* data = NULL;
            XGetWindowProperty(d, w, prop, 0, 1 << 20, False, AnyPropertyType, &type, &format, &n, &after, &data);
            if (data) fwrite(data, 1, n, stdout);
            return 0;
        }
        usleep(50000);
    }
    return 3;
}
