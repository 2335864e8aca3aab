#pragma once

#include <string>
#include <vector>

#include "app/UIInterface.h"
#include "scene/Scene.h"

class RenderingPanel;

// The Rendering mode: renders its own scene into one byte buffer per render
// type and shows the selected type's buffer in the canvas's lower-left corner.
class RenderingUI : public UIInterface {
public:
    RenderingUI() = default;
    ~RenderingUI() override;

    void resize(int width, int height) override;
    void draw() override;
    int handle(int event) override;

    void loadScene(const std::string& fileName);
    void startRendering();
    void stopRendering();
    static void renderTimer(void* data);

    // The buffer that belongs to a render type, or null for another value.
    std::vector<unsigned char>* imageFor(int type);

    RenderingPanel* panel = nullptr;
    int startTicks = 0;
    bool isRendering = false;
    std::vector<unsigned char> scanlineImage, rayTraceImage, pathTraceImage;
    Scene scene;
    // True from the start of a render call until it has returned. A stopped
    // tracer still unwinds (up to a row of pixels) while the event loop runs,
    // and the scene and its buffer must not change under it until then.
    bool renderCallActive = false;
    // Scene loads wait while a render runs or is still returning.
    bool loadRefused() const { return isRendering || renderCallActive; }

    // The largest width or height a render accepts, the same as lab-render's.
    static constexpr int maxImageSide = Scene::maxImageSide;
};
