// Times the ray tracer and the path tracer on scene files, one core, and can
// write the images as PPM files to look at. Built by CMake, run by render_bench.sh.
//   render_bench [--size N] [--path-size N] [--out DIR] scene.sc...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rendering/RenderDriver.h"
#include "scene/Scene.h"

namespace {

// Seconds passed since the given moment; each call reads the clock afresh, so it must come
// straight after the work being timed.
double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Expects w * h * 3 bytes without row padding. If the file cannot be opened it reports that and
// returns, and the benchmark goes on.
void writePpm(const std::string& path, int w, int h, const std::vector<unsigned char>& rgb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    // PPM stores the top row first while the image has its bottom row first, so rows go out from
    // last to first: 2, 1, 0 for a height of 3.
    for (int y = h - 1; y >= 0; --y)
        std::fwrite(&rgb[static_cast<size_t>(y) * w * 3], 1, static_cast<size_t>(w) * 3, f);
    std::fclose(f);
}

// One worker: the figures are per core.
void renderOnOneCore(Scene& scene, RenderType type, int size, std::vector<unsigned char>& image) {
    RenderJob job;
    job.type = type;
    job.width = job.height = size;
    job.threads = 1;
    renderRows(scene, job, image.data());
}

// Without a slash, find_last_of gives npos and adding 1 wraps it to 0, which keeps the whole path.
// Only the last ending goes: "scenes/a.b.sc" becomes "a.b".
std::string baseName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.rfind('.'));
}

}  // namespace

int main(int argc, char** argv) {
    int size = 512, pathSize = 64;
    std::string out;
    std::vector<std::string> scenes;
    // All arguments are read before anything is rendered, so an option also applies to scenes
    // named ahead of it. An option with no value after it falls through to the scene list.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            size = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--path-size") && i + 1 < argc)
            pathSize = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            out = argv[++i];
        else
            scenes.push_back(argv[i]);
    }
    // atoi turns text that is not a number into 0, so such a size ends here too.
    if (scenes.empty() || size < 2 || pathSize < 2) {
        std::fprintf(stderr, "usage: render_bench [--size N] [--path-size N] [--out DIR] scene.sc...\n");
        return 2;
    }
    std::printf("%-14s %12s %14s %16s\n", "scene", "ray trace s", "rays/s", "path samples/s");
    for (const std::string& file : scenes) {
        Scene scene;
        // A scene that fails to load ends the whole run; rows printed for earlier scenes stand.
        if (!scene.load(file)) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), scene.getErrorMessage().c_str());
            return 1;
        }
        std::vector<unsigned char> image(static_cast<size_t>(size) * size * 3);
        auto start = std::chrono::steady_clock::now();
        renderOnOneCore(scene, RenderType::ray, size, image);
        // Taken before the image is written, so that disk time stays out of the figure; the path
        // tracer's time below is handled the same way.
        const double raySeconds = seconds(start);
        if (!out.empty()) writePpm(out + "/" + baseName(file) + "_ray.ppm", size, size, image);

        // A buffer of its own, because the path tracer's image has a different size.
        std::vector<unsigned char> pathImage(static_cast<size_t>(pathSize) * pathSize * 3);
        start = std::chrono::steady_clock::now();
        renderOnOneCore(scene, RenderType::path, pathSize, pathImage);
        const double pathSeconds = seconds(start);
        if (!out.empty()) writePpm(out + "/" + baseName(file) + "_path.ppm", pathSize, pathSize, pathImage);

        // Primary rays for the ray tracer; paths started at the primary hits for the path tracer.
        const double rays = static_cast<double>(size) * size;
        // The factor 128 is written here and not read from the job, so the rate holds only while
        // each pixel gets that many paths. The default size of 64 gives 64 * 64 * 128 = 524288
        // samples.
        const double samples = static_cast<double>(pathSize) * pathSize * 128;
        std::printf("%-14s %12.3f %14.0f %16.0f\n", baseName(file).c_str(), raySeconds, rays / raySeconds,
                    samples / pathSeconds);
    }
    return 0;
}
