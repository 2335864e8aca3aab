/* Prints the X clipboard's text: the end-to-end tests read what Ctrl+C copied in the program.
   argv[1]: how many seconds to wait for the owner's answer (default 5); a program busy
   rendering answers only between rows. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
int main(int argc, char** argv) {
    const int seconds = argc > 1 ? atoi(argv[1]) : 5;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 2;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom prop = XInternAtom(d, "LAB_CLIPBOARD", False);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    /* Before a program's first copy nobody owns the clipboard, and a request then fails at once:
       a loaded program may not have handled the Ctrl+C sent just before. */
    int waited = 0;
    while (XGetSelectionOwner(d, clipboard) == None) {
        if (++waited > 20 * seconds) return 1;
        usleep(50000);
    }
    XConvertSelection(d, clipboard, XInternAtom(d, "UTF8_STRING", False), prop, w,
                      CurrentTime);
    XFlush(d);
    for (int i = 0; i < 20 * seconds; ++i) {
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
