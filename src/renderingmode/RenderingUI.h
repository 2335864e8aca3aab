#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rendering/RenderSession.h"
#include "ui/UIInterface.h"
#include "scene/Scene.h"

class RenderingPanel;

// The Rendering mode: renders its own scene through a render session, one
// picture per render type, and shows the selected type's picture in the
// canvas's lower-left corner, scaled down to fit when it is larger than the
// canvas. The tracers run on the session's workers; a timer on the
// user-interface thread polls the session and ends the render. This class
// reads the widgets and draws; what a render does lives in the session.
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

    // Exposure or View changed: the physical picture and its command follow.
    void exposureChanged(const Exposure& exposure);

    // Why the selected type's image cannot be saved now, or empty when it can.
    std::string saveRefusal() const;
    // Writes the selected type's image at its own size, the format chosen by
    // the name's extension. False with a message for the user when refused or failed.
    bool saveImage(const std::string& fileName, std::string& message);

    using Result = RenderSession::Result;
    // The result that belongs to a Render Type choice, or null for another value.
    Result* resultFor(int choice) { return session.resultFor(choice); }
    const Result* resultFor(int choice) const { return session.resultFor(choice); }

    RenderingPanel* panel = nullptr;
    int startTicks = 0;
    bool isRendering = false;
    // Before the session, whose workers read it: they are stopped first.
    Scene scene;
    RenderSession session;
    // One result per RenderType, in its order.
    std::array<Result, renderTypeCount>& results = session.results;
    std::vector<unsigned char>& scanlineImage = results[static_cast<int>(RenderType::scanline)].image;
    std::vector<unsigned char>& rayTraceImage = results[static_cast<int>(RenderType::ray)].image;
    std::vector<unsigned char>& pathTraceImage = results[static_cast<int>(RenderType::path)].image;
    std::vector<unsigned char>& physicalImage = results[static_cast<int>(RenderType::physical)].image;

    // Scene loads wait while a render runs or its workers are still ending.
    bool loadRefused() const { return isRendering; }

    // The largest width or height a render accepts, the same as lab-render's.
    static constexpr int maxImageSide = Scene::maxImageSide;

    // The samples per pixel typed into Samples, when usable.
    static bool parseSamples(const char* text, int& samples);
    static constexpr int maxSamples = maxPathSamples;

private:
    // The panel's settings, read once when a render starts.
    struct Settings {
        int choice = -1;
        int width = 0;
        int height = 0;
    };
    // False with the reason in Status when the sizes are unusable.
    bool readSettings(Settings& settings);
    static void renderAfterReload(void* data);
    void endRendering();

    int canvasWidth = 800;
    int canvasHeight = 600;
    // The file loaded last: a load of it again is a reload.
    std::string loadedFile;
    // A load refused during a render says so until the render ends: the next
    // pass's samples would otherwise replace the reason within seconds.
    bool statusHeld = false;
    // Said on the canvas over the picture, such as why a live preview stopped.
    std::string canvasNote;
};
