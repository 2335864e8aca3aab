/*
 * Picks one emitter at random, either by power alone or by a blend of power and the estimate at
 * the shaded point. The blend needs prepare() to fill the point's chances before pick() reads
 * them. Both picks also return where u fell within the chosen share, rescaled to [0, 1), so the
 * caller can use it as a fresh random number.
 */
#include "rendering/LightChoice.h"

#include <algorithm>
#include <cstddef>

#include "rendering/Emitter.h"

PowerLightChoice::PowerLightChoice(const EmitterList& emitters) {
    double total = 0;
    for (std::size_t i = 0; i < emitters.size(); ++i) total += emitters[i].power();
    double running = 0;
    for (std::size_t i = 0; i < emitters.size(); ++i) {
        probability.push_back(emitters[i].power() / total);
        running += emitters[i].power() / total;
        // The last entry is set to exactly 1 because the rounded sum may fall short of a u close
        // to 1.
        cdf.push_back(i + 1 == emitters.size() ? 1.0 : running);
    }
}

int PowerLightChoice::pick(const ChoicePoint&, double u, double& remainder) const {
    const auto it = std::upper_bound(cdf.begin(), cdf.end(), u);
    const int i = static_cast<int>(
        std::min<std::ptrdiff_t>(it - cdf.begin(), static_cast<std::ptrdiff_t>(cdf.size()) - 1));
    const double below = i > 0 ? cdf[i - 1] : 0.0;
    const double share = cdf[i] - below;
    // Powers 1 and 3 give sums 0.25 and 1, so u = 0.5 picks index 1 with remainder 0.25 / 0.75 =
    // 1/3.
    remainder = share > 0 ? std::min(std::max((u - below) / share, 0.0), 1 - 1e-16) : 0.0;
    return i;
}

EstimateLightChoice::EstimateLightChoice(const EmitterList& emitters_)
    : emitters(emitters_), byPower(emitters_) {}

void EstimateLightChoice::prepare(const Point3& p, const Vector3& ns, ChoicePoint& here) const {
    const int count = static_cast<int>(emitters.size());
    double total = 0;
    for (int i = 0; i < count; ++i) {
        here.chances[i] = emitters[i].estimate(p, ns);
        total += here.chances[i];
    }
    for (int i = 0; i < count; ++i) {
        const double power = byPower.chance(here, i);
        // The power half keeps a chance for an emitter whose estimate is 0 here; when all
        // estimates are 0, power decides alone.
        here.chances[i] = total > 0 ? 0.5 * here.chances[i] / total + 0.5 * power : power;
    }
}

int EstimateLightChoice::pick(const ChoicePoint& here, double u, double& remainder) const {
    // The chances sum to 1.
    const int count = static_cast<int>(emitters.size());
    const double* weights = here.chances;
    const double target = u;
    double below = 0;
    int i = 0;
    for (; i + 1 < count; ++i) {
        if (weights[i] > 0 && target < below + weights[i]) break;
        below += weights[i];
    }
    while (i > 0 && !(weights[i] > 0)) --i;  // rounding ran past the last emitter with a weight
    remainder = weights[i] > 0 ? std::min(std::max((target - below) / weights[i], 0.0), 1 - 1e-16) : 0.0;
    return i;
}

std::unique_ptr<LightChoice> makeLightChoice(const EmitterList& emitters) {
    // prepare() writes one chance per emitter into the ChoicePoint, so longer lists must go by
    // power.
    if (emitters.size() <= static_cast<std::size_t>(ChoicePoint::maxWeighed))
        return std::make_unique<EstimateLightChoice>(emitters);
    return std::make_unique<PowerLightChoice>(emitters);
}
