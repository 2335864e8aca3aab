#pragma once

#include <algorithm>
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
#include "rendering/Sampling.h"  // pixelStreamSeed: callers seed pixels as the driver does
#include "scene/Color3.h"
#include "rendering/TraceAccel.h"
#include "rendering/TracingConstants.h"

class Scene;
class TracedScene;
class PrimaryRays;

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
    // Sampled types (the path tracer): samples per pixel, for the path tracer
    // those at the primary hit. The seed from which every pixel's own random
    // stream is derived (also the ray tracer's jitter with aa above 1).
    int samples = defaultPathSamples;
    std::uint64_t seed = defaultRenderSeed;
    // Physical path tracer: scattering events after the camera's hit, at most.
    int maxDepth = defaultMaxDepth;
    // When set, also receives each pixel's linear colour, laid out like the
    // bytes: the ray tracer's before clamping (with aa, the mean of the clamped
    // rays), the sampled types' sample average before their encoding.
    float* linear = nullptr;
    // Sampled types: render the whole band in passes of growing sample counts
    // (1, 2, 4, 8, 16, 32, then 16 more a pass), publishing the running average
    // after each; the last picture is the same bytes as one pass.
    bool progressive = false;
    // Progressive: end after the pass where the next one would end later than
    // this many seconds from the start (0: no limit). The first pass always runs.
    double timeLimit = 0;
    // Ray tracer: aa x aa stratified jittered rays per pixel, box filtered; 1 is one central ray.
    int aa = 1;
    TraceAccel accel = TraceAccel::bvh;  // what the tracers find hits with

    int firstRow() const { return rowBegin; }
    int endRow() const { return rowEnd < 0 ? height : rowEnd; }
    int rows() const { return endRow() - firstRow(); }
};

class PixelSampler;
// The sampler of a sampled render type, or null for the others.
const PixelSampler* pixelSamplerFor(RenderType type);

// The samples a pixel holds after each pass of a progressive render of
// samples per pixel: 1, 2, 4, 8, 16, 32, then 16 more each pass, the last samples.
std::vector<int> passSampleCounts(int samples);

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
    void stop();
    bool stopping() const { return stopRequested.load(std::memory_order_relaxed); }
    // True when no worker is tracing any more (also before the first start).
    bool finished() const { return activeWorkers.load(std::memory_order_acquire) == 0; }
    // Waits up to timeout for the workers to end; true when they have.
    bool waitFor(std::chrono::milliseconds timeout);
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
    int samplesWanted() const { return passEnds.empty() ? 0 : passEnds.back(); }
    bool isProgressive() const { return passEnds.size() > 1; }
    // Progressive: copies the caller's buffer, which holds the last finished
    // pass's picture, to out while no pass is being published.
    void copyPicture(unsigned char* out) const;
    // Band row index (0 = the band's bottom row).
    bool rowDone(int bandRow) const { return rowFlags[bandRow].load(std::memory_order_acquire) != 0; }
    int threadCount() const { return static_cast<int>(workers.size()); }

private:
    // Row bandRow of pass `pass`; false when it gave up on a stop request.
    using PassRowFunction = std::function<bool(int bandRow, int pass)>;
    bool startPasses(int rows, int threads, std::vector<int> ends, PassRowFunction renderRow);
    void work();
    void endPassLocked(int pass);
    void releasePassState();
    static Color3 antiAliasedPixel(const TracedScene& traced, const PrimaryRays& rays, int x, int y,
                                   const RenderJob& job, unsigned char* out);

    PassRowFunction rowFunction;
    // Progressive: samples after each pass, the pixels' sums and states, the
    // pass being written and where the finished picture goes.
    std::vector<int> passEnds;
    std::vector<Color3> sums;
    std::vector<std::uint64_t> states;
    std::vector<unsigned char> passBytes;
    std::vector<float> passLinear;  // the linear colours likewise, when asked for
    unsigned char* picture = nullptr;
    float* linearPicture = nullptr;
    size_t pictureBytes = 0;
    double timeLimit = 0;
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
    // The scene and its acceleration structure while a trace's workers read them.
    std::unique_ptr<TracedScene> traced;
    // The sampler of a type that builds its own state over the traced scene.
    std::unique_ptr<PixelSampler> boundSampler;

    std::vector<std::thread> workers;
    std::unique_ptr<std::atomic<unsigned char>[]> rowFlags;
    int bandRows = 0;
    std::atomic<long long> nextItem{0};
    std::atomic<long long> doneCount{0};  // rows done, over all passes
    std::atomic<int> activeWorkers{0};
    std::atomic<bool> stopRequested{false};
    std::mutex endMutex;
    std::condition_variable ended;
};

// Renders a job to the end before returning, calling progress on the calling
// thread about ten times a second and once at the end with the fraction done.
// Returns the samples per pixel reached (below job.samples only when a time
// limit ended the passes; 0 when nothing was rendered).
int renderRows(Scene& scene, const RenderJob& job, unsigned char* buffer,
               const std::function<void(double)>& progress = {});

// One per core, at least 1.
int defaultRenderThreads();
