/*
 * Runs numbered items on threads that claim the next index from a shared atomic counter, so no
 * index is handed out twice in a run. A pool goes from start() through work() to wait(), which
 * joins the threads and must come before another start(). Started pools stay in a mutex-guarded
 * list until wait() removes them, and an exit handler stops and joins those still listed.
 * parallelFor() uses the same counter scheme with threads of its own.
 */
#include "parallel/WorkerPool.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Pools whose workers may still run; the program's end stops and joins them.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<WorkerPool*>& runningPools() {
    static std::vector<WorkerPool*> pools;
    return pools;
}
void stopAllAtExit() {
    std::vector<WorkerPool*> pools;
    {
        const std::lock_guard<std::mutex> lock(registryMutex());
        // Copied so the lock is released before wait(), which calls unregisterPool(): that takes
        // the same mutex and erases from the list being walked.
        pools = runningPools();
    }
    for (WorkerPool* pool : pools) {
        pool->stop();
        pool->wait();
    }
}
void registerPool(WorkerPool* pool) {
    static std::once_flag atExit;
    std::call_once(atExit, [] {
        // Built before the handler is registered, so they outlive its run at exit.
        registryMutex();
        runningPools();
        std::atexit(stopAllAtExit);
    });
    const std::lock_guard<std::mutex> lock(registryMutex());
    runningPools().push_back(pool);
}
void unregisterPool(WorkerPool* pool) {
    const std::lock_guard<std::mutex> lock(registryMutex());
    std::vector<WorkerPool*>& pools = runningPools();
    pools.erase(std::remove(pools.begin(), pools.end(), pool), pools.end());
}

}  // namespace

int defaultThreadCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

WorkerPool::~WorkerPool() {
    stop();
    wait();
}

bool WorkerPool::start(long long items, int threads, ItemFunction run, std::function<void()> wake) {
    if (!workers.empty() || items <= 0 || !run) return false;
    runItem = std::move(run);
    wakeWorkers = std::move(wake);
    itemCount = items;
    nextItem.store(0);
    stopRequested.store(false);
    const long long wanted = threads > 0 ? threads : defaultThreadCount();
    // At least one worker and no more than there are items: 3 items with 8 threads wanted give 3.
    const int count = static_cast<int>(std::max(1LL, std::min(wanted, items)));
    // Set before any thread exists; otherwise a worker that ends at once could decrement first,
    // and finished() could be true too early.
    activeWorkers.store(count, std::memory_order_release);
    registerPool(this);
    workers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) workers.emplace_back([this] { work(); });
    return true;
}

void WorkerPool::stop() {
    stopRequested.store(true, std::memory_order_relaxed);
    if (wakeWorkers) wakeWorkers();
}

void WorkerPool::work() {
    while (!stopping()) {
        const long long item = nextItem.fetch_add(1, std::memory_order_relaxed);
        if (item >= itemCount || !runItem(item)) break;
    }
    // waitFor() checks finished() under this mutex, so the last worker's notification cannot fall
    // between that check and the sleep and be lost.
    const std::lock_guard<std::mutex> lock(endMutex);
    if (activeWorkers.fetch_sub(1, std::memory_order_acq_rel) == 1) ended.notify_all();
}

bool WorkerPool::waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(endMutex);
    return ended.wait_for(lock, timeout, [this] { return finished(); });
}

void WorkerPool::wait() {
    for (std::thread& worker : workers) worker.join();
    // Only after the joins, so the pool stays listed while a worker may run. A pool with no
    // workers skips this, which makes a repeated wait() harmless.
    if (!workers.empty()) unregisterPool(this);
    workers.clear();
}

void parallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& run) {
    if (count == 0) return;
    const std::size_t wanted = static_cast<std::size_t>(threads > 0 ? threads : defaultThreadCount());
    // The caller works too, hence one less: 10 items on 4 threads start 3 helpers. The early
    // return for zero items keeps this from wrapping around.
    const std::size_t helpers = std::min(wanted, count) - 1;
    std::atomic<std::size_t> next{0};
    auto work = [&next, count, &run] {
        for (std::size_t i = next++; i < count; i = next++) run(i);
    };
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
}
