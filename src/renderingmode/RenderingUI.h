#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rendering/RenderDriver.h"
#include "ui/UIInterface.h"
#include "scene/Scene.h"

class RenderingPanel;

// The Rendering mode: renders its own scene into one byte buffer per render
// type and shows the selected type's buffer in the canvas's lower-left corner,
// scaled down to fit when it is larger than the canvas. The tracers run on the
// render driver's worker threads; a timer on the user-interface thread copies
// finished rows into the shown buffer and ends the render.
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

    // Why the selected type's image cannot be saved now, or empty when it can.
    std::string saveRefusal() const;
    // Writes the selected type's image at its own size, the format chosen by
    // the name's extension. False with a message for the user when refused or failed.
    bool saveImage(const std::string& fileName, std::string& message);

    // What one render type made last, as rendered.
    struct Result {
        std::vector<unsigned char> image;
        int width = 0;
        int height = 0;
        // Sampled types: the samples per pixel the image holds, read from the driver
        // as each pass ends, so a stopped render's picture says what it reached.
        int samples = 0;
    };
    // The result that belongs to a Render Type choice, or null for another value.
    Result* resultFor(int choice);
    const Result* resultFor(int choice) const;

    RenderingPanel* panel = nullptr;
    int startTicks = 0;
    bool isRendering = false;
    // One result per RenderType, in its order.
    std::array<Result, renderTypeCount> results;
    std::vector<unsigned char>& scanlineImage = results[static_cast<int>(RenderType::scanline)].image;
    std::vector<unsigned char>& rayTraceImage = results[static_cast<int>(RenderType::ray)].image;
    std::vector<unsigned char>& pathTraceImage = results[static_cast<int>(RenderType::path)].image;
    std::vector<unsigned char>& physicalImage = results[static_cast<int>(RenderType::physical)].image;
    Scene scene;
    // Path traces draw each pixel's samples from a stream derived from a seed;
    // every new path trace takes the next one, so two renders differ.
    std::uint64_t nextSeed = 1;
    std::uint64_t lastSeed = 0;
    int lastSamples = 0;  // the samples per pixel the last sampled render asked for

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
    void copyFinishedRows();
    void endRendering();
    // After a path trace's status: its seed, and a warning when nothing in the scene emits.
    std::string seedNote() const;
    // The samples per pixel of the running or last render's picture.
    int shownSamples() const;
    std::string samplesText() const;

    int canvasWidth = 800;
    int canvasHeight = 600;
    int renderingType = -1;  // the choice of the render running or last run
    // The tracers write here; finished rows are copied to the shown image, so
    // the canvas never reads a row a worker is still writing.
    std::vector<unsigned char> traceRows;
    std::vector<unsigned char> rowCopied;
    // The file loaded last: a load of it again is a reload.
    std::string loadedFile;
    // A load refused during a render says so until the render ends: the next
    // pass's samples would otherwise replace the reason within seconds.
    bool statusHeld = false;
    // Last, so it stops and joins its workers before the scene and buffers go.
    RenderDriver driver;
};
