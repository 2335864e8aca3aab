#pragma once

#include <algorithm>
#include <memory>

#include "rendering/Emitter.h"
#include "rendering/SceneEmitters.h"

// A light kind of the tests alone: a point lamp of intensity I (radiance per
// steradian) whose light falls off with the square of the distance, as no
// lamp of the scene format does. A white diffuse floor at distance d straight
// below shows I / (pi d^2).
class InverseSquareLamp : public Emitter {
public:
    InverseSquareLamp(const Point3& at, const Color3& intensity) : Emitter(intensity), position(at) {
        powerValue = 4 * colourMean(intensity);
    }

    bool sample(double pick, const Point3& p, const Vector3&, double, double, double,
                EmitterSample& out) const override {
        const Vector3 toLight = position - p;
        out.dist = toLight.length();
        if (!(out.dist > 0)) return false;
        out.wi = toLight * (1 / out.dist);
        out.radiance = radiance * static_cast<float>(1 / (out.dist * out.dist));
        out.pdf = pick;
        out.delta = true;
        return true;
    }
    double pdf(double, const Point3&, const Vector3&, const Vector3&, const EmitterHit&) const override {
        return 0;
    }
    double estimate(const Point3& p, const Vector3& ns) const override {
        const Vector3 toLight = position - p;
        const double d2 = toLight.lengthSquared();
        return d2 > 0 ? luminance * std::max(0.0, toLight.dot(ns)) / (d2 * std::sqrt(d2)) : 0;
    }
    bool isDelta() const override { return true; }

private:
    Point3 position;
};

// Where the tests' lights are built: one lamp of intensity pi, 2 above the origin.
inline void inverseSquareLamps(const Scene&, const SceneExtent&, EmitterList& emitters) {
    emitters.add(
        std::make_unique<InverseSquareLamp>(Point3(0, 2, 0), Color3(3.14159265f, 3.14159265f, 3.14159265f)));
}
