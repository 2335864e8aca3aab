#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "rendering/RenderType.h"
#include "rendering/TraceAccel.h"
#include "rendering/TracingConstants.h"

class Scene;
class TracedScene;

// What to render: a band of rows [rowBegin, rowEnd) of a width x height image
// (row 0 at the bottom), so a caller may split an image into bands and render
// each on its own. The whole image by default. The driver traces rays and
// paths; the scanline renderer draws with GL on the caller's thread instead.
struct RenderJob {
    RenderType type = RenderType::ray;
    int width = 0;
    int height = 0;
    int rowBegin = 0;
    int rowEnd = -1;  // -1: up to the top row
    int threads = 0;  // 0: one per core
    // Path tracer: samples at the primary hit and the seed from which every
    // pixel's own random stream is derived.
    int samples = defaultPathSamples;
    std::uint64_t seed = 1;
    TraceAccel accel = TraceAccel::bvh;  // what the tracers find hits with

    int firstRow() const { return rowBegin; }
    int endRow() const { return rowEnd < 0 ? height : rowEnd; }
    int rows() const { return endRow() - firstRow(); }
};

// Renders a job's rows on worker threads through the per-pixel tracing
// functions, handing rows out one at a time so the work stays balanced however
// the cost varies across the image. The caller polls progress and may ask it
// to stop; the scene is only read while the workers run, and must not change
// until finished() (or wait() has returned).
//
// A row is marked done only after all its pixels are in the buffer, so the
// caller may read any row for which rowDone() is true while the others are
// still being traced. Rows not done keep the caller's bytes, except that a row
// cut short by a stop may be partly written.
class RenderDriver {
public:
    RenderDriver();
    ~RenderDriver();  // stops and waits for the workers
    RenderDriver(const RenderDriver&) = delete;
    RenderDriver& operator=(const RenderDriver&) = delete;

    // Sets the camera to the job's image size and prepares the scene for
    // tracing on the calling thread, then starts the workers and returns.
    // buffer holds job.rows() * width RGB triples, the band's bottom row first.
    // False (nothing started) for an unusable job, a scanline job, or while a
    // render is still running.
    bool start(Scene& scene, const RenderJob& job, unsigned char* buffer);
    // The same workers for any per-row work: renderRow(bandRow) is called once
    // for each of rows rows and returns false when it gave up on a stop request.
    using RowFunction = std::function<bool(int bandRow)>;
    bool start(int rows, int threads, RowFunction renderRow);
    // Asks the workers to stop: each ends within the row it is tracing,
    // leaving that row not done. Returns at once.
    void stop() { stopRequested.store(true, std::memory_order_relaxed); }
    bool stopping() const { return stopRequested.load(std::memory_order_relaxed); }
    // True when no worker is tracing any more (also before the first start).
    bool finished() const { return activeWorkers.load(std::memory_order_acquire) == 0; }
    // Waits up to timeout for the workers to end; true when they have.
    bool waitFor(std::chrono::milliseconds timeout);
    // Waits for the workers to end.
    void wait();

    int rows() const { return bandRows; }
    int rowsDone() const { return doneCount.load(std::memory_order_acquire); }
    // Fraction of the band's rows done; never decreases during a render.
    double progress() const { return bandRows > 0 ? static_cast<double>(rowsDone()) / bandRows : 0.0; }
    // Band row index (0 = the band's bottom row).
    bool rowDone(int bandRow) const { return rowFlags[bandRow].load(std::memory_order_acquire) != 0; }
    int threadCount() const { return static_cast<int>(workers.size()); }

private:
    void work();

    RowFunction rowFunction;
    // The scene and its acceleration structure while a trace's workers read them.
    std::unique_ptr<TracedScene> traced;

    std::vector<std::thread> workers;
    std::unique_ptr<std::atomic<unsigned char>[]> rowFlags;
    int bandRows = 0;
    std::atomic<int> nextRow{0};
    std::atomic<int> doneCount{0};
    std::atomic<int> activeWorkers{0};
    std::atomic<bool> stopRequested{false};
    std::mutex endMutex;
    std::condition_variable ended;
};

// Renders a job to the end before returning, calling progress on the calling
// thread about ten times a second and once at the end with the fraction done.
void renderRows(Scene& scene, const RenderJob& job, unsigned char* buffer,
                const std::function<void(double)>& progress = {});

// One per core, at least 1.
int defaultRenderThreads();

// The seed of pixel (x, y)'s random stream, x and y counted in the whole image.
std::uint64_t pixelStreamSeed(std::uint64_t seed, int x, int y, int width);
