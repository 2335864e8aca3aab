#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "parallel/WorkerPool.h"
#include "rendering/PassSchedule.h"
#include "rendering/Sampling.h"  // pixelStreamSeed: callers seed pixels as the driver does
#include "rendering/RenderJob.h"
#include "scene/Color3.h"

class Scene;
class TracedScene;
class PixelSampler;

// Renders a job's rows on a worker pool through the job's pixel sampler,
// handing rows out one at a time so the work stays balanced however the cost
// varies across the image. The caller polls progress and may ask it to stop;
// the scene is only read while the workers run, and must not change until
// finished() (or wait() has returned).
//
// A row is marked done only after all its pixels are in the buffer, so the
// caller may read any row for which rowDone() is true while the others are
// still being traced. Rows not done keep the caller's bytes, except that a row
// cut short by a stop may be partly written.
//
// A progressive job keeps each pixel's linear sum and sampler state between
// passes (20 bytes a pixel, plus 6 for the bytes of two passes). Each pass's
// rows are handed out as above; a row of a pass starts when that row of the
// pass before is done, and each pass's picture reaches the caller's buffer
// whole and in order, under a lock (copyPicture), so a stop leaves the
// picture of the last finished pass. rowDone() is not
// used for them.
class RenderDriver {
public:
    RenderDriver();
    ~RenderDriver();  // stops and waits for the workers
    RenderDriver(const RenderDriver&) = delete;
    RenderDriver& operator=(const RenderDriver&) = delete;

    // Prepares the scene for tracing on the calling thread (its camera at the
    // job's image size, leaving the scene's own alone), then starts the
    // workers and returns. buffer holds job.rows() * width RGB triples, the
    // band's bottom row first. False (nothing started) for an unusable job, a
    // scanline job, or while a render is still running.
    bool start(const Scene& scene, const RenderJob& job, unsigned char* buffer);
    // The same workers for any per-row work: renderRow(bandRow) is called once
    // for each of rows rows and returns false when it gave up on a stop request.
    using RowFunction = std::function<bool(int bandRow)>;
    bool start(int rows, int threads, RowFunction renderRow);
    // Asks the workers to stop: each ends within the row it is tracing,
    // leaving that row not done. Returns at once.
    void stop();
    bool stopping() const { return pool.stopping(); }
    // True when no worker is tracing any more (also before the first start).
    bool finished() const { return pool.finished(); }
    // Waits up to timeout for the workers to end; true when they have.
    bool waitFor(std::chrono::milliseconds timeout) { return pool.waitFor(timeout); }
    // Waits for the workers to end.
    void wait();

    int rows() const { return bandRows; }
    // Rows done (progressive: in the first pass).
    int rowsDone() const {
        return static_cast<int>(std::min<long long>(doneCount.load(std::memory_order_acquire), bandRows));
    }
    // Fraction of the band's rows done (progressive: of its samples); never
    // decreases during a render.
    double progress() const;
    // Progressive: the samples per pixel of the last finished pass (0 before
    // the first), and of the whole job.
    int samplesReached() const;
    int samplesWanted() const { return schedule.samples(); }
    bool isProgressive() const { return schedule.progressive(); }
    // Progressive: copies the caller's buffer, which holds the last finished
    // pass's picture, to out while no pass is being published; its linear
    // colours to linearOut as well, when given and the job asked for them.
    void copyPicture(unsigned char* out, float* linearOut = nullptr) const;
    // Band row index (0 = the band's bottom row).
    bool rowDone(int bandRow) const { return rowFlags[bandRow].load(std::memory_order_acquire) != 0; }
    int threadCount() const { return pool.threadCount(); }

private:
    // Row bandRow of pass `pass`; false when it gave up on a stop request.
    using PassRowFunction = std::function<bool(int bandRow, int pass)>;
    bool startPasses(int rows, int threads, PassSchedule passes, PassRowFunction renderRow);
    bool runItem(long long item);
    void endPassLocked(int pass);
    void releasePassState();
    bool traceRow(int band, int pass, const RenderJob& job, unsigned char* buffer);

    WorkerPool pool;
    PassRowFunction rowFunction;
    PassSchedule schedule;
    // Progressive: the pixels' sums and states, the pass being written and
    // where the finished picture goes.
    std::vector<Color3> sums;
    std::vector<std::uint64_t> states;
    std::vector<unsigned char> passBytes;
    std::vector<float> passLinear;  // the linear colours likewise, when asked for
    unsigned char* picture = nullptr;
    float* linearPicture = nullptr;
    size_t pictureBytes = 0;
    std::chrono::steady_clock::time_point startTime, passStartTime;
    mutable std::mutex passMutex;
    std::condition_variable passEnded;
    std::atomic<int> passesDone{0};
    std::unique_ptr<std::atomic<int>[]> rowPasses;  // passes each row has done
    std::atomic<int> passRows[2] = {};              // rows done of the passes in flight, by parity
    bool passPending[2] = {false, false};           // ended, not yet published
    std::atomic<int> lastPass{0};
    std::atomic<long long> samplesDone{0};
    long long samplesTotal = 0;
    // The scene and its acceleration structure while a trace's workers read
    // them, and the job's sampler over them.
    std::unique_ptr<TracedScene> traced;
    std::unique_ptr<PixelSampler> sampler;

    std::unique_ptr<std::atomic<unsigned char>[]> rowFlags;
    int bandRows = 0;
    std::atomic<long long> doneCount{0};  // rows done, over all passes
};

// Renders a job to the end before returning, calling progress on the calling
// thread about ten times a second and once at the end with the fraction done.
// Returns the samples per pixel reached (below job.samples only when a time
// limit ended the passes; 0 when nothing was rendered).
int renderRows(const Scene& scene, const RenderJob& job, unsigned char* buffer,
               const std::function<void(double)>& progress = {});

// One per core, at least 1.
inline int defaultRenderThreads() { return defaultThreadCount(); }
