#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "gldraw/IBarDraw.h"
#include "gldraw/SceneDraw.h"
#include "ibar/IBar.h"
#include "ibar/IBarScreen.h"
#include "math/Constants.h"

using ibar_detail::lerp;

namespace {
Point3 midpoint(const Point3& a, const Point3& b) { return lerp(a, b, 0.5); }

void vertex(const Point3& p) { glVertex3d(p.x, p.y, p.z); }

void line(const Point3& a, const Point3& b) {
    vertex(a);
    vertex(b);
}

void circle(const Point3& center, double radius) {
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < 10; ++i) {
        const double a = 2 * kPi * i / 10;
        glVertex2d(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    glEnd();
}

// Some GL bitmap fonts give the space glyph no advance, so words are drawn one by
// one with the space's width stepped over in between.
// (dx, dy): a shift in whole pixels from the point.
void drawText(const GlFont& font, const char* text, double x, double y, int dx = 0, int dy = 0) {
    glRasterPos2d(x, y);
    if (dx != 0 || dy != 0) glBitmap(0, 0, 0, 0, static_cast<GLfloat>(dx), static_cast<GLfloat>(dy), nullptr);
    const GLfloat space = static_cast<GLfloat>(font.width(" "));
    const char* word = text;
    while (*word) {
        const char* end = word;
        while (*end && *end != ' ') ++end;
        if (end > word) font.draw(word, static_cast<int>(end - word));
        if (*end == ' ') {
            glBitmap(0, 0, 0, 0, space, 0, nullptr);
            ++end;
        }
        word = end;
    }
}

// Text in fill with a one-pixel outline in edge, readable over dark and light objects alike.
void drawOutlinedText(const GlFont& font, const char* text, double x, double y, const float* fill,
                      const float* edge) {
    glColor3fv(edge);  // the raster position takes the colour current when it is set
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) drawText(font, text, x, y, dx, dy);
    glColor3fv(fill);
    drawText(font, text, x, y);
}

// Points along the stem that the stem's labels and markers hang from.
struct StemAnchors {
    Point3 spinOc, spinCc, tick, panOc, panCc;
};

StemAnchors stemAnchors(const IBarGeometry& g) {
    const Point3& top = g.p[3];
    const Point3& bottom = g.p[13];
    const double h = g.horizon;
    return {lerp(top, bottom, std::min(h / 2, 0.1)), lerp(top, bottom, 0.9), lerp(top, bottom, h / 2),
            lerp(top, bottom, 0.9 * h), lerp(top, bottom, 1.1 * h)};
}

// Where the labels and the highlight go: the geometry's points and the stem's
// anchors, projected to the screen.
struct ScreenPoints {
    Point3 s[17];
    StemAnchors anchors;
};

// Each part's name beside it.
void drawHelpLabels(const GlFont& font, const ScreenPoints& screen, const float* contrast,
                    const float* clear) {
    const Point3* s = screen.s;
    const StemAnchors& a = screen.anchors;
    struct Label {
        const char* text;
        Point3 at;
        double dx, dy;
    };
    const Label labels[] = {
        {"Object-Centric = OC", s[TopStem], -0.2, 0.2},
        {"Camera-Centric = CC", s[BottomStem], -0.25, -0.2},
        {"Spin OC", a.spinOc, 0.04, -0.04},
        {"Spin CC", a.spinCc, 0.04, 0},
        {"Aspect ratio/skew (shift)", a.tick, 0.07, -0.02},
        {"Zoom CC", s[MiddleLeft], -0.3, 0},
        {"Zoom OC", s[MiddleRight], 0.05, 0},
        {"Pan OC", a.panOc, 0.05, 0.04},
        {"Pan CC", a.panCc, 0.05, -0.08},
        {"COP L/R", s[TopLeftOuter], -0.25, 0},
        {"COP U/D", s[TopLeftMiddle], -0.2, 0.03},
        {"Rot U/D", s[TopRightMiddle], -0.05, 0.03},
        {"Rot L/R", s[TopRightOuter], 0.03, -0.01},
    };
    for (const Label& label : labels) {
        drawOutlinedText(font, label.text, label.at.x + label.dx, label.at.y + label.dy, contrast, clear);
    }
    glColor3fv(contrast);
}

// Five copies a few pixels apart make a thick outline of the bars.
void drawHoverOutline(const Point3* s) {
    const double shifts[] = {-0.006, -0.003, 0, 0.003, 0.006};
    const int pieces[5][2] = {{TopLeftOuter, TopStem},
                              {TopStem, TopRightOuter},
                              {MiddleLeft, MiddleRight},
                              {BottomLeftOuter, BottomStem},
                              {BottomStem, BottomRightOuter}};
    glBegin(GL_LINES);
    for (double dy : shifts) {
        for (const auto& piece : pieces) {
            glVertex2d(s[piece[0]].x, s[piece[0]].y + dy);
            glVertex2d(s[piece[1]].x, s[piece[1]].y + dy);
        }
    }
    glEnd();
}

// Where the circle marking a handle goes: the middle of an arm's third, a
// bar's end, or the stem's anchor of that part.
Point3 handleMarker(int handle, const ScreenPoints& screen) {
    const Point3* s = screen.s;
    switch (handle) {
        case TopLeftOuter:
        case TopLeftMiddle:
        case TopLeftInner:
        case BottomLeftOuter:
        case BottomLeftMiddle:
        case BottomLeftInner:
            return midpoint(s[handle], s[handle + 1]);
        case TopRightInner:
        case TopRightMiddle:
        case TopRightOuter:
        case BottomRightInner:
        case BottomRightMiddle:
        case BottomRightOuter:
            return midpoint(s[handle - 1], s[handle]);
        case MiddleLeft:
        case MiddleRight:
            return s[handle];
        case TopStem:
            return screen.anchors.spinOc;
        case BottomStem:
            return screen.anchors.spinCc;
        case StemTick:
            return screen.anchors.tick;
        case Pivot:
            return screen.anchors.panOc;
        default:  // StemBelowMiddle
            return screen.anchors.panCc;
    }
}

// The I itself in world space, each third of an arm in its drag's colour.
void drawBars(const Point3* p, const StemAnchors& anchors) {
    glBegin(GL_LINES);
    glColor3f(1, 0, 1);
    line(p[0], p[1]);
    line(p[10], p[11]);
    glColor3f(0, 1, 0);
    line(p[1], p[2]);
    line(p[4], p[5]);
    glColor3f(1, 0, 0);
    line(p[11], p[12]);
    line(p[14], p[15]);
    glColor3f(0, 1, 1);
    line(p[5], p[6]);
    line(p[15], p[16]);
    glColor3f(0, 0, 1);
    const Vector3 tickHalf = (p[9] - p[7]) * 0.1;
    line(anchors.tick - tickHalf, anchors.tick + tickHalf);
    line(p[2], p[3]);
    line(p[3], p[4]);
    line(p[12], p[13]);
    line(p[13], p[14]);
    line(p[3], p[13]);
    line(p[7], p[9]);
    glEnd();
}
}  // namespace

void drawGlText(const GlFont& font, const char* text, double x, double y) { drawText(font, text, x, y); }

void drawIBar(const IBar& ibar, bool hoverHighlight, bool helpLabels, const GlFont& font) {
    GLfloat clear[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const float contrast[3] = {1 - clear[0], 1 - clear[1], 1 - clear[2]};

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_LINE_SMOOTH);

    const IBarGeometry g = ibar.buildGeometry();
    const StemAnchors anchors = stemAnchors(g);
    ScreenPoints screen;
    for (int i = 0; i < 17; ++i) screen.s[i] = ibar.project(g.p[i]);
    screen.anchors = {ibar.project(anchors.spinOc), ibar.project(anchors.spinCc), ibar.project(anchors.tick),
                      ibar.project(anchors.panOc), ibar.project(anchors.panCc)};

    // Labels and the highlight in screen coordinates.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3fv(contrast);
    if (helpLabels) drawHelpLabels(font, screen, contrast, clear);
    if (hoverHighlight) {
        drawHoverOutline(screen.s);
        if (ibar.getHandle() != NoHandle) circle(handleMarker(ibar.getHandle(), screen), 0.025);
    }

    loadCameraMatrices(ibar.boundCamera());
    glLineWidth(ibar.getDragMode() == DragPan ? 3.0f : 2.0f);
    drawBars(g.p, anchors);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
