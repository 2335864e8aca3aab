#pragma once

#include <string>

#include "cli/Options.h"

// One redrawn line: "[#####.....]  45%  1.2 s, 1.5 s left", width characters of
// bar, padded with spaces to one length so it fully covers the line before it.
std::string progressLine(double fraction, double seconds, int barWidth = 40);

struct RenderSummary {
    int width = 0;
    int height = 0;
    RenderType type = RenderType::ray;
    int threads = 1;
    int samples = 0;  // path tracer samples per pixel
    int aa = 1;       // ray tracer: aa x aa rays per pixel
    double seconds = 0;
};

// The closing line of a run, e.g. "256x256 ray, 8 threads, 0.42 s, 156038 rays/s".
std::string summaryLine(const RenderSummary& summary);
