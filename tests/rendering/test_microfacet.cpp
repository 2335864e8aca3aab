#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "math/Constants.h"
#include "rendering/Bsdf.h"
#include "rendering/Microfacet.h"
#include "rendering/PhysicalTracer.h"

namespace {

const Color3 kWhite(1, 1, 1), kBlack;
const Vector3 kNormal(0, 0, 1);

Vector3 direction(double cosTheta, double phi) {
    const double s = std::sqrt(std::max(0.0, 1 - cosTheta * cosTheta));
    return Vector3(s * std::cos(phi), s * std::sin(phi), cosTheta);
}

// A rough lobe alone: the tinted metal (reflect) or the dielectric (transparent, index 1.5).
struct Rough {
    const char* name;
    bool glass;
    double roughness;
};
const Rough kRough[] = {{"metal", false, 0.1}, {"metal", false, 0.3}, {"metal", false, 0.6},
                        {"metal", false, 1.0}, {"glass", true, 0.1},  {"glass", true, 0.3},
                        {"glass", true, 0.6},  {"glass", true, 1.0}};

Bsdf roughBsdf(const Rough& c, const Vector3& wo, const Color3& diffuse = kBlack) {
    return Bsdf(diffuse, kBlack, 0, c.glass ? kBlack : kWhite, c.glass ? kWhite : kBlack, 1.5, kNormal, wo,
                c.roughness);
}

// The index of the medium a direction is in: the surface's +z side is air.
double indexOf(const Vector3& w) { return w.z > 0 ? 1.0 : 1.5; }

// The visible normals are drawn with the density they are said to have: its
// integral over a cap of directions, against the share of draws that land there.
TEST(Microfacet, VisibleNormalsHaveTheirDensity) {
    SampleStream random(21);
    for (double alpha : {0.05, 0.3, 1.0})
        for (double cosO : {1.0, 0.6, 0.15}) {
            const Vector3 w = direction(cosO, 0.4);
            const int n = 20000;
            int inCap = 0;
            const Vector3 axis = direction(0.9, 2.0);
            for (int i = 0; i < n; ++i) {
                const Vector3 h = ggx::sampleVisible(w, alpha, random.next(), random.next());
                if (h.dot(axis) > 0.97) ++inCap;
            }
            // Midpoint rule over the cap in (cos, phi) about its axis.
            double expected = 0;
            const int rings = 200, steps = 200;
            Vector3 a(1, 0, 0);
            a = (a - axis * a.dot(axis)).normalised();
            const Vector3 b = axis.cross(a);
            for (int r = 0; r < rings; ++r)
                for (int s = 0; s < steps; ++s) {
                    const double c = 0.97 + 0.03 * (r + 0.5) / rings, phi = 2 * kPi * (s + 0.5) / steps;
                    const double sn = std::sqrt(1 - c * c);
                    const Vector3 h = a * (sn * std::cos(phi)) + b * (sn * std::sin(phi)) + axis * c;
                    expected +=
                        ggx::masking(w, alpha) * std::max(0.0, w.dot(h)) * ggx::normals(h, alpha) / w.z;
                }
            expected *= 0.03 * 2 * kPi / (rings * steps);
            const double share = static_cast<double>(inCap) / n;
            EXPECT_NEAR(share, expected, 4 * std::sqrt(expected * (1 - expected) / n) + 1e-3)
                << "alpha " << alpha << " cos " << cosO;
        }
}

// Reciprocity, as radiance obeys it across a boundary of indices: f from a
// to b over the square of a's index equals f from b to a over b's.
// Sampling reports the density and weight that pdf() and evaluate() give.
TEST(Microfacet, RoughLobesAreReciprocalAndSampleConsistently) {
    SampleStream random(5);
    for (const Rough& c : kRough)
        for (int i = 0; i < 300; ++i) {
            const Vector3 a = direction(2 * random.next() - 1, 2 * kPi * random.next());
            const Vector3 b = direction(2 * random.next() - 1, 2 * kPi * random.next());
            const Color3 ab = roughBsdf(c, a).evaluate(b), ba = roughBsdf(c, b).evaluate(a);
            const double left = ab.g / (indexOf(a) * indexOf(a)), right = ba.g / (indexOf(b) * indexOf(b));
            ASSERT_NEAR(left, right, 1e-6 * (1 + left)) << c.name << " " << c.roughness;
            if (!c.glass && a.z * b.z <= 0) {
                ASSERT_EQ(ab.g, 0) << "metal does not transmit";
            }
            const Bsdf bsdf = roughBsdf(c, a, Color3(0.2f, 0.2f, 0.2f));
            BsdfSample s;
            if (!bsdf.sample(random.next(), random.next(), random.next(), s)) continue;
            ASSERT_FALSE(s.delta);
            ASSERT_NEAR(s.pdf, bsdf.pdf(s.wi), 1e-9 * (1 + s.pdf)) << c.name;
            const Color3 expected = bsdf.evaluate(s.wi) * static_cast<float>(std::fabs(s.wi.z) / s.pdf);
            ASSERT_NEAR(s.weight.g, expected.g, 1e-4 * (1 + expected.g)) << c.name << " " << c.roughness;
        }
}

// Upper quantile of the chi-squared distribution (Wilson-Hilferty), for a
// tail probability of about 1e-6 (z = 4.75).
double chiSquaredLimit(int dof) {
    const double k = dof, z = 4.75;
    const double t = 1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k));
    return k * t * t * t;
}

// Sampled directions against the evaluated density, over cells of equal
// solid angle (in cos theta and phi), with a cell for failed draws; cells
// expecting few draws are pooled. Also: energy is never created (the mean
// weight, with the radiance scaling across the boundary taken out, is at
// most 1), and the densities add up to the share of draws that succeed.
TEST(Microfacet, SampledDirectionsFollowTheDensity) {
    const int thetaCells = 16, phiCells = 32, sub = 24;  // sub: the midpoint rule's steps per cell side
    for (const Rough& c : kRough) {
        if (c.roughness < 0.3) continue;  // too sharp for cells this size
        for (double cosO : {0.9, 0.4, -0.7}) {
            const Vector3 wo = direction(cosO, 0.3);
            const Bsdf bsdf = roughBsdf(c, wo);
            const int n = 100000;
            std::vector<double> observed(thetaCells * phiCells + 1), expected(observed.size());
            SampleStream random(1000 + static_cast<int>(100 * c.roughness));
            double energy = 0;
            for (int i = 0; i < n; ++i) {
                BsdfSample s;
                if (!bsdf.sample(random.next(), random.next(), random.next(), s)) {
                    observed.back() += 1;
                    continue;
                }
                const double scale = indexOf(s.wi) * indexOf(s.wi) / (indexOf(wo) * indexOf(wo));
                energy += s.weight.g * scale;
                const int t = std::min(thetaCells - 1, static_cast<int>((s.wi.z + 1) / 2 * thetaCells));
                double phi = std::atan2(s.wi.y, s.wi.x);
                if (phi < 0) phi += 2 * kPi;
                const int p = std::min(phiCells - 1, static_cast<int>(phi / (2 * kPi) * phiCells));
                observed[t * phiCells + p] += 1;
            }
            EXPECT_LE(energy / n, 1.0 + 3 / std::sqrt(n)) << c.name << " " << c.roughness << " cos " << cosO;
            double total = 0;
            const double cellArea = (2.0 / thetaCells) * (2 * kPi / phiCells) / (sub * sub);
            for (int t = 0; t < thetaCells; ++t)
                for (int p = 0; p < phiCells; ++p) {
                    double sum = 0;
                    for (int a = 0; a < sub; ++a)
                        for (int b = 0; b < sub; ++b) {
                            const double z = -1 + (t + (a + 0.5) / sub) * 2 / thetaCells;
                            const double phi = (p + (b + 0.5) / sub) * 2 * kPi / phiCells;
                            sum += bsdf.pdf(direction(z, phi));
                        }
                    expected[t * phiCells + p] = sum * cellArea * n;
                    total += sum * cellArea;
                }
            expected.back() = std::max(0.0, 1 - total) * n;
            // Pool the cells expecting fewer than 5 draws into one.
            double chi2 = 0, pooledObserved = 0, pooledExpected = 0;
            int dof = -1;
            for (std::size_t k = 0; k < observed.size(); ++k) {
                if (expected[k] < 5) {
                    pooledObserved += observed[k];
                    pooledExpected += expected[k];
                    continue;
                }
                chi2 += (observed[k] - expected[k]) * (observed[k] - expected[k]) / expected[k];
                ++dof;
            }
            if (pooledExpected > 0) {
                chi2 += (pooledObserved - pooledExpected) * (pooledObserved - pooledExpected) /
                        std::max(pooledExpected, 5.0);
                ++dof;
            }
            EXPECT_LT(chi2, chiSquaredLimit(dof)) << c.name << " " << c.roughness << " cos " << cosO;
        }
    }
}

// At roughness 1 the normals are cosine-distributed and a view from straight
// above reflects off those within 45 degrees only; with the separable masking
// what comes back is the integral of (1 - 2u) / (1 - u) over u in [0, 1/2]:
// 1 - ln 2. The lobe's sampled weights give the same.
TEST(Microfacet, MetalAlbedoAtFullRoughnessIsKnown) {
    const Bsdf metal(kBlack, kBlack, 0, kWhite, kBlack, 1.5, kNormal, kNormal, 1.0);
    SampleStream random(8);
    const int n = 200000;
    double sum = 0, sum2 = 0;
    for (int i = 0; i < n; ++i) {
        BsdfSample s;
        const double w = metal.sample(random.next(), random.next(), random.next(), s) ? s.weight.g : 0;
        sum += w;
        sum2 += w * w;
    }
    const double mean = sum / n, error = std::sqrt((sum2 / n - mean * mean) / n);
    EXPECT_NEAR(mean, 1 - std::log(2.0), 4 * error);
}

// A roughness of 0 (or below what doubles can follow) keeps the perfect lobes.
TEST(Microfacet, NoRoughnessKeepsThePerfectLobes) {
    const Vector3 wo = direction(0.6, 0.2);
    for (double roughness : {0.0, 0.005, -0.3}) {
        const Bsdf metal(kBlack, kBlack, 0, kWhite, kBlack, 1.5, kNormal, wo, roughness);
        const Bsdf glass(kBlack, kBlack, 0, kBlack, kWhite, 1.5, kNormal, wo, roughness);
        EXPECT_FALSE(metal.hasSmooth());
        EXPECT_FALSE(glass.hasSmooth());
        BsdfSample s;
        ASSERT_TRUE(metal.sample(0.5, 0.3, 0.3, s));
        EXPECT_TRUE(s.delta);
    }
    // A dielectric of index 1 lets light straight through, rough or not.
    const Bsdf none(kBlack, kBlack, 0, kBlack, kWhite, 1.0, kNormal, wo, 0.5);
    BsdfSample s;
    ASSERT_TRUE(none.sample(0.5, 0.3, 0.3, s));
    EXPECT_TRUE(s.delta);
    EXPECT_NEAR(s.wi.dot(wo), -1, 1e-12);
}

}  // namespace
