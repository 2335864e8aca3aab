#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "math/Constants.h"
#include "rendering/EnvironmentEmitter.h"
#include "rendering/PhysicalTracer.h"

namespace {

// The direction the picture's (u, v) looks along, as the scene format's
// mapping gives it, for a map turned by degrees about +y.
Vector3 directionOf(double u, double v, double degrees) {
    const double theta = kPi * v, phi = 2 * kPi * u, turn = degrees * kPi / 180;
    const double x1 = std::sin(theta) * std::sin(phi), z1 = -std::sin(theta) * std::cos(phi);
    return Vector3(x1 * std::cos(turn) - z1 * std::sin(turn), std::cos(theta),
                   x1 * std::sin(turn) + z1 * std::cos(turn));
}

// A black picture but for one bright pixel: seen through the bilinear lookup
// it is a tent over the pixels about it. The irradiance it gives a surface,
// integrated here over that tent from the mapping alone, is what sampling the
// emitter estimates; and the pixel's centre shows strength times the pixel.
TEST(EnvironmentEmitter, OneBrightPixelGivesTheAnalyticIrradiance) {
    const int w = 32, h = 16, px = 20, py = 5;
    auto picture = std::make_shared<HdrImage>();
    picture->width = w;
    picture->height = h;
    picture->rgb.assign(static_cast<size_t>(w) * h * 3, 0.0f);
    const float bright[3] = {50, 40, 30};
    for (int c = 0; c < 3; ++c) picture->rgb[(static_cast<size_t>(py) * w + px) * 3 + c] = bright[c];
    EnvironmentMap map;
    map.picture = picture;
    map.strength = 2;
    map.rotation = 30;
    const EnvironmentEmitter sky(map, SceneExtent());
    const Color3 centre = sky.radianceAlong(directionOf((px + 0.5) / w, (py + 0.5) / h, 30));
    EXPECT_NEAR(centre.r, 100, 1e-3);
    EXPECT_NEAR(centre.b, 60, 1e-3);

    // Up, facing the pixel, across it, and away from it (nothing arrives).
    for (const Vector3& normal :
         {Vector3(0, 1, 0), directionOf((px + 0.5) / w, (py + 0.5) / h, 30),
          directionOf((px + 0.5) / w + 0.2, 0.3, 30), -directionOf((px + 0.5) / w, (py + 0.5) / h, 30)}) {
        // The tent spans a pixel either side of the centre: d omega = 2 pi^2 sin(theta) du dv.
        double expected = 0;
        const int steps = 400;
        for (int i = 0; i < steps; ++i)
            for (int j = 0; j < steps; ++j) {
                const double x = px - 0.5 + 2.0 * (i + 0.5) / steps, y = py - 0.5 + 2.0 * (j + 0.5) / steps;
                const double tent = (1 - std::fabs(x - px - 0.5)) * (1 - std::fabs(y - py - 0.5));
                const double u = x / w, v = y / h;
                const double cosine = std::max(0.0, directionOf(u, v, 30).dot(normal));
                expected += 2 * bright[1] * tent * cosine * 2 * kPi * kPi * std::sin(kPi * v) *
                            (2.0 / steps / w) * (2.0 / steps / h);
            }
        SampleStream random(12);
        const int n = 40000;
        double sum = 0, sum2 = 0;
        for (int i = 0; i < n; ++i) {
            EmitterSample s;
            double value = 0;
            if (sky.sample(1, Point3(), normal, 0, random.next(), random.next(), s)) {
                ASSERT_NEAR(sky.pdf(1, Point3(), normal, s.wi, {}), s.pdf, 1e-6 * s.pdf);
                value = s.radiance.g * std::max(0.0, s.wi.dot(normal)) / s.pdf;
            }
            sum += value;
            sum2 += value * value;
        }
        const double mean = sum / n, error = std::sqrt((sum2 / n - mean * mean) / n);
        EXPECT_NEAR(mean, expected, 4 * error + 1e-3 * expected)
            << normal.x << " " << normal.y << " " << normal.z;
    }
}

// The sampling density is the evaluated one over the whole sphere: it
// integrates to 1 (uniform directions, mean of pdf * 4 pi).
TEST(EnvironmentEmitter, DensityIntegratesToOne) {
    auto picture = std::make_shared<HdrImage>();
    picture->width = 24;
    picture->height = 12;
    for (int i = 0; i < 24 * 12 * 3; ++i)
        picture->rgb.push_back(static_cast<float>((i * 7) % 13) * (i % 5 == 0));
    EnvironmentMap map;
    map.picture = picture;
    map.rotation = -70;
    const EnvironmentEmitter sky(map, SceneExtent());
    SampleStream random(3);
    const int n = 200000;
    double sum = 0, sum2 = 0;
    for (int i = 0; i < n; ++i) {
        const double z = 1 - 2 * random.next(), phi = 2 * kPi * random.next(), s = std::sqrt(1 - z * z);
        const double p =
            sky.pdf(1, Point3(), Vector3(0, 1, 0), Vector3(s * std::cos(phi), z, s * std::sin(phi)), {}) * 4 *
            kPi;
        sum += p;
        sum2 += p * p;
    }
    const double mean = sum / n;
    EXPECT_NEAR(mean, 1, 4 * std::sqrt((sum2 / n - mean * mean) / n));
}

}  // namespace
