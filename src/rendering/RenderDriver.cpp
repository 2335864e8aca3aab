#include "rendering/RenderDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "rendering/Bsdf.h"
#include "rendering/PhysicalTracer.h"
#include "rendering/Random15.h"
#include "rendering/Tracing.h"
#include "scene/Scene.h"

namespace {

// splitmix64's finaliser: neighbouring inputs give unrelated outputs, so the
// streams of neighbouring pixels do not start in step.
std::uint64_t mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Drivers whose workers may still run. The program's end stops and joins
// them, so no worker reads a scene that static destruction is tearing down,
// whether the program returns from main or exits from a menu.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<RenderDriver*>& runningDrivers() {
    static std::vector<RenderDriver*> drivers;
    return drivers;
}
void stopAllAtExit() {
    std::vector<RenderDriver*> drivers;
    {
        const std::lock_guard<std::mutex> lock(registryMutex());
        drivers = runningDrivers();
    }
    for (RenderDriver* driver : drivers) {
        driver->stop();
        driver->wait();
    }
}
void registerDriver(RenderDriver* driver) {
    static std::once_flag atExit;
    std::call_once(atExit, [] {
        // Built before the handler is registered, so they outlive its run at exit.
        registryMutex();
        runningDrivers();
        std::atexit(stopAllAtExit);
    });
    const std::lock_guard<std::mutex> lock(registryMutex());
    runningDrivers().push_back(driver);
}
void unregisterDriver(RenderDriver* driver) {
    const std::lock_guard<std::mutex> lock(registryMutex());
    std::vector<RenderDriver*>& drivers = runningDrivers();
    drivers.erase(std::remove(drivers.begin(), drivers.end(), driver), drivers.end());
}

}  // namespace

std::uint64_t pixelStreamSeed(std::uint64_t seed, int x, int y, int width) {
    const std::uint64_t pixel =
        static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(width) + static_cast<std::uint64_t>(x);
    return mix(mix(seed) ^ pixel);
}

int defaultRenderThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

RenderDriver::RenderDriver() = default;

RenderDriver::~RenderDriver() {
    stop();
    wait();
}

bool RenderDriver::start(Scene& scene, const RenderJob& job, unsigned char* buffer) {
    if (!workers.empty() || !buffer || job.type == RenderType::scanline || job.width < 2 || job.height < 2 ||
        job.firstRow() < 0 || job.endRow() > job.height || job.rows() <= 0)
        return false;
    // The tracers' set-up, once per render before any row: the camera's image
    // size and the acceleration structure over the flattened root. From here
    // on the scene is only read.
    scene.setImageSize(job.width, job.height);
    const PrimaryRays rays(scene);
    physical.reset();
    traced = std::make_unique<TracedScene>(scene, job.accel);
    const TracedScene& shared = *traced;
    const size_t rowBytes = static_cast<size_t>(job.width) * 3;
    if (job.type == RenderType::physical) {
        PhysicalSettings settings;
        settings.maxDepth = job.maxDepth;
        physical = std::make_unique<PhysicalTracer>(shared, settings);
        const PhysicalTracer& tracer = *physical;
        return start(job.rows(), job.threads, [this, &tracer, job, buffer, rowBytes](int band) {
            const int y = job.firstRow() + band;
            unsigned char* out = buffer + static_cast<size_t>(band) * rowBytes;
            const int samples = std::max(1, job.samples);
            for (int x = 0; x < job.width; ++x) {
                if (stopping()) return false;
                const std::uint64_t pixelSeed = pixelStreamSeed(job.seed, x, y, job.width);
                // Summed in sample order, in double, so the mean does not depend on the split.
                double sum[3] = {0, 0, 0};
                for (int i = 0; i < samples; ++i) {
                    const Color3 c = tracer.sample(x, y, pixelSeed, i);
                    for (int k = 0; k < 3; ++k) sum[k] += std::isfinite(c[k]) ? c[k] : 0.0;
                }
                for (int k = 0; k < 3; ++k) {
                    const float mean = static_cast<float>(sum[k] / samples);
                    if (job.linear)
                        job.linear[static_cast<size_t>(band) * rowBytes + 3 * static_cast<size_t>(x) +
                                   static_cast<size_t>(k)] = mean;
                    *out++ = srgbByte(mean);
                }
            }
            return true;
        });
    }
    return start(job.rows(), job.threads, [this, &shared, rays, job, buffer, rowBytes](int band) {
        const int y = job.firstRow() + band;
        unsigned char* out = buffer + static_cast<size_t>(band) * rowBytes;
        for (int x = 0; x < job.width; ++x) {
            if (stopping()) return false;
            Color3 colour;
            if (job.type == RenderType::ray) {
                colour = shadeRay(shared, rays.origin(), rays.direction(x, y), 0);
                *out++ = colorByte(colour.r);
                *out++ = colorByte(colour.g);
                *out++ = colorByte(colour.b);
            } else {
                Random15 random(pixelStreamSeed(job.seed, x, y, job.width));
                colour = samplePath(shared, rays.origin(), rays.direction(x, y), 0, random, job.samples);
                *out++ = gammaByte(colour.r);
                *out++ = gammaByte(colour.g);
                *out++ = gammaByte(colour.b);
            }
            if (job.linear)
                for (int k = 0; k < 3; ++k)
                    job.linear[static_cast<size_t>(band) * rowBytes + 3 * static_cast<size_t>(x) +
                               static_cast<size_t>(k)] = colour[k];
        }
        return true;
    });
}

bool RenderDriver::start(int rows, int threads, RowFunction renderRow) {
    if (!workers.empty() || rows <= 0 || !renderRow) return false;
    rowFunction = std::move(renderRow);
    bandRows = rows;
    rowFlags = std::make_unique<std::atomic<unsigned char>[]>(static_cast<size_t>(bandRows));
    for (int i = 0; i < bandRows; ++i) rowFlags[i].store(0, std::memory_order_relaxed);
    nextRow.store(0);
    doneCount.store(0);
    stopRequested.store(false);

    const int count = std::max(1, std::min(threads > 0 ? threads : defaultRenderThreads(), bandRows));
    activeWorkers.store(count, std::memory_order_release);
    registerDriver(this);
    workers.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) workers.emplace_back([this] { work(); });
    return true;
}

void RenderDriver::wait() {
    for (std::thread& worker : workers) worker.join();
    if (!workers.empty()) unregisterDriver(this);
    workers.clear();
}

void RenderDriver::work() {
    // A stop request ends the worker before it takes another row.
    for (int band; !stopping() && (band = nextRow.fetch_add(1, std::memory_order_relaxed)) < bandRows;) {
        if (!rowFunction(band)) break;
        rowFlags[band].store(1, std::memory_order_release);
        doneCount.fetch_add(1, std::memory_order_acq_rel);
    }
    const std::lock_guard<std::mutex> lock(endMutex);
    if (activeWorkers.fetch_sub(1, std::memory_order_acq_rel) == 1) ended.notify_all();
}

bool RenderDriver::waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(endMutex);
    return ended.wait_for(lock, timeout, [this] { return finished(); });
}

void renderRows(Scene& scene, const RenderJob& job, unsigned char* buffer,
                const std::function<void(double)>& progress) {
    RenderDriver driver;
    if (!driver.start(scene, job, buffer)) return;
    do {
        if (progress) progress(driver.progress());
    } while (!driver.waitFor(std::chrono::milliseconds(100)));
    driver.wait();
    if (progress) progress(driver.progress());
}
