// Counts the rays a ray trace casts: primary, shadow, mirror and refraction
// rays, through the same per-pixel code lab-render runs, and times that trace
// on one thread in processor time, which load on a shared machine disturbs far
// less than wall-clock time. The count depends on the scene and the image size
// only, so the benchmark also divides it by lab-render's own times.
//
//   lab-raycount SCENE.sc WIDTH HEIGHT [bvh|grid]   prints: RAYS SECONDS
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "rendering/Tracing.h"
#include "scene/Scene.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: lab-raycount SCENE.sc WIDTH HEIGHT [bvh|grid]\n");
        return 2;
    }
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    if (width < 2 || height < 2 || width > 8192 || height > 8192) {
        std::fprintf(stderr, "lab-raycount: bad size\n");
        return 2;
    }
    Scene scene;
    const TraceAccel accel =
        argc == 5 && std::strcmp(argv[4], "grid") == 0 ? TraceAccel::grid : TraceAccel::bvh;
    if (!scene.load(argv[1])) {
        std::fprintf(stderr, "lab-raycount: %s\n", scene.getErrorMessage().c_str());
        return 1;
    }
    const std::clock_t start = std::clock();
    scene.setImageSize(width, height);
    const TracedScene traced(scene, accel);
    const PrimaryRays rays(scene);
    const std::uint64_t before = raysCastOnThisThread();
    float sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) sum += shadeRay(traced, rays.origin(), rays.direction(x, y), 0).g;
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    std::printf("%llu %.3f\n", static_cast<unsigned long long>(raysCastOnThisThread() - before),
                seconds + 0 * sum);
    return 0;
}
