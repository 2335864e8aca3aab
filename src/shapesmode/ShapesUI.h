#pragma once

#include <memory>

#include "ui/UIInterface.h"
#include "shapes/Shape.h"

class ShapesPanel;

// Shows one tessellated shape in the middle of the canvas, seen from a point on a sphere of radius 3.5.
class ShapesUI : public UIInterface {
public:
    ShapesUI() = default;
    ~ShapesUI() override;
    ShapesUI(const ShapesUI&) = delete;
    ShapesUI& operator=(const ShapesUI&) = delete;

    void resize(int width, int height) override;
    void draw() override;
    int handle(int event) override;

    // Replaces the shape with one built from the panel's current type and tessellation.
    void rebuildShape();
    const Shape* currentShape() const { return shape.get(); }

    ShapesPanel* panel = nullptr;

private:
    int width = 0;
    int height = 0;
    std::unique_ptr<Shape> shape;
};
