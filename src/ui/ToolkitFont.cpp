/*
 * Wraps FLTK's GL text measuring and drawing calls as a GlFont.
 */
#include "ui/ToolkitFont.h"

#include <FL/gl.h>

GlFont toolkitFont() {
    return {[](const char* text) { return gl_width(text); },
            [](const char* text, int n) { gl_draw(text, n); }};
}
