#pragma once

#include <memory>
#include <vector>

#include "math/Point3.h"
#include "math/Vector3.h"

class EmitterList;

// A choice of lights knows, for a point, the chance of picking each emitter
// there. What it learns of a point is kept here, so the chance of any emitter
// at that point can be asked again later: multiple importance sampling weighs
// a light the BSDF's ray meets by the chance it had where light was sampled.
struct ChoicePoint {
    static constexpr int maxWeighed = 16;
    double chances[maxWeighed] = {};
};

class LightChoice {
public:
    virtual ~LightChoice() = default;
    // Prepares the chances at p facing ns.
    virtual void prepare(const Point3& p, const Vector3& ns, ChoicePoint& here) const = 0;
    // The emitter u in [0, 1) picks there. remainder: where u fell within its
    // share, again uniform in [0, 1), for the emitter's own choice of piece.
    virtual int pick(const ChoicePoint& here, double u, double& remainder) const = 0;
    // The chance emitter i has there.
    virtual double chance(const ChoicePoint& here, int i) const = 0;
};

// Every emitter by its power alone, the same everywhere.
class PowerLightChoice : public LightChoice {
public:
    explicit PowerLightChoice(const EmitterList& emitters);
    void prepare(const Point3&, const Vector3&, ChoicePoint&) const override {}
    int pick(const ChoicePoint& here, double u, double& remainder) const override;
    double chance(const ChoicePoint&, int i) const override { return probability[i]; }

private:
    std::vector<double> probability;
    std::vector<double> cdf;
};

// Half by what each emitter might give the point (its estimate there), half
// by power: the estimates know no shadows, and power keeps every emitter a
// fair chance where they guess wrong. For a few emitters only, as every
// emitter's estimate is made at every point.
class EstimateLightChoice : public LightChoice {
public:
    explicit EstimateLightChoice(const EmitterList& emitters);
    void prepare(const Point3& p, const Vector3& ns, ChoicePoint& here) const override;
    int pick(const ChoicePoint& here, double u, double& remainder) const override;
    double chance(const ChoicePoint& here, int i) const override { return here.chances[i]; }

private:
    const EmitterList& emitters;
    PowerLightChoice byPower;
};

// The choice for these emitters: by estimate where they are few enough to be
// weighed at every point, else by power.
std::unique_ptr<LightChoice> makeLightChoice(const EmitterList& emitters);
