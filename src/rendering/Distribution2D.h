#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// A piecewise-constant density over the unit square, proportional to a grid
// of non-negative weights (rows top first, v down from the top): what
// importance sampling of a picture needs. Cumulative sums are kept in single
// precision, one per cell, so a 4096 x 2048 grid costs 32 MiB; a cell's
// density is its cumulative step, so what sample() reports is exactly what
// pdf() gives.
class Distribution2D {
public:
    Distribution2D(const std::vector<float>& weights, int width, int height);
    // The same with row y's width weights written by fill(y, row): no copy of the grid is held.
    Distribution2D(int width, int height, const std::function<void(int, float*)>& fill);

    // The sum of the weights times the cell area: the weights' mean. 0 when every weight is 0,
    // and then nothing can be sampled.
    double integral() const { return mean; }
    // A point (u, v) in [0, 1)^2 drawn from (u1, u2), and its density; false when nothing can be drawn.
    bool sample(double u1, double u2, double& u, double& v, double& density) const;
    // The density at (u, v).
    double pdf(double u, double v) const;
    // Bytes held, for the benchmark.
    std::size_t bytes() const { return (rows.capacity() + columns.capacity()) * sizeof(float); }

private:
    int width, height;
    double mean = 0;
    std::vector<float> rows;     // height + 1 cumulative sums of the rows, 0 to 1
    std::vector<float> columns;  // per row, width + 1 cumulative sums within it
};
