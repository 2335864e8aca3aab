/*
 * Renders rows on a pool of workers, in one go or in progressive passes. start() checks the job,
 * builds the traced scene and its sampler, and gives startPasses() a function that traces one row
 * of one pass. The pool feeds item numbers to runItem(), and the worker that finishes a pass's
 * last row calls endPassLocked() to publish it. Progressive rows go to one of two slots in
 * passBytes, and passMutex keeps the copy into the caller's buffer apart from copyPicture(). A
 * driver whose pool still has threads refuses a new start.
 */
#include "rendering/RenderDriver.h"

#include <cstring>
#include <new>

#include "rendering/PixelSampler.h"
#include "rendering/SamplerFactory.h"
#include "rendering/Tracing.h"
#include "scene/Scene.h"

namespace {

void putLinear(const Color3& c, float* out) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
}

}  // namespace

RenderDriver::RenderDriver() = default;

RenderDriver::~RenderDriver() {
    // Workers call back into this object, so they must be told to stop and waited for before its
    // members go.
    stop();
    wait();
}

bool RenderDriver::start(const Scene& scene, const RenderJob& job, unsigned char* buffer) {
    const bool sampled = samplesPaths(job.type);
    // Sides under 2 are refused because the film mapping divides by width - 1 and height - 1. The
    // negated test on timeLimit also turns away NaN.
    if (pool.threadCount() > 0 || !buffer || job.type == RenderType::scanline || job.width < 2 ||
        job.height < 2 || job.firstRow() < 0 || job.endRow() > job.height || job.rows() <= 0 || job.aa < 1 ||
        job.aa > kMaxAntiAliasing || (sampled && job.samples < 1) || !(job.timeLimit >= 0))
        return false;
    // A type that does not sample paths gets one sample in one go; its anti-aliasing happens
    // inside the sampler.
    PassSchedule passes(sampled ? job.samples : 1, sampled && job.progressive, job.timeLimit);
    if (passes.progressive()) {
        const size_t pixels = static_cast<size_t>(job.width) * static_cast<size_t>(job.rows());
        try {
            sums.assign(pixels, Color3());
            states.assign(pixels, 0);
            passBytes.assign(pixels * 6, 0);  // two passes in flight
            if (job.linear) passLinear.assign(pixels * 6, 0.0f);
            rowPasses = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(job.rows()));
        } catch (const std::bad_alloc&) {
            releasePassState();
            return false;
        }
        // Workers write through these pointers until the render ends, so the caller must keep both
        // buffers alive until wait() returns.
        picture = buffer;
        linearPicture = job.linear;
        pictureBytes = pixels * 3;
    }
    // The tracers' set-up, once per render before any row: the camera at the
    // image size and the acceleration structure over the flattened root. From
    // here on the scene is only read.
    sampler.reset();
    // The old sampler is dropped before this, since a sampler may hold a reference to the traced
    // scene being replaced, as RaySampler does.
    traced = std::make_unique<TracedScene>(scene, job.width, job.height, job.accel);
    sampler = makePixelSampler(*traced, job);
    return startPasses(job.rows(), job.threads, std::move(passes),
                       [this, job, buffer](int band, int pass) { return traceRow(band, pass, job, buffer); });
}

bool RenderDriver::traceRow(int band, int pass, const RenderJob& job, unsigned char* buffer) {
    // Buffers are indexed by band, but seeds and rays use the row in the whole image, so a pixel
    // comes out the same when only some rows are rendered: firstRow 40 and band 2 trace y = 42.
    const int y = job.firstRow() + band;
    const size_t row = static_cast<size_t>(band) * static_cast<size_t>(job.width);
    if (schedule.progressive()) {
        const int first = schedule.begin(pass);
        const int last = schedule.end(pass);
        // Even passes use the first slot and odd ones the second. For 4 x 2 pixels pictureBytes is
        // 24, so pass 1, band 1 starts at 24 + 12 = 36, in bytes for out and in floats for linear.
        const size_t at = (pass & 1) * pictureBytes + row * 3;
        unsigned char* out = passBytes.data() + at;
        float* linear = passLinear.empty() ? nullptr : passLinear.data() + at;
        for (int x = 0; x < job.width; ++x, out += 3) {
            if (stopping()) return false;
            Color3& sum = sums[row + x];
            std::uint64_t& state = states[row + x];
            // Only the first pass seeds the state; later ones resume where the pixel's last sample
            // left it.
            if (pass == 0) state = sampler->firstState(job.seed, x, y, job.width);
            sampler->addSamples(x, y, first, last, sum, state);
            // The sum holds samples 0 up to last, from earlier passes too, so it is divided by
            // last and not by last - first.
            const Color3 average = sampleAverage(sum, last);
            sampler->encode(average, out);
            if (linear) putLinear(average, linear + 3 * static_cast<size_t>(x));
        }
        return true;
    }
    const int samples = schedule.samples();
    unsigned char* out = buffer + row * 3;
    float* linear = job.linear ? job.linear + row * 3 : nullptr;
    for (int x = 0; x < job.width; ++x, out += 3) {
        if (stopping()) return false;
        std::uint64_t state = sampler->firstState(job.seed, x, y, job.width);
        Color3 sum;
        sampler->addSamples(x, y, 0, samples, sum, state);
        const Color3 colour = sampleAverage(sum, samples);
        sampler->encode(colour, out);
        if (linear) putLinear(colour, linear + 3 * static_cast<size_t>(x));
    }
    return true;
}

bool RenderDriver::start(int rows, int threads, RowFunction renderRow) {
    // Tested here because the lambda below is never empty, so startPasses() could not notice an
    // empty renderRow inside it.
    if (!renderRow) return false;
    return startPasses(rows, threads, PassSchedule(1, false, 0),
                       [row = std::move(renderRow)](int band, int) { return row(band); });
}

bool RenderDriver::startPasses(int rows, int threads, PassSchedule passes, PassRowFunction renderRow) {
    if (pool.threadCount() > 0 || rows <= 0 || !renderRow || passes.passes() == 0) return false;
    rowFunction = std::move(renderRow);
    schedule = std::move(passes);
    // With picture null, endPassLocked() and copyPicture() copy nothing; rows of a render in one
    // go write straight to the caller's buffer.
    if (!schedule.progressive()) releasePassState();
    bandRows = rows;
    rowFlags = std::make_unique<std::atomic<unsigned char>[]>(static_cast<size_t>(bandRows));
    for (int i = 0; i < bandRows; ++i) rowFlags[i].store(0, std::memory_order_relaxed);
    doneCount.store(0);
    passesDone.store(0);
    if (schedule.progressive())
        for (int i = 0; i < bandRows; ++i) rowPasses[i].store(0, std::memory_order_relaxed);
    for (int i = 0; i < 2; ++i) {
        passRows[i].store(0);
        passPending[i] = false;
    }
    lastPass.store(schedule.passes() - 1);
    samplesDone.store(0);
    // Widened before multiplying: 4096 rows of 1 << 20 samples make 2^32, too many for an int.
    samplesTotal = static_cast<long long>(bandRows) * schedule.samples();
    startTime = passStartTime = std::chrono::steady_clock::now();
    // Workers waiting for a pass to end wake up on a stop and leave.
    auto wake = [this] {
        { const std::lock_guard<std::mutex> lock(passMutex); }
        // Taking the mutex first means a worker that has just found no reason to leave is already
        // asleep by now, so it cannot miss this call.
        passEnded.notify_all();
    };
    return pool.start(
        static_cast<long long>(bandRows) * schedule.passes(), threads,
        [this](long long item) { return runItem(item); }, wake);
}

void RenderDriver::stop() { pool.stop(); }

void RenderDriver::wait() {
    const bool started = pool.threadCount() > 0;
    pool.wait();
    if (started) releasePassState();
}

void RenderDriver::releasePassState() {
    sums = {};
    states = {};
    passBytes = {};
    passLinear = {};
    rowPasses.reset();
    picture = nullptr;
    linearPicture = nullptr;
    pictureBytes = 0;
}

double RenderDriver::progress() const {
    // Counts samples per row, not per pixel. A time limit that cuts off later passes can leave the
    // final value below 1.
    return samplesTotal > 0 ? static_cast<double>(samplesDone.load(std::memory_order_acquire)) /
                                  static_cast<double>(samplesTotal)
                            : 0.0;
}

int RenderDriver::samplesReached() const {
    const int done = passesDone.load(std::memory_order_acquire);
    // Counts published passes only, so it matches what the picture shows; 0 before the first.
    return done > 0 ? schedule.end(done - 1) : 0;
}

void RenderDriver::copyPicture(unsigned char* out, float* linearOut) const {
    // Held while a pass is published too, so the copy never mixes two passes. Without progressive
    // passes both outputs stay untouched.
    const std::lock_guard<std::mutex> lock(passMutex);
    if (picture) std::memcpy(out, picture, pictureBytes);
    if (linearOut && linearPicture) std::memcpy(linearOut, linearPicture, pictureBytes * sizeof(float));
}

bool RenderDriver::runItem(long long item) {
    // Items are taken in order, pass after pass. A row of a pass waits for
    // that row of the pass before, so each pixel takes its samples in order,
    // and for the pass before that to be published, since every other pass
    // writes the same bytes: two passes at most are in flight, so one slow
    // row holds up no worker until the pass after it.
    const long long rows = bandRows;
    const bool passes = schedule.progressive();
    // With 100 rows, item 250 is pass 2, band 50. It needs pass 0 published, whose slot it
    // overwrites, and band 50 finished in pass 1.
    const int pass = static_cast<int>(item / rows);
    const int band = static_cast<int>(item % rows);
    if (pass > lastPass.load(std::memory_order_acquire)) return false;
    auto ready = [this, pass, band] {
        return passesDone.load(std::memory_order_acquire) >= pass - 1 &&
               rowPasses[band].load(std::memory_order_acquire) >= pass;
    };
    if (pass > 0 && !ready()) {
        std::unique_lock<std::mutex> lock(passMutex);
        passEnded.wait(lock, [this, pass, &ready] {
            return ready() || stopping() || pass > lastPass.load(std::memory_order_acquire);
        });
        // The wait also ends on a stop or when the time limit lowers lastPass, so waking does not
        // mean the row may be traced.
        if (stopping() || pass > lastPass.load(std::memory_order_acquire)) return false;
    }
    if (!rowFunction(band, pass)) return false;
    samplesDone.fetch_add(schedule.end(pass) - schedule.begin(pass), std::memory_order_acq_rel);
    if (pass == 0) rowFlags[band].store(1, std::memory_order_release);
    doneCount.fetch_add(1, std::memory_order_acq_rel);
    // Stored after the row's sums and states are written; the acquire in ready() then lets the
    // next pass's worker see them.
    if (passes) rowPasses[band].store(pass + 1, std::memory_order_release);
    // Each row adds one, so exactly one worker sees the full count and ends the pass.
    const bool passComplete = passRows[pass & 1].fetch_add(1, std::memory_order_acq_rel) + 1 == rows;
    // In one go nobody waits for single rows, so only the last takes the lock. Progressive rows go
    // on to notify, since a worker may be waiting for this very band.
    if (!passes && !passComplete) return true;
    {
        const std::lock_guard<std::mutex> lock(passMutex);
        if (passComplete) endPassLocked(pass);
    }
    passEnded.notify_all();
    return true;
}

void RenderDriver::endPassLocked(int pass) {
    using Seconds = std::chrono::duration<double>;
    const auto now = std::chrono::steady_clock::now();
    // Pass 1 can get here first if pass 0's last worker has marked its row but not yet taken the
    // lock. Pass 1 then only leaves its flag, and pass 0's call publishes both.
    passPending[pass & 1] = true;
    // Passes are published in order: a pass may end while the one before
    // still has a row being traced.
    for (int p = passesDone.load(std::memory_order_acquire);
         p <= lastPass.load(std::memory_order_acquire) && passPending[p & 1];
         p = passesDone.load(std::memory_order_acquire)) {
        passPending[p & 1] = false;
        passRows[p & 1].store(0, std::memory_order_release);
        const bool last =
            !schedule.nextFits(p, Seconds(now - startTime).count(), Seconds(now - passStartTime).count());
        if (picture) std::memcpy(picture, passBytes.data() + (p & 1) * pictureBytes, pictureBytes);
        if (linearPicture)
            std::memcpy(linearPicture, passLinear.data() + (p & 1) * pictureBytes,
                        pictureBytes * sizeof(float));
        // Ends the loop as well: a later pass already pending stays unpublished, and
        // samplesReached() agrees with the picture.
        if (last) lastPass.store(p, std::memory_order_release);
        passStartTime = now;
        // Must follow the copy and the reset of passRows, as it lets pass p + 2 start writing to
        // the same slot and counter.
        passesDone.store(p + 1, std::memory_order_release);
    }
}

int renderRows(const Scene& scene, const RenderJob& job, unsigned char* buffer,
               const std::function<void(double)>& progress) {
    RenderDriver driver;
    if (!driver.start(scene, job, buffer)) return 0;
    do {
        if (progress) progress(driver.progress());
    } while (!driver.waitFor(std::chrono::milliseconds(100)));
    driver.wait();
    if (progress) progress(driver.progress());
    // Still valid after wait(), which releases the pass buffers but leaves passesDone and the
    // schedule alone. A refused job returned 0 above.
    return driver.isProgressive() ? driver.samplesReached() : job.samples;
}
