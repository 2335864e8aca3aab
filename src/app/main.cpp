#include <FL/Fl.H>
#include <FL/Fl_Shared_Image.H>

#include "app/GLWindow.h"
#include "app/MainUI.h"

int main() {
    // The file choosers show a preview of the picture files they list.
    fl_register_images();
    MainUI ui;
    theGLWindow = ui.glWindow;
    ui.mainWindow->show();
    return Fl::run();
}
