// Counts the rays a ray trace casts: primary, shadow, mirror and refraction
// rays, through the same per-pixel code lab-render runs. The count depends on
// the scene and the image size only, so the benchmark divides it by
// lab-render's times to give rays per second.
//
//   lab-raycount SCENE.sc WIDTH HEIGHT      prints the number of rays
#include <cstdio>
#include <cstdlib>

#include "rendering/Tracing.h"
#include "scene/Scene.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: lab-raycount SCENE.sc WIDTH HEIGHT\n");
        return 2;
    }
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    if (width < 2 || height < 2) {
        std::fprintf(stderr, "lab-raycount: bad size\n");
        return 2;
    }
    Scene scene;
    if (!scene.load(argv[1])) {
        std::fprintf(stderr, "lab-raycount: %s\n", scene.getErrorMessage().c_str());
        return 1;
    }
    scene.setImageSize(width, height);
    prepareTracing(scene);
    const PrimaryRays rays(scene);
    const std::uint64_t before = raysCastOnThisThread();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) shadeRay(scene, rays.origin(), rays.direction(x, y), 0);
    std::printf("%llu\n", static_cast<unsigned long long>(raysCastOnThisThread() - before));
    return 0;
}
