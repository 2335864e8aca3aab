#include <FL/Fl.H>

#include "app/GLWindow.h"
#include "app/MainUI.h"

int main() {
    MainUI ui;
    theGLWindow = ui.glWindow;
    ui.mainWindow->show();
    return Fl::run();
}
