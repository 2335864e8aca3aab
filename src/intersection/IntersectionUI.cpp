/*
 * Draws a shape, a translucent floor and a slider-aimed ray, and marks where the ray meets the
 * shape. Each draw reads the panel's widgets afresh; what persists between frames is the viewport
 * size and the chosen shape. currentRay supplies both the drawn segment and the intersection test,
 * which keeps the two in agreement. panel must point to a live panel before draw, currentRay or
 * writeTest runs.
 */
#include "intersection/IntersectionUI.h"

#include <cmath>
#include <string>

#include <FL/fl_ask.H>
#include <FL/gl.h>
#include <GL/glu.h>

#include "math/Constants.h"
#include "paths/DataPaths.h"
#include "ui/Dialogs.h"
#include "ui/GroundGrid.h"
#include "intersection/IntersectionPanel.h"
#include "shapes/IntersectionReport.h"
#include "shapes/ShapeCatalogue.h"
#include "shapes/ShapeRequest.h"
#include "gldraw/ShapeDraw.h"

namespace {
const char* const reportPath = "../intersections.txt";

void vertex(const Point3& p) { glVertex3d(p.x, p.y, p.z); }
}  // namespace

IntersectionUI::~IntersectionUI() = default;

void IntersectionUI::resize(int w, int h) {
    width = w;
    height = h;
}

int IntersectionUI::handle(int) { return 0; }

void IntersectionUI::setShapeType(int index) {
    // Clearing first means an index out of range leaves no shape, and draw then skips both the
    // shape and its hits.
    shape.reset();
    const std::vector<const ShapeKind*> kinds = intersectionShapes();
    if (index < 0 || index >= static_cast<int>(kinds.size())) return;
    const ShapeKind& kind = *kinds[index];
    shape = kind.make(kind.intersectionSize.first, kind.intersectionSize.second);
}

void IntersectionUI::currentRay(Point3& start, Vector3& direction, Point3* end) const {
    const Point3 q(panel->atX->value(), panel->atY->value(), panel->atZ->value());
    const double theta = panel->vecTheta->value() * kPi / 180;
    const double phi = panel->vecPhi->value() * kPi / 180;
    // Theta turns from +x towards +z and phi lifts out of the xz plane. The squares sum to
    // cos^2(phi) + sin^2(phi) = 1, so the direction has unit length. Theta 0 and phi 0 give (1, 0,
    // 0).
    direction = Vector3(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
    start = q - 2 * direction;
    if (end) *end = q + 2 * direction;
}

void IntersectionUI::draw() {
    setup3DDrawing(1, 1, 1, width, height, true);
    glMatrixMode(GL_MODELVIEW);
    const double rho = panel->viewRotation->value() * kPi / 180;
    const double eta = panel->viewHeight->value() * kPi / 180;
    // The eye sits on a sphere of radius 3.5 around the origin, looking at its centre. Rotation 0
    // and height 0 put it at (3.5, 0, 0).
    gluLookAt(3.5 * std::cos(eta) * std::cos(rho), 3.5 * std::sin(eta), 3.5 * std::cos(eta) * std::sin(rho),
              0, 0, 0, 0, 1, 0);
    // Without lighting, glColor sets the colour of the grid, ray and shadow directly. It is turned
    // on again before the floor, which uses a material.
    glDisable(GL_LIGHTING);

    Point3 s, e;
    Vector3 d;
    currentRay(s, d, &e);

    if (panel->showGrid->value()) drawGroundGrid(2);

    if (panel->showRay->value()) {
        glPointSize(6);
        glLineWidth(3);
        glColor3f(0.5f, 0.5f, 0);
        glBegin(GL_POINTS);
        vertex(s);
        glEnd();
        glColor3f(0.5f, 0, 0.5f);
        glBegin(GL_LINES);
        vertex(s);
        vertex(e);
        glEnd();
        glLineWidth(1);
        glPointSize(1);
    }

    if (panel->showRayShadow->value()) {
        // Setting y to 0 drops both ends of the ray straight down to the floor. The dashed lines
        // join these two points to each other and each to its own ray end.
        const Point3 sFloor(s.x, 0, s.z), eFloor(e.x, 0, e.z);
        glPointSize(6);
        glLineWidth(2);
        glColor3f(0.1f, 0.1f, 0);
        glBegin(GL_POINTS);
        vertex(sFloor);
        glEnd();
        glColor3f(0, 0, 0);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xF0F0);
        glBegin(GL_LINES);
        vertex(sFloor);
        vertex(eFloor);
        vertex(sFloor);
        vertex(s);
        vertex(eFloor);
        vertex(e);
        glEnd();
        glLineWidth(1);
        glPointSize(1);
        glDisable(GL_LINE_STIPPLE);
    }

    glEnable(GL_LIGHTING);
    // The floor and shape colours have alpha 0.5, which has an effect just while blending is on.
    // The floor is drawn first, so the shape blends over it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const GLfloat floorColour[] = {0.5f, 0.5f, 0.75f, 0.5f};
    glColor4fv(floorColour);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, floorColour);
    // Two faces a hair apart, wound opposite ways, so culling leaves the floor visible from both sides.
    glBegin(GL_POLYGON);
    glVertex3f(-2, 0, -2);
    glVertex3f(2, 0, -2);
    glVertex3f(2, 0, 2);
    glVertex3f(-2, 0, 2);
    glEnd();
    glBegin(GL_POLYGON);
    glVertex3f(-2, 0.0001f, -2);
    glVertex3f(-2, 0.0001f, 2);
    glVertex3f(2, 0.0001f, 2);
    glVertex3f(2, 0.0001f, -2);
    glEnd();

    const GLfloat shapeColour[] = {0.5f, 0.25f, 0.25f, 0.5f};
    glColor4fv(shapeColour);
    if (shape) {
        glMaterialfv(GL_FRONT, GL_DIFFUSE, shapeColour);
        glMaterialfv(GL_FRONT, GL_SPECULAR, shapeColour);
        drawShape(*shape);
        // The test takes a start and a direction but no end, so hits past the drawn end point e
        // are marked as well.
        HitList hits = shape->intersect(s, d);
        drawHits(hits);
    }
    // Needs a matching glPushAttrib made earlier in the frame, as this function makes none itself.
    glPopAttrib();
}

void IntersectionUI::drawHits(HitList& hits) {
    glDisable(GL_LIGHTING);
    while (!hits.empty()) {
        // This reference into the list dies with pop_front, so the pop has to stay the last step
        // of the loop.
        const HitRecord& hit = hits.front();
        glPointSize(8);
        glLineWidth(6);
        glColor3f(1, 0, 0);
        glBegin(GL_POINTS);
        vertex(hit.point);
        glEnd();
        glColor3f(0.2f, 0.2f, 0.2f);
        glBegin(GL_LINES);
        vertex(hit.point);
        vertex(hit.point + 0.5 * hit.normal);
        glEnd();
        glLineWidth(1);
        glPointSize(1);
        hits.pop_front();
    }
}

void IntersectionUI::writeTest() {
    const int seed = truncateToInt(panel->seed->value());
    // The limit is checked before the path is worked out, so a seed that is too large writes
    // nothing.
    if (seed > maxReportSeed) {
        fl_message_title("Write test");
        fl_alert("The seed may be at most %d.", maxReportSeed);
        return;
    }
    const std::string path = writableDataPath(reportPath);
    if (!writeIntersectionReportFile(path.c_str(), seed)) {
        fl_message_title("Write test");
        alertMessage("Could not write the test file \"" + path + "\".");
    }
}
