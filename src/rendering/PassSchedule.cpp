#include "rendering/PassSchedule.h"

#include <algorithm>

namespace {

// The most samples a progressive pass adds: a new picture at least every 16
// samples' time, yet few passes, since each traces every primary ray again.
constexpr int kMaxPassSamples = 16;

}  // namespace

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

PassSchedule::PassSchedule(int samples, bool progressive, double timeLimit)
    : ends(progressive ? passSampleCounts(samples) : std::vector<int>{samples}), timeLimit(timeLimit) {}

bool PassSchedule::nextFits(int pass, double elapsed, double took) const {
    const int next = pass + 1;
    if (next >= passes()) return false;
    if (!(timeLimit > 0)) return true;
    const double nextTakes = took * (end(next) - begin(next)) / (end(pass) - begin(pass));
    return !(elapsed + nextTakes > timeLimit);
}
