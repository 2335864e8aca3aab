/*
 * Runs the interactive painting: events arrive in handle(), which changes an RGB pixel buffer, and
 * draw() shows that buffer with a preview of the current tool on top. Settings are read from the
 * panel's widgets at the moment of use. isDown, mouseDown, mouseCurrent and polygon carry a
 * gesture from one event to the next and feed both painting and preview. The history is given the
 * picture before a painting action changes it, so one step covers a whole action. The panel
 * pointer has to be set, and a mask built, before the first dab.
 */
#include "brush/MyBrush.h"

#include <cmath>

#include <FL/Fl.H>
#include <FL/gl.h>

#include "math/Constants.h"
#include "image/ImageIO.h"
#include "ui/Redraw.h"
#include "brush/BrushMask.h"
#include "brush/BrushPanel.h"
#include "brush/Circle.h"
#include "brush/Filters.h"
#include "brush/Lines.h"
#include "brush/PolygonFill.h"

// The timer holds a bare pointer to this object, so a tick left pending would run on a destroyed
// one.
MyBrush::~MyBrush() { Fl::remove_timeout(airbrushTimeout, this); }

int MyBrush::brushType() const { return panel->brushTypeChoice->value(); }
int MyBrush::toolType() const { return panel->toolChoice->value(); }
int MyBrush::filterType() const { return panel->filterChoice->value(); }
int MyBrush::radius() const { return static_cast<int>(panel->radiusSlider->value()); }
float MyBrush::flow() const { return static_cast<float>(panel->flowSlider->value()); }
Colour MyBrush::colour() const {
    return Colour{static_cast<float>(panel->redSlider->value()),
                  static_cast<float>(panel->greenSlider->value()),
                  static_cast<float>(panel->blueSlider->value())};
}

void MyBrush::resize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    // The picture is created, in black, only while there is none. Later calls change just the
    // screen size, so resizing the window keeps what was painted.
    if (imageWidth == 0) {
        imageWidth = width;
        imageHeight = height;
        pixels.assign(3 * static_cast<std::size_t>(width) * height, 0);
    }
}

void MyBrush::loadImage(const RgbImage& source) {
    if (source.empty()) return;
    // Recorded while the buffer and its dimensions still describe the old picture.
    history.record(pixels, imageWidth, imageHeight);
    imageWidth = source.width;
    imageHeight = source.height;
    resize(screenWidth, screenHeight);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(imageWidth);
    pixels.resize(rowBytes * imageHeight);
    // The file's top row goes to the image's top, which is its last row here.
    for (int i = 0; i < imageHeight; ++i) {
        const unsigned char* src = source.pixels.data() + i * rowBytes;
        std::copy(src, src + rowBytes, pixels.data() + (imageHeight - 1 - i) * rowBytes);
    }
}

// Not in the middle of a drag or a held brush; a polygon's corners may wait.
bool MyBrush::undo() {
    // The isDown test comes first, so a refused call does not reach the history. Waiting polygon
    // corners are not in the pixels yet, which is why they need not block it.
    if ((isDown && toolType() != BrushToolPolygon) || !history.undo(pixels, imageWidth, imageHeight))
        return false;
    requestRedraw();
    return true;
}

bool MyBrush::redo() {
    if ((isDown && toolType() != BrushToolPolygon) || !history.redo(pixels, imageWidth, imageHeight))
        return false;
    requestRedraw();
    return true;
}

// The leading :: selects the free function, which the member of the same name would otherwise
// hide. The result fits only the type and radius read here, so a change of either calls for a new
// mask.
void MyBrush::buildMask() { mask = ::buildMask(brushType(), radius()); }

void MyBrush::brushDab() { ::brushDab(image(), mouseCurrent, radius(), mask, flow(), colour()); }

// polygon receives the quad, so a wide line replaces the corners stored there. A new polygon
// starts by clearing the list.
void MyBrush::drawLine() { ::drawLine(image(), mouseDown, mouseCurrent, radius(), colour(), polygon); }

void MyBrush::drawCircle() { ::drawCircle(image(), mouseDown, mouseCurrent, radius(), colour()); }

void MyBrush::fillPolygon() { ::fillPolygon(image(), polygon, colour()); }

void MyBrush::filterRegion() { ::filterRegion(image(), mouseDown, mouseCurrent, radius(), filterType()); }

// Each tick lays one dab at the latest mouse position and schedules the next, about 20 a second.
// Holding still builds up paint: with weight 1 and flow 0.5, two dabs cover 75 percent. Clearing
// isDown ends the chain at its next tick.
void MyBrush::airbrushTimeout(void* mode) {
    MyBrush* brush = static_cast<MyBrush*>(mode);
    if (!brush->isDown) return;
    brush->brushDab();
    Fl::repeat_timeout(0.05, airbrushTimeout, mode);
    requestRedraw();
}

int MyBrush::handle(int event) {
    // FLTK counts y down from the top while the picture's row 0 is at the bottom: in a view 600
    // high, event y 0 becomes 599 and 599 becomes 0.
    const Point2 p(Fl::event_x(), screenHeight - 1 - Fl::event_y());
    const int tool = toolType();
    switch (event) {
        case FL_PUSH:
            mouseCurrent = p;
            mouseDown = p;
            if (tool == BrushToolPolygon) {
                // For a polygon, isDown means that corners are being collected, and it stays true
                // between clicks.
                if (!isDown) {
                    isDown = true;
                    polygon.clear();
                }
                polygon.push_back(p);
            } else {
                isDown = true;
                if (tool == BrushToolBrush) {
                    // Once per stroke, before its first dab, so the timer's dabs belong to the
                    // same undo step.
                    history.record(pixels, imageWidth, imageHeight);
                    // The first dab lands here rather than on a timer tick: a quick click
                    // queues press and release together, and the tick would find the
                    // button already up and paint nothing.
                    brushDab();
                    requestRedraw();
                    // A chain left from a quick earlier click would double the dab rate.
                    Fl::remove_timeout(airbrushTimeout, this);
                    Fl::add_timeout(0.05, airbrushTimeout, this);
                }
            }
            return 1;
        case FL_RELEASE:
            mouseCurrent = p;
            if (tool != BrushToolPolygon) {
                isDown = false;
                // The brush made its record at the press. The other tools have painted nothing
                // until now, so theirs is taken just before they draw.
                if (tool != BrushToolBrush) history.record(pixels, imageWidth, imageHeight);
                if (tool == BrushToolLine) drawLine();
                if (tool == BrushToolCircle) drawCircle();
                if (tool == BrushToolFilter) filterRegion();
            } else if ((Fl::event_state() & (FL_SHIFT | FL_BUTTON3)) ||
                       Fl::event_button() == FL_RIGHT_MOUSE) {
                // The state of the button being released is already clear here, so the
                // third button's own release is known by the button that caused it.
                isDown = false;
                // The press of this same click has already added its corner, so the filled shape
                // includes it.
                history.record(pixels, imageWidth, imageHeight);
                fillPolygon();
            }
            requestRedraw();
            return 1;
        case FL_DRAG:
            mouseCurrent = p;
            requestRedraw();
            return 1;
        case FL_MOVE:
            mouseCurrent = p;
            if (tool == BrushToolBrush || (tool == BrushToolPolygon && isDown)) requestRedraw();
            return 1;
        case FL_KEYBOARD:
        case FL_SHORTCUT:
            // Returning 0 lets FLTK offer the key elsewhere. Ctrl+Z and Ctrl+Y count as used even
            // when there is no step to take.
            if (!Fl::event_state(FL_CTRL)) return 0;
            if (Fl::event_key() == 'z') undo();
            if (Fl::event_key() == 'y') redo();
            return Fl::event_key() == 'z' || Fl::event_key() == 'y' ? 1 : 0;
        default:
            return 0;
    }
}

void MyBrush::draw() {
    setup2DDrawing(0.0f, 0.0f, 0.0f, screenWidth, screenHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows hold 3 bytes a pixel without padding. Under the default alignment of 4, OpenGL would
    // expect 2404 bytes for a row 801 pixels wide that has 2403, and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // Half a pixel outside the image: on whole-pixel coordinates the frame would land on the
    // image's own top row and right column and vanish under it.
    glColor3f(1, 1, 1);
    glBegin(GL_LINE_LOOP);
    glVertex2d(-0.5, -0.5);
    glVertex2d(imageWidth + 0.5, -0.5);
    glVertex2d(imageWidth + 0.5, imageHeight + 0.5);
    glVertex2d(-0.5, imageHeight + 0.5);
    glEnd();

    glRasterPos2i(0, 0);
    glDrawPixels(imageWidth, imageHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

    // Drawn after the pixels so that it lies on top; it goes to the screen and not into the
    // buffer.
    drawOverlay();
    glPopAttrib();
}

void MyBrush::drawOverlay() {
    const int tool = toolType();
    const Colour c = colour();
    const float rgb[3] = {c.red, c.green, c.blue};
    const int r = radius();

    if (!isDown) {
        if (tool != BrushToolBrush) return;
        glColor3fv(rgb);
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 64; ++i) {
            const double angle = i * kTwoPi / 64;
            glVertex2d(mouseCurrent.x + r * std::cos(angle), mouseCurrent.y + r * std::sin(angle));
        }
        glEnd();
        return;
    }

    switch (tool) {
        case BrushToolLine: {
            const Vector2 d = mouseCurrent - mouseDown;
            const double length = d.length();
            if (length == 0) return;  // no direction to draw across
            // Half the width across the line: from (0, 0) to (30, 40) with r = 10 the offset is
            // (4, -3), which is 5 long. Unlike lineQuad this does not truncate to whole pixels, so
            // preview and painted line can differ slightly.
            const double ox = r * d.y / (2 * length), oy = -r * d.x / (2 * length);
            glColor3fv(rgb);
            glBegin(GL_QUADS);
            glVertex2d(mouseDown.x - ox, mouseDown.y - oy);
            glVertex2d(mouseDown.x + ox, mouseDown.y + oy);
            glVertex2d(mouseCurrent.x + ox, mouseCurrent.y + oy);
            glVertex2d(mouseCurrent.x - ox, mouseCurrent.y - oy);
            glEnd();
            return;
        }
        case BrushToolCircle: {
            const double radiusToMouse =
                std::sqrt(static_cast<double>((mouseCurrent - mouseDown).lengthSquared()));
            const double inner = std::max(radiusToMouse - 0.5 * r, 0.0);
            // The lower bound matters at radius 1 before the mouse has moved: outer would be 0.5
            // and becomes 1.
            const double outer = std::max(inner + 1, radiusToMouse + 0.5 * r);
            glColor3fv(rgb);
            glBegin(GL_TRIANGLE_STRIP);
            // Step 512 is included so that the strip returns to its starting angle and closes.
            for (int i = 0; i <= 512; ++i) {
                const double angle = i * kTwoPi / 512;
                const double cs = std::cos(angle), sn = std::sin(angle);
                glVertex2d(mouseDown.x + inner * cs, mouseDown.y + inner * sn);
                glVertex2d(mouseDown.x + outer * cs, mouseDown.y + outer * sn);
            }
            glEnd();
            return;
        }
        case BrushToolPolygon:
            glColor3fv(rgb);
            // The mouse position serves as a provisional last corner. The second pass marks the
            // corners as points.
            for (GLenum primitive : {GLenum(GL_LINE_LOOP), GLenum(GL_POINTS)}) {
                glBegin(primitive);
                for (const Point2& v : polygon) glVertex2i(v.x, v.y);
                glVertex2i(mouseCurrent.x, mouseCurrent.y);
                glEnd();
            }
            return;
        case BrushToolFilter:
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(1, 0xF0F0);
            glColor3f(1, 1, 1);
            glBegin(GL_LINE_LOOP);
            glVertex2i(mouseDown.x, mouseDown.y);
            glVertex2i(mouseCurrent.x, mouseDown.y);
            glVertex2i(mouseCurrent.x, mouseCurrent.y);
            glVertex2i(mouseDown.x, mouseCurrent.y);
            glEnd();
            // Switched off again so that lines drawn later are not dashed.
            glDisable(GL_LINE_STIPPLE);
            return;
        default:
            return;
    }
}
