/*
 * Turns a job's type into the sampler that traces it, handing over the job settings that sampler
 * takes.
 */
#include "rendering/SamplerFactory.h"

#include "rendering/PathSampler.h"
#include "rendering/PhysicalSampler.h"
#include "rendering/RaySampler.h"
#include "rendering/RenderJob.h"

std::unique_ptr<PixelSampler> makePixelSampler(const TracedScene& traced, const RenderJob& job) {
    switch (job.type) {
        case RenderType::ray:
            return std::make_unique<RaySampler>(traced, job.aa);
        case RenderType::path:
            return std::make_unique<PathSampler>(traced);
        case RenderType::physical: {
            PhysicalSettings settings;
            settings.maxDepth = job.maxDepth;
            return std::make_unique<PhysicalSampler>(traced, settings);
        }
        case RenderType::scanline:
            break;
    }
    // Reached for scanline, and for a value outside the enumeration since the switch has no
    // default.
    return nullptr;
}
