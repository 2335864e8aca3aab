#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "parallel/WorkerPool.h"

namespace {

// Every index once, whatever the counts of items and threads, also when there
// are fewer items than threads or none at all.
TEST(ParallelFor, RunsEveryIndexOnce) {
    const struct {
        std::size_t count;
        int threads;
    } cases[] = {{0, 4}, {1, 4}, {3, 8}, {1000, 1}, {1000, 3}, {1000, 0}};
    for (const auto& c : cases) {
        std::vector<std::atomic<int>> calls(c.count);
        for (auto& n : calls) n = 0;
        parallelFor(c.count, c.threads, [&calls](std::size_t i) { ++calls[i]; });
        for (std::size_t i = 0; i < c.count; ++i)
            ASSERT_EQ(calls[i], 1) << "index " << i << " of " << c.count << ", " << c.threads << " threads";
    }
}

// A stop leaves the remaining items untaken, rouses workers that wait on the
// caller's own condition through wake, and lets the pool start again once waited for.
TEST(WorkerPool, StopEndsWaitingWorkersAndThePoolStartsAgain) {
    WorkerPool pool;
    std::atomic<bool> woken{false};
    std::atomic<long long> taken{0};
    ASSERT_TRUE(pool.start(
        1000000, 3,
        [&](long long) {
            ++taken;
            while (!woken) std::this_thread::sleep_for(std::chrono::microseconds(100));
            return !pool.stopping();
        },
        [&woken] { woken = true; }));
    EXPECT_EQ(pool.threadCount(), 3);
    EXPECT_FALSE(pool.start(1, 1, [](long long) { return true; })) << "started while running";
    pool.stop();
    EXPECT_TRUE(pool.waitFor(std::chrono::seconds(60)));
    pool.wait();
    EXPECT_TRUE(pool.finished());
    EXPECT_LE(taken, 3);

    std::atomic<long long> sum{0};
    ASSERT_TRUE(pool.start(100, 0, [&sum](long long item) {
        sum += item;
        return true;
    }));
    pool.wait();
    EXPECT_EQ(sum, 99 * 100 / 2);
    EXPECT_FALSE(pool.start(0, 2, [](long long) { return true; }));
}

}  // namespace
