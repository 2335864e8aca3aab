#pragma once

#include <memory>

#include "rendering/PixelSampler.h"

class TracedScene;
struct RenderJob;

// The sampler of a job's render type over its traced scene, or null for a
// type the driver does not trace (scanline). A new traced type is added here.
std::unique_ptr<PixelSampler> makePixelSampler(const TracedScene& traced, const RenderJob& job);
