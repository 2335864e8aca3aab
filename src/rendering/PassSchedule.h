#pragma once

#include <cstddef>
#include <vector>

// The samples a pixel holds after each pass of a progressive render of
// samples per pixel: 1, 2, 4, 8, 16, 32, then 16 more each pass, the last samples.
std::vector<int> passSampleCounts(int samples);

// The passes of one render: how many samples each adds, and whether a time
// limit lets the next one run. A render in one pass has the single end samples.
class PassSchedule {
public:
    PassSchedule() = default;
    PassSchedule(int samples, bool progressive, double timeLimit);

    int passes() const { return static_cast<int>(ends.size()); }
    bool progressive() const { return ends.size() > 1; }
    // Samples a pixel holds before and after pass `pass`.
    int begin(int pass) const { return pass > 0 ? ends[static_cast<std::size_t>(pass - 1)] : 0; }
    int end(int pass) const { return ends[static_cast<std::size_t>(pass)]; }
    int samples() const { return ends.empty() ? 0 : ends.back(); }
    // Whether the pass after `pass` is to run, pass having ended elapsed
    // seconds after the start and taken took seconds: the next pass is
    // guessed to cost what this one did per sample, and runs only when it
    // would end within the time limit.
    bool nextFits(int pass, double elapsed, double took) const;

private:
    std::vector<int> ends;
    double timeLimit = 0;
};
