#pragma once

// What the render driver's tests share: a job, a whole render, a hash of its
// bytes and a poll for what the workers do in their own time.

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "rendering/RenderDriver.h"

inline std::uint64_t fnv1a(const std::vector<unsigned char>& bytes) {
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 1099511628211ULL;
    }
    return h;
}

inline RenderJob pathJob(int width, int height, int samples, std::uint64_t seed) {
    RenderJob job;
    job.type = RenderType::path;
    job.width = width;
    job.height = height;
    job.samples = samples;
    job.seed = seed;
    return job;
}

// The job's rows rendered into a fresh buffer; its filler byte shows any pixel left unwritten.
inline std::vector<unsigned char> rendered(const Scene& scene, const RenderJob& job) {
    std::vector<unsigned char> image(static_cast<size_t>(job.width) * job.rows() * 3, 7);
    renderRows(scene, job, image.data());
    return image;
}

// Polls cond until it holds or seconds pass (the machine may be busy).
template <typename Cond>
bool eventually(Cond cond, double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
