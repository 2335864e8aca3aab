#pragma once

#include <memory>

#include "ui/UIInterface.h"
#include "shapes/HitRecord.h"
#include "shapes/Shape.h"

class IntersectionPanel;

// One primitive above a translucent floor, a ray aimed with sliders, and the ray's hits.
class IntersectionUI : public UIInterface {
public:
    IntersectionUI() = default;
    ~IntersectionUI() override;
    IntersectionUI(const IntersectionUI&) = delete;
    IntersectionUI& operator=(const IntersectionUI&) = delete;

    void resize(int width, int height) override;
    void draw() override;
    int handle(int event) override;

    // 0 sphere, 1 cone, 2 cylinder, 3 cube; any other index shows nothing.
    void setShapeType(int index);
    // Draws each hit as a red point with its normal, emptying the list.
    void drawHits(HitList& hits);
    // Writes the report for the panel's seed to "../intersections.txt" (where writableDataPath
    // says, for an installed program); tells the user if it cannot.
    void writeTest();

    // The ray from the panel: start s = q - 2d and unit direction d, so q lies at t = 2; end q + 2d.
    void currentRay(Point3& start, Vector3& direction, Point3* end = nullptr) const;
    const Shape* currentShape() const { return shape.get(); }

    IntersectionPanel* panel = nullptr;

private:
    int width = 0;
    int height = 0;
    std::unique_ptr<Shape> shape;
};
