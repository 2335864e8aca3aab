#include "camera/IBar.h"

IBarSnapshot dragSnapshot;

IBar::IBar(Camera& bound) : camera(&bound) {
    dragSnapshot.camera.copyFrom(*camera);
    dragSnapshot.focusDistance = focusDistance;
}

bool IBar::press(int, int, bool) { return false; }
void IBar::drag(int, int, bool) {}
void IBar::release(int, int, bool) {}
bool IBar::hover(int, int, bool& changed) {
    changed = false;
    return false;
}
void IBar::draw(bool, bool) const {}
const Camera& IBar::getDrawCamera() const { return *camera; }
void IBar::setFocusPoint(const Point3& p) { focusDistance = p.distance(camera->getEye()); }
Vector3 IBar::getPivotOffset() const { return Vector3(); }
IBarGeometry IBar::buildGeometry() const { return IBarGeometry(); }
Point3 IBar::toNdc(int, int) const { return Point3(); }
Point3 IBar::project(const Point3& p) const { return p; }
double IBar::intersectLines(const Point3&, const Point3&, const Point3&, const Point3&, Point3& x) {
    x = Point3();
    return 1e30;
}
