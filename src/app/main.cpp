#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Shared_Image.H>

#include <algorithm>

#include "app/GLWindow.h"
#include "image/ImageIO.h"
#include "app/MainUI.h"

namespace {

// The file choosers' preview of the pictures they list, through the lab's own
// readers: they refuse a picture whose header claims more pixels than can be
// had, where the toolkit's decoders would exhaust memory on it.
Fl_Image* previewImage(const char* name, uchar*, int) {
    if (!hasImageFileEnding(name)) return nullptr;
    const RgbImage image = readImageFile(name);
    if (image.empty()) return nullptr;
    uchar* pixels = new uchar[image.pixels.size()];
    std::copy(image.pixels.begin(), image.pixels.end(), pixels);
    Fl_RGB_Image* preview = new Fl_RGB_Image(pixels, image.width, image.height, 3);
    preview->alloc_array = 1;  // the image frees the pixels
    return preview;
}

}  // namespace

int main() {
    Fl_Shared_Image::add_handler(previewImage);
    MainUI ui;
    theGLWindow = ui.glWindow;
    ui.mainWindow->show();
    return Fl::run();
}
