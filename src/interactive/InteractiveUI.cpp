#include "interactive/InteractiveUI.h"

#include <FL/Fl.H>
#include <FL/gl.h>

#include "shapes/Shape.h"
#include "ui/Redraw.h"
#include "interactive/InteractivePanel.h"
#include "scenemodes/SceneFileControls.h"
#include "gldraw/SceneDraw.h"
#include "ui/Keyboard.h"
#include "gldraw/IBarDraw.h"
#include "ui/ToolkitFont.h"

namespace {

// Whether the last press was taken by this mode's IBar.
bool ibarGrabbed = false;

}  // namespace

InteractiveUI::InteractiveUI() : ibar(scene.getCamera()) { resetWidget(); }

void InteractiveUI::resetWidget() {
    widget = InteractiveWidget();
    widget.setPosition(Point3(0, 0, 0));
    widget.setSize(0.5);
}

void InteractiveUI::resize(int width, int height) { scene.setImageSize(width, height); }

Fl_Color InteractiveUI::textColor() { return scene.getBackground().r > 0.5f ? FL_BLACK : FL_WHITE; }

void InteractiveUI::loadScene(const std::string& fileName) {
    // The pick and the widget on it belong to the scene a load replaces, a reload's too.
    selection.forget();
    resetWidget();
    scene.load(fileName);
    showLoadStatus(*panel->statusOutput, scene, fileName);
    requestRedraw();
}

void InteractiveUI::draw() {
    const Color3 background = scene.getBackground();
    const Camera& camera = scene.getCamera();
    setup3DDrawing(background.r, background.g, background.b, camera.getWidth(), camera.getHeight(), false);

    const Camera& view = ibar.getDrawCamera();
    loadCameraMatrices(view);

    // The scene's own lights go off again once it has drawn.
    glPushAttrib(0xFFFFF);
    drawScene(scene);
    glPopAttrib();

    if (panel->widgetButton->value()) {
        glEnable(GL_LIGHT0);
        widget.draw();
    }
    if (panel->ibarButton->value()) drawIBar(ibar, ibarHover, panel->helpButton->value() != 0, toolkitFont());
    glPopAttrib();
}

void InteractiveUI::placeOnSelection() {
    const Matrix4& M = selection.selectedNode->transform.matrix();
    // The primitives fill -0.5..0.5: the widget sits at the origin, its size
    // from (0.3, 0.3, 0.3), so its handles reach past the surface. A mesh keeps
    // its file's coordinates, so the same rule is read off its own box: centre
    // and 0.6 of its half extent, which gives the primitives' numbers for the
    // unit box. Otherwise the widget can sit off the model or hide inside it.
    Point3 centre(0, 0, 0);
    Vector3 reach(0.3, 0.3, 0.3);
    const SceneObject* object = selection.selectedNode->object.get();
    if (object && object->shape && object->shape->meshData()) {
        const BoundingBox box = object->shape->localBounds();
        centre = Point3(0.5 * (box.min.x + box.max.x), 0.5 * (box.min.y + box.max.y),
                        0.5 * (box.min.z + box.max.z));
        reach = 0.3 * (box.max - box.min);
    }
    const Point3 p = M * centre;
    const Point3 q = M * (centre + reach);
    widget.setPosition(p);
    widget.setSize((p - q).length());
    widget.setOrientation(M * Vector3(1, 0, 0), M * Vector3(1, 1, 0));
    ibar.setFocusPoint(p);
}

void InteractiveUI::dragWidget(int x, int y) {
    const Matrix4 change = widget.drag(scene.getCamera(), x, y);
    if (panel->followButton->value()) selection.transformSelected(change);
    dragX = x;
    dragY = y;
}

int InteractiveUI::handle(int event) {
    const int x = Fl::event_x();
    const int y = Fl::event_y();
    const int state = Fl::event_state();
    const bool shift = (state & FL_SHIFT) != 0;
    // Shift or the right button. FLTK clears a button's state bit in its own
    // release event, so a right-button release is asked of the event itself.
    const bool pickGesture = (state & (FL_SHIFT | FL_BUTTON3)) != 0 ||
                             (event == FL_RELEASE && Fl::event_button() == FL_RIGHT_MOUSE);
    const bool ibarOn = panel->ibarButton->value() != 0;
    const bool widgetOn = panel->widgetButton->value() != 0;
    Camera& camera = scene.getCamera();

    switch (event) {
        case FL_PUSH:
            ibarGrabbed = !pickGesture && ibarOn && ibar.press(x, y, shift);
            if (pickGesture) return 1;  // the pick happens on release
            if (!ibarGrabbed && widgetOn) widget.press(camera, x, y);
            dragX = x;
            dragY = y;
            return 1;
        case FL_DRAG:
            if (ibarGrabbed) {
                ibar.drag(x, y, shift);
                requestRedraw();
                return 1;
            }
            if (!pickGesture && widgetOn) dragWidget(x, y);
            requestRedraw();
            return 1;
        case FL_MOVE: {
            bool ibarChanged = false;
            if (ibarOn) ibarHover = ibar.hover(x, y, ibarChanged);
            if ((!ibarGrabbed && !pickGesture && widgetOn && widget.hover(camera, x, y)) || ibarChanged)
                requestRedraw();
            return 1;
        }
        case FL_RELEASE:
            if (ibarGrabbed && ibarOn) ibar.release(x, y, shift);
            if (!ibarGrabbed && !pickGesture) {
                if (widgetOn) {
                    // A busy toolkit can hand over the last motion only with the release.
                    if (widget.getDragPart() != InteractiveWidget::kNoPart && (x != dragX || y != dragY))
                        dragWidget(x, y);
                    widget.release(camera, x, y);
                }
            } else if (pickGesture) {
                if (selection.pickObject(scene, x, camera.getHeight() - 1 - y)) placeOnSelection();
            }
            ibarGrabbed = false;
            requestRedraw();
            return 1;
        case FL_SHORTCUT:
            if (panel->interactiveButton->value()) {
                camera.handleKeys(readHeldKeys());
                requestRedraw();
            }
            return 0;
        default:
            return 0;
    }
}
