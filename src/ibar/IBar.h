#pragma once

#include "camera/Camera.h"
#include "math/Point3.h"
#include "math/Vector3.h"

// The camera and focus distance taken at a press. One for the whole program:
// only the current mode's IBar gets events, so at most one drag runs at a time.
struct IBarSnapshot {
    Camera camera;
    double focusDistance = 7.0;
};
extern IBarSnapshot dragSnapshot;

// The points of the I: p[3] is the top T, p[8] the pivot P, p[13] the bottom B;
// p0..p6 the top bar, p10..p16 the bottom bar, p7..p9 the middle bar.
struct IBarGeometry {
    Point3 p[17];
    // Where the middle bar sits along the stem, 0 at T and 1 at B.
    double horizon = 0.5;
};

// The parts of the I a press can grab. Each arm is cut in thirds, numbered like
// the points: the top-left arm 0 (outer end) to 2 (by the stem), the top-right
// 4 (by the stem) to 6 (outer end), the bottom arms 10-12 and 14-16 likewise, the
// middle bar 7 to 9. The stem is T, its tick, the pivot above the middle bar, the
// stretch below it, and B.
enum IBarHandle {
    NoHandle = -1,
    TopLeftOuter = 0,
    TopLeftMiddle,
    TopLeftInner,
    TopStem,
    TopRightInner,
    TopRightMiddle,
    TopRightOuter,
    MiddleLeft,
    Pivot,
    MiddleRight,
    BottomLeftOuter,
    BottomLeftMiddle,
    BottomLeftInner,
    BottomStem,
    BottomRightInner,
    BottomRightMiddle,
    BottomRightOuter,
    StemTick,
    StemBelowMiddle
};

// What a drag does to the camera. The middle thirds of the top and bottom arms
// do the same thing under kinds of their own, which getDragMode reports.
enum IBarDragKind {
    NoDrag = 0,
    DragPan,
    DragZoom,
    DragSpin,
    DragShiftCentreX,
    DragOrbitSideways,
    DragShiftCentreYTop,
    DragOrbitUpDownTop,
    DragShiftCentreYBottom,
    DragOrbitUpDownBottom,
    DragAspect,
    DragSkew,
    DragDistance
};

// Which mouse motion a drag follows. It is decided once the motion clearly
// favours one direction; some drags follow both from the start.
enum IBarDragAxis { AxisUndecided = 0, AxisHorizontal, AxisVertical, AxisBoth };

// An on-screen camera manipulator: a letter I standing at the camera's focus
// point whose parts pan, zoom, spin, orbit, dolly and shear the bound camera.
// Positions passed in are canvas pixels with y growing downwards.
class IBar {
public:
    explicit IBar(Camera& camera);

    // True when a part was grabbed.
    bool press(int x, int y, bool shift);
    void drag(int x, int y, bool shift);
    void release(int x, int y, bool shift);
    // True when a part is within pickTolerance; changed tells whether the
    // highlighted part differs from before.
    bool hover(int x, int y, bool& changed);
    // The snapshot's camera during a camera-centric drag, else the bound one.
    const Camera& getDrawCamera() const;
    void setFocusPoint(const Point3& p);
    Vector3 getPivotOffset() const;

    // The I for the snapshot while dragging, for the bound camera otherwise.
    IBarGeometry buildGeometry() const;
    // Mouse position in canvas pixels to normalised device coordinates.
    Point3 toNdc(int x, int y) const;
    // Projection times world-to-camera of the bound camera, divided by w.
    Point3 project(const Point3& p) const;

    // Intersection X of the screen lines a1-a2 and b1-b2 (x and y only). False
    // when the lines are degenerate or parallel. fraction is |X - a1| / |a2 - a1|,
    // left at 1e30 when the second line is the vertical one.
    static bool intersectLines(const Point3& a1, const Point3& a2, const Point3& b1, const Point3& b2,
                               Point3& x, double& fraction);

    Camera& boundCamera() { return *camera; }
    const Camera& boundCamera() const { return *camera; }
    double getFocusDistance() const { return focusDistance; }
    void setFocusDistance(double d) { focusDistance = d; }
    int getHandle() const { return handle; }
    int getDragMode() const { return dragMode; }
    int getDragAxis() const { return dragAxis; }
    bool isCameraCentric() const { return cameraCentric; }
    double getPickTolerance() const { return pickTolerance; }
    void setPickTolerance(double tolerance) { pickTolerance = tolerance; }

private:
    struct Pick {
        int handle = -1;
        double distance = 1e30;
    };
    Pick pick(const Point3& mouse) const;
    void applyDrag();
    Vector3 pivotOffset(const Camera& cam, double distance) const;
    IBarGeometry geometryFor(const Camera& cam, double distance) const;

    Camera* camera;
    double pickTolerance = 0.02;
    // |(3, 2, 6)|: the Camera mode's eye to the origin.
    double focusDistance = 7.0;
    int dragMode = 0;
    int dragAxis = AxisUndecided;
    bool cameraCentric = false;
    Point3 pressPoint;
    Point3 currentPoint;
    int handle = -1;
    double sizeFactor = 0.5;
};
