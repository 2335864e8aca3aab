#include <string>
#include <vector>

#include <FL/fl_ask.H>
#include <FL/gl.h>

#include "app/GLWindow.h"
#include "ui/Dialogs.h"
#include "image/ImageIO.h"
#include "image/BmpWriter.h"

void GLWindow::openImage(const char* path) {
    if (currentModeId != LabModeBrush) {
        fl_alert("Must be in brush mode to open image");
        return;
    }
    if (!hasImageFileEnding(path)) {
        fl_alert("Not a valid image file!");
        return;
    }
    std::string refusal;
    const RgbImage image = readImageFile(path, &refusal);
    if (image.empty()) {
        alertMessage(refusal);
        return;
    }
    brushPanel.myBrush.loadImage(image);
}

void GLWindow::screenshot(const char* path) {
    if (!shown()) {
        alertMessage(std::string("Could not write the screen shot \"") + path + "\".");
        return;
    }
    make_current();
    const int width = w();
    const int height = h();
    std::vector<unsigned char> buffer(3 * static_cast<std::size_t>(width) * height);
    // After a swap the back buffer holds nothing defined, and the front one may still be
    // covered by the file chooser that just closed: draw the frame again and read it
    // before it is shown.
    if (mode() & FL_DOUBLE) {
        draw();
        glReadBuffer(GL_BACK);
    } else {
        glReadBuffer(GL_FRONT);
    }
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, buffer.data());
    if (!writeBmpFile(path, buffer.data(), width, height))
        alertMessage(std::string("Could not write the screen shot \"") + path + "\".");
}
