#include "app/GLWindow.h"

// Reading an image into the Brush mode and saving the canvas as BMP.
void GLWindow::openImage(const char*) {}

void GLWindow::screenshot(const char*) {}
