/*
 * Renders an image on several threads, row by row. Both drivers first set the image size and
 * prepare the scene on the calling thread, then let runRows hand rows to workers that see the
 * scene only through a const reference. Each row writes its own stretch of the buffer, so pixels
 * need no lock. The path tracer seeds a fresh random stream for each pixel, which keeps the result
 * independent of which worker takes a row.
 */
#include "rendering/ParallelTracer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "rendering/Random15.h"
#include "rendering/Tracing.h"
#include "scene/Scene.h"

namespace {

// splitmix64's finaliser: neighbouring inputs give unrelated outputs, so the
// streams of neighbouring pixels do not start in step.
std::uint64_t mix(std::uint64_t z) {
    // Without this addition 0 would map to 0, as the shifts and multiplications below leave it
    // unchanged. Arithmetic wraps modulo 2^64.
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Runs renderRow(y) for every row on `threads` workers (rows handed out in
// order, one at a time) while the calling thread reports progress.
template <typename RowFn>
void runRows(int height, const ParallelRenderSettings& settings, RowFn renderRow) {
    // No more workers than rows, and at least one even when threads is 0 or negative.
    const int workers = std::max(1, std::min(settings.threads, height));
    std::atomic<int> nextRow{0};
    std::atomic<int> rowsDone{0};
    std::mutex mutex;
    std::condition_variable finished;
    int running = workers;

    auto work = [&] {
        // fetch_add gives every worker a different y. A worker stops at its first number past the
        // last row, so nextRow ends above height.
        for (int y; (y = nextRow.fetch_add(1)) < height;) {
            renderRow(y);
            rowsDone.fetch_add(1);
        }
        std::lock_guard<std::mutex> lock(mutex);
        if (--running == 0) finished.notify_all();
    };
    std::vector<std::thread> pool;
    pool.reserve(workers);
    for (int i = 0; i < workers; ++i) pool.emplace_back(work);
    {
        std::unique_lock<std::mutex> lock(mutex);
        bool done = false;
        while (!done) {
            if (settings.progress) {
                // Unlocked during the callback, so that a slow one does not hold up workers that
                // are finishing.
                lock.unlock();
                settings.progress(static_cast<double>(rowsDone.load()) / height);
                lock.lock();
            }
            // The predicate is tested before waiting, so a notification sent during the callback
            // is not lost. A timeout with workers still running returns false and leads to the
            // next report.
            done = finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; });
        }
    }
    // The workers use this function's locals by reference, so they must have ended before it
    // returns.
    for (std::thread& t : pool) t.join();
    if (settings.progress) settings.progress(1.0);
}

}  // namespace

std::uint64_t pixelStreamSeed(std::uint64_t seed, int x, int y, int width) {
    const std::uint64_t pixel =
        static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(width) + static_cast<std::uint64_t>(x);
    // Mixing the seed first keeps nearby seeds from sharing streams: with a plain xor, seed 1 at
    // pixel 2 and seed 2 at pixel 1 would both give 3. width must be that of the full image.
    return mix(mix(seed) ^ pixel);
}

void parallelRayTrace(Scene& scene, int width, int height, unsigned char* buffer,
                      const ParallelRenderSettings& settings) {
    scene.setImageSize(width, height);
    prepareTracing(scene);
    const Scene& shared = scene;
    const PrimaryRays rays(shared);
    runRows(height, settings, [&](int y) {
        // Rows are packed without padding, 3 bytes a pixel, with y = 0 first. The cast comes first
        // so that the product is not computed in int.
        unsigned char* out = buffer + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            const Color3 colour = shadeRay(shared, rays.origin(), rays.direction(x, y), 0);
            *out++ = colorByte(colour.r);
            *out++ = colorByte(colour.g);
            *out++ = colorByte(colour.b);
        }
    });
    scene.renderProgress = 1;
}

void parallelPathTrace(Scene& scene, int width, int height, unsigned char* buffer,
                       const ParallelRenderSettings& settings) {
    scene.setImageSize(width, height);
    prepareTracing(scene);
    const Scene& shared = scene;
    const PrimaryRays rays(shared);
    runRows(height, settings, [&](int y) {
        unsigned char* out = buffer + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            Random15 random(pixelStreamSeed(settings.seed, x, y, width));
            const Color3 colour =
                samplePath(shared, rays.origin(), rays.direction(x, y), 0, random, settings.samples);
            *out++ = gammaByte(colour.r);
            *out++ = gammaByte(colour.g);
            *out++ = gammaByte(colour.b);
        }
    });
    scene.renderProgress = 1;
}
