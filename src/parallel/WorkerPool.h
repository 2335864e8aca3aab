#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Worker threads that take numbered items (rows, files, ranges) one at a time,
// in order, so the work stays balanced however each item's cost varies. The
// caller polls or waits; a stop ends each worker after the item it is on.
//
// Pools whose workers still run when the program exits are stopped and joined
// first, so no worker reads what static destruction is tearing down, whether
// the program returns from main or exits from a menu.
class WorkerPool {
public:
    // Item item's work; false makes this worker leave (a stop it noticed, or
    // nothing more for it to do).
    using ItemFunction = std::function<bool(long long item)>;

    WorkerPool() = default;
    ~WorkerPool();  // stops and waits for the workers
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Starts threads workers (0: one per core; never more than items), which
    // run items 0 .. items - 1 between them and return at once. wake, when
    // given, is called by stop() after the request is made, to rouse workers
    // waiting on the caller's own conditions. False (nothing started) while
    // the workers of the last start have not been waited for, or for no items.
    bool start(long long items, int threads, ItemFunction run, std::function<void()> wake = {});
    // Asks the workers to stop and returns at once.
    void stop();
    bool stopping() const { return stopRequested.load(std::memory_order_relaxed); }
    // True when no worker runs any more (also before the first start).
    bool finished() const { return activeWorkers.load(std::memory_order_acquire) == 0; }
    // Waits up to timeout for the workers to end; true when they have.
    bool waitFor(std::chrono::milliseconds timeout);
    // Waits for the workers to end and lets the pool start again.
    void wait();
    // The workers of the last start, until wait() has returned.
    int threadCount() const { return static_cast<int>(workers.size()); }

private:
    void work();

    ItemFunction runItem;
    std::function<void()> wakeWorkers;
    long long itemCount = 0;
    std::vector<std::thread> workers;
    std::atomic<long long> nextItem{0};
    std::atomic<int> activeWorkers{0};
    std::atomic<bool> stopRequested{false};
    std::mutex endMutex;
    std::condition_variable ended;
};

// One per core, at least 1.
int defaultThreadCount();

// Runs run(i) for every i in [0, count) on up to threads threads (0: one per
// core), the calling thread among them, handing indices out one at a time;
// returns when all are done.
void parallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& run);
