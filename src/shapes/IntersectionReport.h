#pragma once

#include <ostream>

// A five-dimensional Halton sequence in bases 2, 3, 5, 7 and 11, stepped incrementally.
class Halton5 {
public:
    void advance();
    double operator[](int k) const { return h[k]; }

private:
    double h[5] = {0, 0, 0, 0, 0};
};

constexpr int reportRays = 1638;
// The generator is stepped once per unit of seed before the first ray; larger
// seeds would keep the window from answering for many seconds.
constexpr int maxReportSeed = 10000000;

// Four lines per ray (cube, cylinder, cone, sphere) for rays seed .. seed + 1637 of the sequence.
void writeIntersectionReport(std::ostream& out, int seed);

// Replaces the file at path with the report; false when it could not be opened or written.
bool writeIntersectionReportFile(const char* path, int seed);
