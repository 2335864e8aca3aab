// The environment map's sampling tables: time and memory to build them for a
// picture of W x H pixels (default 4096 x 2048), made up here (a sky
// brightening upwards, a sun, noise), or read from FILE.
//   lab-env-table-bench [W H | FILE.exr|FILE.hdr] [ROUNDS]
// Prints the median build time of ROUNDS (default 9) and the tables' bytes.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "image/HdrReader.h"
#include "rendering/EnvironmentEmitter.h"

namespace {

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    auto picture = std::make_shared<HdrImage>();
    int next = 1;
    if (argc > 1 && hasHdrFileEnding(argv[1])) {
        std::string refusal;
        *picture = readHdrFile(argv[1], &refusal);
        if (picture->empty()) {
            std::fprintf(stderr, "%s\n", refusal.c_str());
            return 1;
        }
        next = 2;
    } else {
        picture->width = argc > 2 ? std::atoi(argv[1]) : 4096;
        picture->height = argc > 2 ? std::atoi(argv[2]) : 2048;
        next = argc > 2 ? 3 : 1;
        const int w = picture->width, h = picture->height;
        picture->rgb.resize(static_cast<std::size_t>(w) * h * 3);
        unsigned state = 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    state = state * 1664525u + 1013904223u;
                    const bool sun = std::abs(x - w / 3) < w / 400 + 1 && std::abs(y - h / 4) < h / 200 + 1;
                    picture->rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c] =
                        sun ? 5000.0f : 0.2f + 0.8f * static_cast<float>(h - y) / h + (state >> 24) / 2560.0f;
                }
    }
    const int rounds = argc > next ? std::atoi(argv[next]) : 9;
    EnvironmentMap map;
    map.picture = picture;
    const long before = peakKilobytes();
    std::vector<double> ms;
    std::size_t bytes = 0;
    for (int r = 0; r < std::max(rounds, 1); ++r) {
        const auto start = std::chrono::steady_clock::now();
        const EnvironmentEmitter emitter(map, SceneExtent());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        bytes = emitter.tableBytes();
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "environment tables for %d x %d: median %.1f ms of %d builds (min %.1f), %.1f MiB of tables, "
        "peak memory grew %.1f MiB while building\n",
        picture->width, picture->height, ms[ms.size() / 2], static_cast<int>(ms.size()), ms.front(),
        bytes / 1048576.0, (peakKilobytes() - before) / 1024.0);
    return 0;
}
