#pragma once

#include <vector>

#include "ui/UIInterface.h"
#include "brush/Raster.h"
#include "brush/UndoHistory.h"
#include "math/Point2.h"

class BrushPanel;
struct RgbImage;

// Tools, in the order of the "Tool" choice.
enum BrushTool { BrushToolBrush = 0, BrushToolLine, BrushToolCircle, BrushToolPolygon, BrushToolFilter };

// Brush mode: a paint program on an RGB image. The tools' raster work is done by the
// plain functions beside this class; the mode reads its panel's widgets whenever it
// needs a setting, so nothing here is a cached copy of a control.
class MyBrush : public UIInterface {
public:
    MyBrush() = default;
    ~MyBrush() override;
    MyBrush(const MyBrush&) = delete;
    MyBrush& operator=(const MyBrush&) = delete;

    void resize(int width, int height) override;
    void draw() override;
    int handle(int event) override;

    // Replaces the image by a decoded file (rows top first), drawn from the bottom-left.
    void loadImage(const RgbImage& image);

    void buildMask();
    void brushDab();
    void drawLine();
    void drawCircle();
    void fillPolygon();
    void filterRegion();
    static void airbrushTimeout(void* mode);
    // Ctrl+Z and Ctrl+Y: the picture before the last painting action (a stroke,
    // line, circle, polygon, filter or read image) and back. False when there is none.
    bool undo();
    bool redo();
    UndoHistory history;

    // Current settings, read from the panel.
    int brushType() const;
    int toolType() const;
    int filterType() const;
    int radius() const;
    float flow() const;
    Colour colour() const;

    // Rows bottom first, 3 bytes (red, green, blue) a pixel.
    std::vector<unsigned char> pixels;
    int screenWidth = 0, screenHeight = 0;
    int imageWidth = 0, imageHeight = 0;
    bool isDown = false;          // a stroke or shape is in progress
    Point2 mouseDown;             // last press, image coordinates
    Point2 mouseCurrent;          // latest mouse event
    std::vector<Point2> polygon;  // polygon being built; also a thick line's quad
    BrushPanel* panel = nullptr;
    std::vector<float> mask;  // (2r) x (2r) weights

private:
    PixelImage image() { return PixelImage{pixels.data(), imageWidth, imageHeight}; }
    void drawOverlay();
};
