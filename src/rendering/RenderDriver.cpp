#include "rendering/RenderDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "rendering/PixelSampler.h"
#include "rendering/Sampling.h"
#include "rendering/Tracing.h"
#include "scene/Scene.h"

namespace {

// The most samples a progressive pass adds: a new picture at least every 16
// samples' time, yet few passes, since each traces every primary ray again.
constexpr int kMaxPassSamples = 16;

void putLinear(const Color3& c, float* out) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
}

// Clamped to 0 .. 1, NaN to 0, as colorByte reads a component.
float unitClamp(float c) { return c > 0 ? (c < 1 ? c : 1.0f) : 0.0f; }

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

int defaultRenderThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

RenderDriver::RenderDriver() = default;

RenderDriver::~RenderDriver() {
    stop();
    wait();
}

const PixelSampler* pixelSamplerFor(RenderType type) {
    switch (type) {
        case RenderType::path:
            return &pathSampler();
        case RenderType::physical:
            return &physicalSampler();
        default:
            return nullptr;
    }
}

std::vector<int> passSampleCounts(int samples) {
    std::vector<int> ends;
    for (int n = 1;; n += std::min(n, kMaxPassSamples)) {
        if (n >= samples) {
            ends.push_back(samples);
            return ends;
        }
        ends.push_back(n);
    }
}

bool RenderDriver::start(Scene& scene, const RenderJob& job, unsigned char* buffer) {
    const PixelSampler* sampler = pixelSamplerFor(job.type);
    if (!workers.empty() || !buffer || job.type == RenderType::scanline || job.width < 2 || job.height < 2 ||
        job.firstRow() < 0 || job.endRow() > job.height || job.rows() <= 0 || job.aa < 1 ||
        job.aa > kMaxAntiAliasing || (sampler && job.samples < 1) || !(job.timeLimit >= 0))
        return false;
    const size_t rowBytes = static_cast<size_t>(job.width) * 3;
    const std::vector<int> ends = sampler && job.progressive ? passSampleCounts(job.samples)
                                                             : std::vector<int>{sampler ? job.samples : 1};
    const bool progressive = ends.size() > 1;
    if (progressive) {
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
        picture = buffer;
        linearPicture = job.linear;
        pictureBytes = pixels * 3;
    }
    // The tracers' set-up, once per render before any row: the camera's image
    // size and the acceleration structure over the flattened root. From here
    // on the scene is only read.
    scene.setImageSize(job.width, job.height);
    const PrimaryRays rays(scene);
    boundSampler.reset();
    traced = std::make_unique<TracedScene>(scene, job.accel);
    const TracedScene& shared = *traced;
    timeLimit = job.timeLimit;
    if (sampler) {
        boundSampler = sampler->forRender(shared, job);
        if (boundSampler) sampler = boundSampler.get();
    }

    if (progressive) {
        unsigned char* const bytes = passBytes.data();
        float* const floats = passLinear.empty() ? nullptr : passLinear.data();
        const size_t passSize = pictureBytes;
        return startPasses(job.rows(), job.threads, ends,
                           [this, &shared, sampler, rays, job, bytes, floats, passSize](int band, int pass) {
                               const int y = job.firstRow() + band;
                               const int first = pass > 0 ? passEnds[pass - 1] : 0;
                               const int last = passEnds[pass];
                               const size_t row = static_cast<size_t>(band) * static_cast<size_t>(job.width);
                               const size_t at = (pass & 1) * passSize + row * 3;
                               unsigned char* out = bytes + at;
                               float* linear = floats ? floats + at : nullptr;
                               for (int x = 0; x < job.width; ++x, out += 3) {
                                   if (stopping()) return false;
                                   Color3& sum = sums[row + x];
                                   std::uint64_t& state = states[row + x];
                                   if (pass == 0) state = sampler->firstState(job.seed, x, y, job.width);
                                   sampler->addSamples(shared, rays, x, y, first, last, sum, state);
                                   const Color3 average = sampleAverage(sum, last);
                                   sampler->encode(average, out);
                                   if (linear) putLinear(average, linear + 3 * static_cast<size_t>(x));
                               }
                               return true;
                           });
    }
    return startPasses(
        job.rows(), job.threads, ends, [this, &shared, sampler, rays, job, buffer, rowBytes](int band, int) {
            const int y = job.firstRow() + band;
            unsigned char* out = buffer + static_cast<size_t>(band) * rowBytes;
            float* linear = job.linear ? job.linear + static_cast<size_t>(band) * rowBytes : nullptr;
            for (int x = 0; x < job.width; ++x, out += 3) {
                if (stopping()) return false;
                Color3 colour;
                if (sampler) {
                    std::uint64_t state = sampler->firstState(job.seed, x, y, job.width);
                    Color3 sum;
                    sampler->addSamples(shared, rays, x, y, 0, job.samples, sum, state);
                    colour = sampleAverage(sum, job.samples);
                    sampler->encode(colour, out);
                } else if (job.aa == 1) {
                    colour = shadeRay(shared, rays.origin(), rays.direction(x, y), 0);
                    out[0] = colorByte(colour.r);
                    out[1] = colorByte(colour.g);
                    out[2] = colorByte(colour.b);
                } else {
                    colour = antiAliasedPixel(shared, rays, x, y, job, out);
                }
                if (linear) putLinear(colour, linear + 3 * static_cast<size_t>(x));
            }
            return true;
        });
}

bool RenderDriver::start(int rows, int threads, RowFunction renderRow) {
    if (!renderRow) return false;
    return startPasses(rows, threads, {1}, [row = std::move(renderRow)](int band, int) { return row(band); });
}

bool RenderDriver::startPasses(int rows, int threads, std::vector<int> ends, PassRowFunction renderRow) {
    if (!workers.empty() || rows <= 0 || !renderRow || ends.empty()) return false;
    rowFunction = std::move(renderRow);
    passEnds = std::move(ends);
    if (passEnds.size() == 1) releasePassState();
    bandRows = rows;
    rowFlags = std::make_unique<std::atomic<unsigned char>[]>(static_cast<size_t>(bandRows));
    for (int i = 0; i < bandRows; ++i) rowFlags[i].store(0, std::memory_order_relaxed);
    nextItem.store(0);
    doneCount.store(0);
    passesDone.store(0);
    if (passEnds.size() > 1)
        for (int i = 0; i < bandRows; ++i) rowPasses[i].store(0, std::memory_order_relaxed);
    for (int i = 0; i < 2; ++i) {
        passRows[i].store(0);
        passPending[i] = false;
    }
    lastPass.store(static_cast<int>(passEnds.size()) - 1);
    samplesDone.store(0);
    samplesTotal = static_cast<long long>(bandRows) * passEnds.back();
    stopRequested.store(false);
    startTime = passStartTime = std::chrono::steady_clock::now();

    const int count = std::max(1, std::min(threads > 0 ? threads : defaultRenderThreads(), bandRows));
    activeWorkers.store(count, std::memory_order_release);
    registerDriver(this);
    workers.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) workers.emplace_back([this] { work(); });
    return true;
}

void RenderDriver::stop() {
    stopRequested.store(true, std::memory_order_relaxed);
    // Workers waiting for a pass to end wake up and leave.
    { const std::lock_guard<std::mutex> lock(passMutex); }
    passEnded.notify_all();
}

void RenderDriver::wait() {
    for (std::thread& worker : workers) worker.join();
    if (!workers.empty()) {
        unregisterDriver(this);
        releasePassState();
    }
    workers.clear();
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
    return samplesTotal > 0 ? static_cast<double>(samplesDone.load(std::memory_order_acquire)) /
                                  static_cast<double>(samplesTotal)
                            : 0.0;
}

int RenderDriver::samplesReached() const {
    const int done = passesDone.load(std::memory_order_acquire);
    return done > 0 ? passEnds[static_cast<size_t>(done - 1)] : 0;
}

void RenderDriver::copyPicture(unsigned char* out) const {
    const std::lock_guard<std::mutex> lock(passMutex);
    if (picture) std::memcpy(out, picture, pictureBytes);
}

void RenderDriver::work() {
    const long long rows = bandRows;
    const bool passes = passEnds.size() > 1;
    // Items are taken in order, pass after pass. A row of a pass waits for
    // that row of the pass before, so each pixel takes its samples in order,
    // and for the pass before that to be published, since every other pass
    // writes the same bytes: two passes at most are in flight, so one slow
    // row holds up no worker until the pass after it.
    while (!stopping()) {
        const long long item = nextItem.fetch_add(1, std::memory_order_relaxed);
        const int pass = static_cast<int>(item / rows);
        const int band = static_cast<int>(item % rows);
        if (pass > lastPass.load(std::memory_order_acquire)) break;
        auto ready = [this, pass, band] {
            return passesDone.load(std::memory_order_acquire) >= pass - 1 &&
                   rowPasses[band].load(std::memory_order_acquire) >= pass;
        };
        if (pass > 0 && !ready()) {
            std::unique_lock<std::mutex> lock(passMutex);
            passEnded.wait(lock, [this, pass, &ready] {
                return ready() || stopping() || pass > lastPass.load(std::memory_order_acquire);
            });
            if (stopping() || pass > lastPass.load(std::memory_order_acquire)) break;
        }
        if (!rowFunction(band, pass)) break;
        const int previous = pass > 0 ? passEnds[static_cast<size_t>(pass - 1)] : 0;
        samplesDone.fetch_add(passEnds[static_cast<size_t>(pass)] - previous, std::memory_order_acq_rel);
        if (pass == 0) rowFlags[band].store(1, std::memory_order_release);
        doneCount.fetch_add(1, std::memory_order_acq_rel);
        if (passes) rowPasses[band].store(pass + 1, std::memory_order_release);
        const bool passComplete = passRows[pass & 1].fetch_add(1, std::memory_order_acq_rel) + 1 == rows;
        if (!passes && !passComplete) continue;
        {
            const std::lock_guard<std::mutex> lock(passMutex);
            if (passComplete) endPassLocked(pass);
        }
        passEnded.notify_all();
    }
    const std::lock_guard<std::mutex> lock(endMutex);
    if (activeWorkers.fetch_sub(1, std::memory_order_acq_rel) == 1) ended.notify_all();
}

void RenderDriver::endPassLocked(int pass) {
    using Seconds = std::chrono::duration<double>;
    const auto now = std::chrono::steady_clock::now();
    passPending[pass & 1] = true;
    // Passes are published in order: a pass may end while the one before
    // still has a row being traced.
    for (int p = passesDone.load(std::memory_order_acquire);
         p <= lastPass.load(std::memory_order_acquire) && passPending[p & 1];
         p = passesDone.load(std::memory_order_acquire)) {
        passPending[p & 1] = false;
        passRows[p & 1].store(0, std::memory_order_release);
        const size_t next = static_cast<size_t>(p) + 1;
        bool last = next >= passEnds.size();
        if (!last && timeLimit > 0) {
            // The next pass is guessed to cost what this one did per sample.
            const double elapsed = Seconds(now - startTime).count();
            const double took = Seconds(now - passStartTime).count();
            const int taken = passEnds[next - 1] - (p > 0 ? passEnds[next - 2] : 0);
            const double nextTakes = took * (passEnds[next] - passEnds[next - 1]) / taken;
            last = elapsed + nextTakes > timeLimit;
        }
        if (picture) std::memcpy(picture, passBytes.data() + (p & 1) * pictureBytes, pictureBytes);
        if (linearPicture)
            std::memcpy(linearPicture, passLinear.data() + (p & 1) * pictureBytes,
                        pictureBytes * sizeof(float));
        if (last) lastPass.store(p, std::memory_order_release);
        passStartTime = now;
        passesDone.store(p + 1, std::memory_order_release);
    }
}

Color3 RenderDriver::antiAliasedPixel(const TracedScene& traced, const PrimaryRays& rays, int x, int y,
                                      const RenderJob& job, unsigned char* out) {
    // Stratified: one jittered ray in each of aa x aa cells of the pixel, the
    // jitter drawn from the pixel's own stream; clamped colours averaged.
    Random15 random(pixelStreamSeed(job.seed, x, y, job.width));
    const double cell = 1.0 / job.aa;
    Color3 sum;
    for (int j = 0; j < job.aa; ++j) {
        for (int i = 0; i < job.aa; ++i) {
            const double fx = x - 0.5 + (i + random.next()) * cell;
            const double fy = y - 0.5 + (j + random.next()) * cell;
            const Color3 c = shadeRay(traced, rays.origin(), rays.direction(fx, fy), 0);
            sum += Color3(unitClamp(c.r), unitClamp(c.g), unitClamp(c.b));
        }
    }
    const Color3 average = sampleAverage(sum, job.aa * job.aa);
    out[0] = colorByte(average.r);
    out[1] = colorByte(average.g);
    out[2] = colorByte(average.b);
    return average;
}

bool RenderDriver::waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(endMutex);
    return ended.wait_for(lock, timeout, [this] { return finished(); });
}

int renderRows(Scene& scene, const RenderJob& job, unsigned char* buffer,
               const std::function<void(double)>& progress) {
    RenderDriver driver;
    if (!driver.start(scene, job, buffer)) return 0;
    do {
        if (progress) progress(driver.progress());
    } while (!driver.waitFor(std::chrono::milliseconds(100)));
    driver.wait();
    if (progress) progress(driver.progress());
    return driver.isProgressive() ? driver.samplesReached() : job.samples;
}
