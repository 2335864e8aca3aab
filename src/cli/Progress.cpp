#include "cli/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string progressLine(double fraction, double seconds, int barWidth) {
    if (!(fraction >= 0)) fraction = 0;
    fraction = std::min(fraction, 1.0);
    const int filled = static_cast<int>(fraction * barWidth);
    std::string line = "[" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "]";
    char tail[96];
    std::snprintf(tail, sizeof tail, " %3d%%  %.1f s", static_cast<int>(fraction * 100), seconds);
    line += tail;
    // The time left, from the pace so far; unknown before any progress.
    if (fraction > 0 && fraction < 1) {
        std::snprintf(tail, sizeof tail, ", %.1f s left", seconds * (1 - fraction) / fraction);
        line += tail;
    }
    // The line is redrawn over itself: padding wipes what a longer line left behind.
    const std::size_t width = static_cast<std::size_t>(barWidth) + 36;
    if (line.size() < width) line.append(width - line.size(), ' ');
    return line;
}

std::string summaryLine(const RenderSummary& s) {
    const double pixels = static_cast<double>(s.width) * s.height;
    double work = pixels;
    const char* unit = "pixels/s";
    if (s.type == RenderType::ray) {
        work = pixels * s.aa * s.aa;
        unit = "rays/s";  // primary rays
    } else if (s.type == RenderType::path) {
        work = pixels * s.samples;
        unit = "samples/s";
    }
    // A zero-length measurement still prints a finite rate.
    const double rate = work / std::max(s.seconds, 1e-6);
    char line[200];
    std::snprintf(line, sizeof line, "%dx%d %s, %d thread%s, %.3f s, %.0f %s", s.width, s.height,
                  renderTypeName(s.type), s.threads, s.threads == 1 ? "" : "s", s.seconds, std::round(rate),
                  unit);
    return line;
}
