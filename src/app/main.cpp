#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Shared_Image.H>

#include <algorithm>
#include <cstdio>
#include <cstring>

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

const char* const usage =
    "Usage: graphics-lab [--help | --version]\n"
    "\n"
    "A computer-graphics laboratory for students: one window whose Lab menu\n"
    "switches its canvas between seven exercises (Brush, Shapes, Camera,\n"
    "Intersection, Sceneview, Interactive, Rendering), each with its own control\n"
    "window. Started without arguments it opens the window; it reads no\n"
    "settings of its own.\n"
    "\n"
    "  -h, --help  show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Files:\n"
    "The program offers the sample files ../data/tux.jpg and\n"
    "../data/scenes/quillon.sc, and reads the cow mesh ../data/cow.raw, relative\n"
    "to the working folder, as when started from its build folder. Where they\n"
    "do not exist, an installed program takes them from the data folder\n"
    "installed with it, ../share/graphics-lab/data from its own folder (so a\n"
    "moved or extracted tree works too). It writes the screenshot\n"
    "../data/screenshot.bmp (the first name offered), the rendering\n"
    "../data/render.png and the intersection test ../intersections.txt; an\n"
    "installed program started where no ../data folder exists writes\n"
    "screenshot.bmp, render.png and intersections.txt in the working folder\n"
    "instead.\n"
    "\n"
    "lab-render(1) renders scene files without a window.\n";

}  // namespace

// The window takes no arguments; only these two, which print and end before
// any window exists, so they work without a display.
int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("graphics-lab %s\n", LAB_VERSION);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "graphics-lab: unknown argument '%s': it takes none (see graphics-lab --help)\n",
                     argv[1]);
        return 2;
    }
    Fl_Shared_Image::add_handler(previewImage);
    MainUI ui;
    theGLWindow = ui.glWindow;
    ui.mainWindow->show();
    return Fl::run();
}
