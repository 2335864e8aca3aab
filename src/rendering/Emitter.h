#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "math/Point3.h"
#include "math/Vector3.h"
#include "scene/Color3.h"

class TransNode;

// A colour's mean in double precision: how emitters weigh their colours.
inline double colourMean(const Color3& c) { return (static_cast<double>(c.r) + c.g + c.b) / 3; }

// Farther than anything in a scene: the distance of an emitter at infinity.
constexpr double kFarAway = 1e40;

// A direction towards an emitter, as next-event estimation draws it.
struct EmitterSample {
    Vector3 wi;       // unit, from the point towards the emitter
    double dist = 0;  // to the emitter's point; far beyond the scene for one at infinity
    Color3 radiance;  // arriving radiance; for a lamp what stands in for it
    double pdf = 0;   // solid angle, the emitter's pick included; a lamp's pick alone
    bool delta = false;
};

// Where a ray met an emitting surface: its distance, the point and the
// surface normal as the hit reports it (not necessarily unit).
struct EmitterHit {
    double dist = 0;
    Point3 point;
    Vector3 normal;
};

// One light source of a physically based render. Built once per render, then
// only read, so many threads may sample it at once. Densities take the
// chance pick the emitter was chosen with as their first factor, so that a
// density evaluated for a direction equals the one its sampling reported.
class Emitter {
public:
    explicit Emitter(const Color3& radiance);
    virtual ~Emitter() = default;
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    // A direction from p (ns: the surface normal there) towards the emitter,
    // from numbers in [0, 1): u0 for a piece of it, (u1, u2) for a point.
    virtual bool sample(double pick, const Point3& p, const Vector3& ns, double u0, double u1, double u2,
                        EmitterSample& out) const = 0;
    // The density sample gives direction wi from p when the ray along it meets
    // the emitter at hit (unused by an emitter at infinity); 0 for a lamp.
    virtual double pdf(double pick, const Point3& p, const Vector3& ns, const Vector3& wi,
                       const EmitterHit& hit) const = 0;
    // What it might give a white diffuse surface at p facing ns, shadows
    // aside: what choosing it there is weighed by. Never 0 where it can give
    // anything.
    virtual double estimate(const Point3& p, const Vector3& ns) const = 0;
    // The radiance a ray leaving the scene along unit d meets, for an emitter at infinity.
    virtual Color3 radianceAlong(const Vector3& /*d*/) const { return Color3(); }
    // A lamp: a point or a direction that no ray meets.
    virtual bool isDelta() const { return false; }
    // Met by the rays that leave the scene.
    virtual bool atInfinity() const { return false; }
    // The object that is the emitter, if it is one.
    virtual const TransNode* node() const { return nullptr; }

    // The power the choice by power weighs it by.
    double power() const { return powerValue; }

protected:
    Color3 radiance;
    double luminance = 0;  // of radiance
    double powerValue = 0;
};

// The emitters of one render, in the order the choice of lights sees them,
// with the object each emitting node is.
class EmitterList {
public:
    void add(std::unique_ptr<Emitter> emitter);
    std::size_t size() const { return all.size(); }
    bool empty() const { return all.empty(); }
    const Emitter& operator[](std::size_t i) const { return *all[i]; }
    // The index of the emitter that is node, -1 for none.
    int indexOf(const TransNode* node) const {
        const auto it = byNode.find(node);
        return it == byNode.end() ? -1 : it->second;
    }
    // The indices of the emitters at infinity.
    const std::vector<int>& atInfinity() const { return infinite; }

private:
    std::vector<std::unique_ptr<Emitter>> all;
    std::unordered_map<const TransNode*, int> byNode;
    std::vector<int> infinite;
};
