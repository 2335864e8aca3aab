/*
 * Turns a grid of weights into cumulative sums and inverts them to draw points. Construction sums
 * each row on its own, then sums the row totals. Sampling goes the other way: u2 picks a row, then
 * u1 picks a cell within it. Both sampling and pdf() compute density from the same stored steps,
 * so they agree within a cell.
 */
#include "rendering/Distribution2D.h"

#include <algorithm>

namespace {

// Running sums of n values into out[0 .. n], scaled to end at 1; uniform when they sum to 0.
// Returns the sum.
double cumulate(const float* values, int n, float* out) {
    double sum = 0;
    out[0] = 0;
    for (int i = 0; i < n; ++i) {
        // Negative and NaN weights count as 0, which keeps the sums from ever falling.
        sum += values[i] > 0 ? values[i] : 0.0f;
        // values may be out + 1, as the constructor passes it: entry i is read before this write
        // replaces it.
        out[i + 1] = static_cast<float>(sum);
    }
    for (int i = 1; i <= n; ++i)
        out[i] = sum > 0 ? static_cast<float>(out[i] / sum) : static_cast<float>(i) / n;
    out[n] = 1;
    return sum;
}

// The cell of cumulative sums cdf[0 .. n] holding x, and where x falls in it.
int find(const float* cdf, int n, double x, double& within) {
    // upper_bound steps over empty cells: with sums 0, 0.25, 0.25, 1 and x = 0.25 it gives cell 2,
    // not the empty cell 1. The clamp catches an x that rounds to 1 as a float.
    const int i = std::clamp(
        static_cast<int>(std::upper_bound(cdf, cdf + n + 1, static_cast<float>(x)) - cdf) - 1, 0, n - 1);
    const double step = cdf[i + 1] - cdf[i];
    within = step > 0 ? std::clamp((x - cdf[i]) / step, 0.0, 1.0 - 1e-9) : 0.5;
    return i;
}

}  // namespace

Distribution2D::Distribution2D(const std::vector<float>& weights, int width_, int height_)
    : Distribution2D(width_, height_, [&](int y, float* row) {
          const std::size_t w = static_cast<std::size_t>(std::max(width_, 1));
          for (std::size_t x = 0; x < w; ++x) {
              const std::size_t i = static_cast<std::size_t>(y) * w + x;
              // Cells past the end of a short weight list get 0.
              row[x] = i < weights.size() ? weights[i] : 0.0f;
          }
      }) {}

Distribution2D::Distribution2D(int width_, int height_, const std::function<void(int, float*)>& fill)
    : width(std::max(width_, 1)), height(std::max(height_, 1)) {
    rows.resize(static_cast<std::size_t>(height) + 1);
    columns.resize(static_cast<std::size_t>(height) * (width + 1));
    std::vector<float> rowSums(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The weights go where their running sums will be, one place on.
        float* slot = columns.data() + static_cast<std::size_t>(y) * (width + 1);
        fill(y, slot + 1);
        rowSums[y] = static_cast<float>(cumulate(slot + 1, width, slot));
    }
    mean = cumulate(rowSums.data(), height, rows.data()) / (static_cast<double>(width) * height);
}

bool Distribution2D::sample(double u1, double u2, double& u, double& v, double& density) const {
    if (!(mean > 0)) return false;
    double withinRow = 0, withinColumn = 0;
    const int y = find(rows.data(), height, u2, withinRow);
    const float* cdf = columns.data() + static_cast<std::size_t>(y) * (width + 1);
    const int x = find(cdf, width, u1, withinColumn);
    u = (x + withinColumn) / width;
    v = (y + withinRow) / height;
    // The row's share times the cell's share within it, over the cell's area. Weights 1 and 3 in a
    // 2 x 1 grid give the right cell 0.75 * 2 = 1.5.
    density = (static_cast<double>(rows[y + 1]) - rows[y]) * height *
              (static_cast<double>(cdf[x + 1]) - cdf[x]) * width;
    return density > 0;
}

double Distribution2D::pdf(double u, double v) const {
    if (!(mean > 0)) return 0;
    const int x = std::clamp(static_cast<int>(u * width), 0, width - 1);
    const int y = std::clamp(static_cast<int>(v * height), 0, height - 1);
    const float* cdf = columns.data() + static_cast<std::size_t>(y) * (width + 1);
    return (static_cast<double>(rows[y + 1]) - rows[y]) * height *
           (static_cast<double>(cdf[x + 1]) - cdf[x]) * width;
}
