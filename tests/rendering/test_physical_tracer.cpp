#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "math/Constants.h"
#include "rendering/Bsdf.h"
#include "rendering/PhysicalTracer.h"
#include "rendering/RenderDriver.h"
#include "rendering/TestScenes.h"
#include "rendering/Tracing.h"

namespace {

// Per-pixel means and the variance of each mean, channel-averaged, of a
// physical render straight from the tracer (linear radiance).
struct FloatImage {
    int width = 0, height = 0;
    std::vector<double> mean, varianceOfMean;
    double at(int x, int y) const { return mean[static_cast<size_t>(y) * width + x]; }
};

FloatImage renderLinear(Scene& scene, int width, int height, int samples, PhysicalSettings settings = {},
                        std::uint64_t seed = 7) {
    scene.setImageSize(width, height);
    const TracedScene traced(scene);
    const PhysicalTracer tracer(traced, settings);
    FloatImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0, sum2 = 0;
            const std::uint64_t pixelSeed = pixelStreamSeed(seed, x, y, width);
            for (int i = 0; i < samples; ++i) {
                const double v = tracer.sample(x, y, pixelSeed, i).average();
                sum += v;
                sum2 += v * v;
            }
            const double m = sum / samples;
            image.mean.push_back(m);
            image.varianceOfMean.push_back(std::max(0.0, sum2 / samples - m * m) / samples);
        }
    return image;
}

// An octahedron with one corner pulled out to x = 1.8, so its faces differ
// in area, and with smooth normals (each vertex's points away from the
// centre), so a hit's normal is not its face's.
std::string octahedronObj() {
    const std::string path = testing::TempDir() + "physical_octahedron.obj";
    std::ofstream(path) << "v 1.8 0 0\nv -1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nv 0 0 -1\n"
                           "vn 1 0 0\nvn -1 0 0\nvn 0 1 0\nvn 0 -1 0\nvn 0 0 1\nvn 0 0 -1\n"
                           "f 1//1 3//3 5//5\nf 3//3 2//2 5//5\nf 2//2 4//4 5//5\nf 4//4 1//1 5//5\n"
                           "f 1//1 6//6 3//3\nf 3//3 6//6 2//2\nf 2//2 6//6 4//4\nf 4//4 6//6 1//1\n";
    return path;
}

// The mean and its standard error over a block of pixels.
struct BlockMean {
    double mean = 0, error = 0;
};
BlockMean blockMean(const FloatImage& image, int x0, int y0, int x1, int y1) {
    double sum = 0, variance = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            sum += image.at(x, y);
            variance += image.varianceOfMean[static_cast<size_t>(y) * image.width + x];
        }
    return {sum / n, std::sqrt(variance) / n};
}

TEST(Fresnel, MatchesKnownReflectances) {
    const double brewster = std::atan(1.5);
    const struct {
        double degrees, etaI, etaT, expected;
    } cases[] = {
        {0, 1, 1.5, 0.04},                        // glass at normal incidence
        {0, 1, 1.33, 0.02006},                    // water
        {45, 1, 1.5, 0.05024},                    // (0.0920 + 0.0085) / 2
        {brewster * 180 / kPi, 1, 1.5, 0.07396},  // the parallel part vanishes: ((n^2-1)/(n^2+1))^2 / 2
        {80, 1, 1.5, 0.3877},
        {0, 1.5, 1, 0.04},  // the same from inside
        {30, 1.5, 1, 0.05519},
        {45, 1.5, 1, 1},  // past the critical angle, 41.8 degrees
        {90, 1, 1.5, 1},  // grazing
        {20, 1, 1, 0},    // no boundary
    };
    for (const auto& c : cases)
        EXPECT_NEAR(fresnelDielectric(std::cos(c.degrees * kPi / 180), c.etaI, c.etaT), c.expected, 1e-4)
            << c.degrees << " degrees, " << c.etaI << " to " << c.etaT;
}

TEST(SrgbCurve, EncodesLinearValues) {
    const struct {
        float linear;
        int byte;
    } cases[] = {{0, 0}, {-1, 0}, {NAN, 0}, {1, 255}, {7, 255}, {0.5f, 188}, {0.18f, 118}, {0.002f, 7}};
    for (const auto& c : cases) EXPECT_EQ(srgbByte(c.linear), c.byte) << c.linear;
    for (double v : {0.0, 0.01, 0.2, 0.7, 1.0}) EXPECT_NEAR(srgbToLinear(linearToSrgb(v)), v, 1e-12);
}

Vector3 direction(double theta, double phi) {
    return Vector3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
}

struct LobeCase {
    const char* name;
    Color3 kd, ks;
    double shine;
    Color3 kr, kt;
    double albedoAtNormal;  // the fraction of light sent back at normal incidence
};

const Color3 kWhite(1, 1, 1), kBlack;
const LobeCase kLobes[] = {
    {"diffuse", kWhite, kBlack, 0, kBlack, kBlack, 1},
    {"glossy", kBlack, kWhite, 30, kBlack, kBlack, 1},
    {"rough glossy", kBlack, kWhite, 1, kBlack, kBlack, 1},
    {"mirror", kBlack, kBlack, 0, kWhite, kBlack, 1},
    {"mixed", Color3(0.25f, 0.25f, 0.25f), Color3(0.25f, 0.25f, 0.25f), 40, Color3(0.25f, 0.25f, 0.25f),
     kBlack, 0.75},
    // Weights summing to 2 in every channel count half each.
    {"over one", kWhite, kWhite, 10, kBlack, kBlack, 1},
};

// The smooth lobes are symmetric in their two directions, and sampling
// reports the density and weight that evaluate() and pdf() give.
TEST(Bsdf, SmoothLobesAreReciprocalAndSampleConsistently) {
    const Vector3 normal(0, 0, 1);
    SampleStream random(3);
    for (const LobeCase& c : kLobes) {
        for (int i = 0; i < 200; ++i) {
            const Vector3 a = direction(std::acos(random.next()), 2 * kPi * random.next());
            const Vector3 b = direction(std::acos(random.next()), 2 * kPi * random.next());
            const Bsdf fromA(c.kd, c.ks, c.shine, c.kr, c.kt, 1.5, normal, a);
            const Bsdf fromB(c.kd, c.ks, c.shine, c.kr, c.kt, 1.5, normal, b);
            const Color3 ab = fromA.evaluate(b), ba = fromB.evaluate(a);
            for (int k = 0; k < 3; ++k) ASSERT_NEAR(ab[k], ba[k], 1e-5 * (1 + ab[k])) << c.name;
            BsdfSample s;
            if (fromA.sample(random.next(), random.next(), random.next(), s) && !s.delta) {
                ASSERT_NEAR(s.pdf, fromA.pdf(s.wi), 1e-9 * (1 + s.pdf)) << c.name;
                const Color3 expected = fromA.evaluate(s.wi) * static_cast<float>(s.wi.dot(normal) / s.pdf);
                for (int k = 0; k < 3; ++k) ASSERT_NEAR(s.weight[k], expected[k], 1e-4 * (1 + expected[k]));
            }
        }
    }
}

// Energy: the mean sample weight is the albedo, never above 1 at any angle,
// and the lobe's own at normal incidence. The smooth lobes' densities
// integrate to their share of the picks.
TEST(Bsdf, LobesConserveEnergyAndDensitiesIntegrate) {
    const Vector3 normal(0, 0, 1);
    for (const LobeCase& c : kLobes) {
        for (double theta : {0.0, 0.5, 1.0, 1.4}) {
            const Bsdf bsdf(c.kd, c.ks, c.shine, c.kr, c.kt, 1.5, normal, direction(theta, 0.3));
            SampleStream random(11);
            const int n = 40000;
            double albedo = 0, density = 0, density2 = 0;
            for (int i = 0; i < n; ++i) {
                BsdfSample s;
                if (bsdf.sample(random.next(), random.next(), random.next(), s)) albedo += s.weight.average();
                // Uniform directions over the sphere: the mean of pdf * 4 pi.
                const double z = 1 - 2 * random.next();
                const double p = bsdf.pdf(direction(std::acos(z), 2 * kPi * random.next())) * 4 * kPi;
                density += p;
                density2 += p * p;
            }
            albedo /= n;
            density /= n;
            const double densityError = 4 * std::sqrt((density2 / n - density * density) / n) + 0.01;
            EXPECT_LE(albedo, 1.01) << c.name << " at " << theta;
            if (theta == 0) {
                EXPECT_NEAR(albedo, c.albedoAtNormal, 0.01) << c.name;
            }
            const double smoothShare = (c.kd.average() + c.ks.average()) /
                                       (c.kd.average() + c.ks.average() + c.kr.average() + c.kt.average());
            // Glossy lobes lose the part of their cone below the surface at slant angles.
            if (c.ks.average() == 0 || theta == 0) {
                EXPECT_NEAR(density, smoothShare, densityError + (c.shine < 5 ? 0.3 : 0) * c.ks.average())
                    << c.name << " at " << theta;
            } else {
                EXPECT_LE(density, smoothShare + densityError) << c.name << " at " << theta;
            }
        }
    }
}

// The dielectric reflects with the Fresnel probability and weighs both
// branches by its colour; refraction bends by Snell's law and scales radiance
// by the squared ratio of the indices.
TEST(Bsdf, GlassSplitsByFresnel) {
    const Vector3 normal(0, 0, 1);
    const Color3 tint(0.9f, 0.8f, 0.7f);
    for (double theta : {0.0, 0.6, 1.2}) {
        for (bool entering : {true, false}) {
            const Vector3 wo = direction(theta, 0) * (entering ? 1.0 : -1.0);
            const Bsdf glass(kBlack, kBlack, 0, kBlack, tint, 1.5, normal, wo);
            const double etaI = entering ? 1 : 1.5, etaT = entering ? 1.5 : 1;
            const double F = fresnelDielectric(std::cos(theta), etaI, etaT);
            SampleStream random(5);
            int reflected = 0;
            const int n = 20000;
            for (int i = 0; i < n; ++i) {
                BsdfSample s;
                ASSERT_TRUE(glass.sample(random.next(), random.next(), random.next(), s));
                ASSERT_TRUE(s.delta);
                const bool isReflection = s.wi.dot(normal) * wo.dot(normal) > 0;
                const double scale = isReflection ? 1 : (etaI / etaT) * (etaI / etaT);
                for (int k = 0; k < 3; ++k) ASSERT_NEAR(s.weight[k], tint[k] * scale, 1e-5);
                if (isReflection) {
                    ++reflected;
                } else {
                    const double sinI = std::sin(theta), sinT = std::sqrt(1 - s.wi.z * s.wi.z);
                    ASSERT_NEAR(etaI * sinI, etaT * sinT, 1e-9);
                }
            }
            EXPECT_NEAR(static_cast<double>(reflected) / n, F, 4 * std::sqrt(F * (1 - F) / n) + 1e-9)
                << theta << (entering ? " entering" : " leaving");
        }
    }
}

// Two furnaces whose every pixel is 1, within noise, whatever the path: an
// object that absorbs nothing under a uniform sky of 1 looks like the sky; and
// inside a closed shell that emits 0.2 and reflects 0.8, light builds up to
// 0.2 / (1 - 0.8) over many bounces, so Russian roulette and the depth limit
// must not lose or add energy.
TEST(PhysicalTracer, WhiteFurnaces) {
    const char* const scenes[] = {
        "camera [ eye 0 0 3 focus 0 0 0 angle 30 ] background [ color 1 1 1 ] "
        "mastersubgraph root [ trans [ object sphere [ diffuse 1 1 1 ] ] "
        "trans [ translate 0.7 -0.4 0.3 scale 0.4 0.4 0.4 object cube [ diffuse 1 1 1 ] ] ]",
        "camera [ eye 0 0 0 focus 0 0 -1 angle 90 ] mastersubgraph root [ "
        "trans [ scale 10 10 10 object sphere [ diffuse 0.8 0.8 0.8 emit 0.2 0.2 0.2 ] ] "
        "trans [ translate 0 0 -2 object cube [ diffuse 0.4 0.4 0.4 emit 0.6 0.6 0.6 ] ] ]",
    };
    PhysicalSettings settings;
    settings.maxDepth = 64;
    for (const char* text : scenes) {
        Scene scene;
        loadSceneText(scene, "furnace", text);
        for (LightStrategy strategy :
             {LightStrategy::combined, LightStrategy::lightsOnly, LightStrategy::bsdfOnly}) {
            settings.strategy = strategy;
            const FloatImage image = renderLinear(scene, 12, 12, 64, settings);
            for (int by = 0; by < 12; by += 4)
                for (int bx = 0; bx < 12; bx += 4) {
                    const BlockMean block = blockMean(image, bx, by, bx + 4, by + 4);
                    EXPECT_NEAR(block.mean, 1, 0.005 + 4.5 * block.error)
                        << bx << ", " << by << " strategy " << static_cast<int>(strategy) << " in " << text;
                }
            const BlockMean all = blockMean(image, 0, 0, 12, 12);
            EXPECT_NEAR(all.mean, 1, 0.002 + 4 * all.error) << static_cast<int>(strategy) << " in " << text;
        }
    }
}

// Rough metal and rough glass balls under a uniform sky of 1: light
// sampling, BSDF sampling and both with MIS give the same picture, which is
// never brighter than the sky. The metal ball faces the camera with the
// lobe's albedo at normal incidence (one bounce: a ball never sees itself),
// integrated here from evaluate() alone (in theta: the lobe is narrow); glass, which hands light on through
// many bounces, loses only what its microfacets' single scattering loses.
TEST(PhysicalTracer, RoughFurnaces) {
    PhysicalSettings settings;
    settings.maxDepth = 64;
    for (bool glass : {false, true})
        for (double roughness : {0.1, 0.3, 0.6}) {
            Scene scene;
            const std::string lobe = glass ? "transparent 1 1 1 ior 1.5" : "reflect 1 1 1";
            loadSceneText(scene, "rough_furnace",
                          "camera [ eye 0 0 3 focus 0 0 0 angle 30 ] background [ color 1 1 1 ] "
                          "mastersubgraph root [ trans [ scale 2 2 2 object sphere [ " +
                              lobe + " roughness " + std::to_string(roughness) + " ] ] ]");
            FloatImage images[3];
            const LightStrategy strategies[] = {LightStrategy::combined, LightStrategy::lightsOnly,
                                                LightStrategy::bsdfOnly};
            for (int s = 0; s < 3; ++s) {
                settings.strategy = strategies[s];
                images[s] = renderLinear(scene, 15, 15, 96, settings, 40 + s);
            }
            const std::string what = (glass ? "glass " : "metal ") + std::to_string(roughness);
            for (int by = 0; by < 15; by += 5)
                for (int bx = 0; bx < 15; bx += 5) {
                    const BlockMean mis = blockMean(images[0], bx, by, bx + 5, by + 5);
                    EXPECT_LE(mis.mean, 1 + 4 * mis.error) << what;
                    // Light sampling alone rarely finds a lobe as narrow as at 0.1.
                    for (int s = roughness < 0.3 ? 2 : 1; s < 3; ++s) {
                        const BlockMean other = blockMean(images[s], bx, by, bx + 5, by + 5);
                        EXPECT_NEAR(other.mean, mis.mean, 4.5 * std::hypot(mis.error, other.error) + 0.003)
                            << "block " << bx << ", " << by << " strategy " << s << " " << what;
                    }
                }
            const BlockMean centre = blockMean(images[0], 6, 6, 9, 9);
            if (glass) {
                // Measured: 1.00, 0.99 and 0.82 (many bounces inside, each losing a little).
                EXPECT_GT(centre.mean, roughness < 0.5 ? 0.97 : 0.75) << what;
                continue;
            }
            // The albedo at normal incidence by the midpoint rule over the hemisphere.
            const Vector3 up(0, 0, 1);
            const Bsdf metal(kBlack, kBlack, 0, kWhite, kBlack, 1.5, up, up, roughness);
            double albedo = 0;
            const int rings = 4000, steps = 8;
            for (int r = 0; r < rings; ++r)
                for (int k = 0; k < steps; ++k) {
                    const double theta = (r + 0.5) / rings * kPi / 2;
                    albedo += metal.evaluate(direction(theta, 2 * kPi * (k + 0.5) / steps)).g *
                              std::cos(theta) * std::sin(theta);
                }
            albedo *= kPi / 2 * 2 * kPi / (rings * steps);
            EXPECT_NEAR(centre.mean, albedo, 0.01 + 4 * centre.error) << what;
        }
}

// A quarter diffuse, a quarter glossy and a quarter mirror, under the same
// sky: three quarters come back where the sphere faces the camera.
TEST(PhysicalTracer, MixedFurnaceReturnsThreeQuarters) {
    Scene scene;
    loadSceneText(scene, "mixed_furnace",
                  std::string("camera [ eye 0 0 3 focus 0 0 0 angle 30 ] background [ color 1 1 1 ] ") +
                      "mastersubgraph root [ trans [ scale 2 2 2 object sphere [ diffuse 0.25 0.25 0.25 "
                      "specular 0.25 0.25 0.25 shine 200 reflect 0.25 0.25 0.25 ] ] ]");
    const FloatImage image = renderLinear(scene, 21, 21, 256);
    const BlockMean centre = blockMean(image, 9, 9, 12, 12);
    EXPECT_NEAR(centre.mean, 0.75, 0.005 + 4 * centre.error);
}

// Sampling the lights alone, the BSDF alone or both with MIS must give the
// same picture: on a scene with emitters of every shape and a mesh, stretched
// so that their sampling by area and by solid angle both count; and on one
// where the light worth picking changes from point to point (a small bright
// ball near the floor, a wide dim panel high above, a spotlight), so MIS must
// weigh a light the BSDF's ray meets by the chance it had where it was picked;
// and on a ring of more lights than are weighed at each point, picked by power.
TEST(PhysicalTracer, LightAndBsdfSamplingConvergeToTheSamePicture) {
    std::string ring =
        "camera [ eye 0 3 5 focus 0 0 0 angle 50 ] mastersubgraph root [ "
        "trans [ translate 0 -0.05 0 scale 8 0.1 8 object cube [ diffuse 0.6 0.6 0.6 ] ] ";
    for (int i = 0; i < PhysicalTracer::maxPerPointLights + 4; ++i)
        ring += "trans [ rotate 0 1 0 " + std::to_string(i * 18) + " translate 2 " +
                std::to_string(0.3 + 0.1 * (i % 3)) + " 0 scale 0.2 0.3 0.2 object cube [ emit " +
                std::to_string(1 + 3 * (i % 4)) + " 2 1 ] ] ";
    ring += "]";
    const std::string scenes[] = {
        "camera [ eye 0 1.5 5 focus 0 0.5 0 angle 50 ] background [ color 0.05 0.05 0.1 ] "
        "mastersubgraph root [ "
        "trans [ translate 0 -0.05 0 scale 6 0.1 6 object cube [ diffuse 0.7 0.7 0.7 ] ] "
        "trans [ translate 0 1 -1.5 scale 3 2 0.2 object cube [ diffuse 0.5 0.6 0.4 specular 0.3 0.3 0.3 "
        "shine 8 ] ] "
        "trans [ translate -1 0.5 0 scale 0.6 0.6 0.6 object sphere [ diffuse 0.2 0.2 0.2 specular 0.6 0.6 "
        "0.6 "
        "shine 5 ] ] "
        "trans [ translate 1 2 0.5 scale 0.4 0.4 0.4 object sphere [ emit 4 4 3 ] ] "
        "trans [ translate -1.2 2 0.8 scale 0.3 0.6 0.5 object sphere [ emit 3 2 2 ] ] "
        "trans [ translate 0 2.5 0 rotate 1 0 0 30 scale 0.8 0.05 0.5 object cube [ emit 3 3 3 ] ] "
        "trans [ translate 1.6 0.4 -0.5 scale 0.3 0.8 0.3 object cylinder [ emit 1 2 2 ] ] "
        "trans [ translate 0.4 0.3 1 scale 0.4 0.6 0.4 object cone [ emit 2 1 1 ] ] "
        "trans [ translate -1.4 0.5 1.3 rotate 0 1 1 35 scale 0.3 0.4 0.15 object mesh [ file " +
            octahedronObj() + " emit 4 6 4 ] ] ] ",
        "camera [ eye 0 2 6 focus 0 0.3 0 angle 50 ] background [ color 0.02 0.02 0.03 ] "
        "light [ type spotlight position -1 3 0 direction 0.2 -1 0 color 1 1 1 aperture 25 exponent 4 ] "
        "mastersubgraph root [ "
        "trans [ translate 0 -0.05 0 scale 8 0.1 8 object cube [ diffuse 0.6 0.6 0.6 specular 0.3 0.3 0.3 "
        "shine 10 ] ] "
        "trans [ translate -0.8 0.5 0 object sphere [ diffuse 0.3 0.3 0.3 specular 0.5 0.5 0.5 shine 20 ] ] "
        "trans [ translate 0 6 -2 scale 20 0.05 20 object cube [ emit 0.3 0.3 0.3 ] ] "
        "trans [ translate 3.3 0.35 0.5 scale 0.25 0.25 0.25 object sphere [ emit 60 50 40 ] ] ] ",
        ring,
    };
    PhysicalSettings settings;
    settings.maxDepth = 3;
    const int w = 16, h = 16, samples = 192;
    const LightStrategy strategies[] = {LightStrategy::combined, LightStrategy::lightsOnly,
                                        LightStrategy::bsdfOnly};
    for (const std::string& text : scenes) {
        Scene scene;
        loadSceneText(scene, "strategies", text);
        FloatImage images[3];
        for (int s = 0; s < 3; ++s) {
            settings.strategy = strategies[s];
            images[s] = renderLinear(scene, w, h, samples, settings, 100 + s);
        }
        for (int by = 0; by < h; by += 8)
            for (int bx = 0; bx < w; bx += 8) {
                const BlockMean mis = blockMean(images[0], bx, by, bx + 8, by + 8);
                for (int s = 1; s < 3; ++s) {
                    const BlockMean other = blockMean(images[s], bx, by, bx + 8, by + 8);
                    const double tolerance = 4.5 * std::hypot(mis.error, other.error) + 0.01 * mis.mean;
                    EXPECT_NEAR(other.mean, mis.mean, tolerance)
                        << "block " << bx << ", " << by << " strategy " << s << " in " << text;
                }
            }
    }
}

// Under a point lamp alone, a diffuse floor shows diffuse * colour *
// attenuation(d) * cos at every point, as the ray tracer's diffuse term does.
TEST(PhysicalTracer, PointLampMatchesTheAnalyticValue) {
    Scene scene;
    loadSceneText(scene, "lamp",
                  "light [ type point position 0 2 0 color 1 0.8 0.6 function 0.5 0.25 0.5 ] "
                  "mastersubgraph root [ trans [ translate 0 -0.05 0 scale 20 0.1 20 "
                  "object cube [ diffuse 0.5 0.5 0.5 specular 0 0 0 ] ] ]");
    scene.setImageSize(4, 4);
    const TracedScene traced(scene);
    const PhysicalTracer tracer(traced);
    for (double x : {0.0, 0.7, 1.5, 3.0}) {
        const Point3 floor(x, 0, 0.3);
        const Point3 eye(x, 1, 1.3);
        const Vector3 lamp = Point3(0, 2, 0) - floor;
        const double d = lamp.length();
        const double cosine = lamp.y / d;
        const double F = std::min(1.0, 1 / (0.5 + 0.25 * d + 0.5 * d * d));
        SampleStream random(1);
        const Color3 L = tracer.radiance(eye, (floor - eye).normalised(), random);
        const float colour[3] = {1, 0.8f, 0.6f};
        // Within the offset of the shadow ray's start from the surface.
        for (int k = 0; k < 3; ++k) {
            const double expected = 0.5 * colour[k] * F * cosine;
            EXPECT_NEAR(L[k], expected, 5e-4 * expected) << "x " << x;
        }
    }
}

// Spot lamps light only inside their cone, and the beam falls off with the
// exponent; directional lamps do not fade; occluders cast shadows.
TEST(PhysicalTracer, LampsOfEveryKind) {
    const struct {
        const char* lamp;
        Point3 floor;
        double expected;
    } cases[] = {
        {"type spotlight position 0 2 0 direction 0 -1 0 aperture 30 exponent 2", Point3(0, 0, 0), 0.5},
        {"type spotlight position 0 2 0 direction 0 -1 0 aperture 30 exponent 2", Point3(1, 0, 0),
         0.5 * std::pow(2 / std::sqrt(5.0), 3)},
        {"type spotlight position 0 2 0 direction 0 -1 0 aperture 20 exponent 2", Point3(1, 0, 0), 0},
        {"type directional direction 0 1 1", Point3(3, 0, 0), 0.5 * std::sqrt(0.5)},
        {"type point position 0 2 0", Point3(0, 0, -2.5), 0},  // behind the blocker
    };
    for (const auto& c : cases) {
        Scene scene;
        loadSceneText(scene, "lamps",
                      std::string("light [ color 1 1 1 ") + c.lamp +
                          " ] mastersubgraph root [ trans [ translate 0 -0.05 0 scale 20 0.1 20 "
                          "object cube [ diffuse 0.5 0.5 0.5 ] ] "
                          "trans [ translate 0 1 -1.5 scale 1 0.1 1 object cube [ diffuse 0 0 0 ] ] ]");
        scene.setImageSize(4, 4);
        const TracedScene traced(scene);
        const PhysicalTracer tracer(traced);
        const Point3 eye = c.floor + Vector3(0, 1, 0.5);
        SampleStream random(1);
        const Color3 L = tracer.radiance(eye, (c.floor - eye).normalised(), random);
        EXPECT_NEAR(L.g, c.expected, 5e-4 * c.expected + 1e-7)
            << c.lamp << " at " << c.floor.x << ", " << c.floor.z;
    }
}

// The sample's value depends on the seed, the pixel and its index only.
TEST(PhysicalTracer, SamplesDependOnSeedPixelAndIndexOnly) {
    Scene scene;
    loadSceneText(scene, "streams",
                  "camera [ eye 0 0 3 focus 0 0 0 ] background [ color 0.5 0.5 0.5 ] mastersubgraph root [ "
                  "trans [ object sphere [ diffuse 0.8 0.3 0.3 ] ] ]");
    scene.setImageSize(8, 8);
    const TracedScene traced(scene);
    const PhysicalTracer tracer(traced);
    const std::uint64_t seed = pixelStreamSeed(3, 4, 4, 8);
    const Color3 first = tracer.sample(4, 4, seed, 5);
    tracer.sample(1, 1, pixelStreamSeed(3, 1, 1, 8), 0);
    EXPECT_EQ(tracer.sample(4, 4, seed, 5), first);
    bool differs = false;
    for (int i = 0; i < 8; ++i) differs |= tracer.sample(4, 4, seed, i) != first && i != 5;
    EXPECT_TRUE(differs);
}

}  // namespace

namespace {

// Every light's sampling density is the one multiple importance sampling
// assumes for the same direction: shapes of every kind, stretched, spheres
// seen from outside (by solid angle) and from inside (by area), a stretched
// mesh with smooth normals, the sky.
TEST(PhysicalTracer, LightSamplingDensitiesMatchTheirEvaluation) {
    Scene scene;
    loadSceneText(
        scene, "densities",
        "background [ color 0.2 0.2 0.2 ] mastersubgraph root [ "
        "trans [ translate 1 2 0.5 scale 0.4 0.4 0.4 object sphere [ emit 4 4 3 ] ] "
        "trans [ translate -1.2 2 0.8 rotate 0 0 1 30 scale 0.3 0.6 0.5 object sphere [ emit 3 2 2 ] ] "
        "trans [ translate 0 2.5 0 rotate 1 0 0 30 scale 0.8 0.05 0.5 object cube [ emit 3 3 3 ] ] "
        "trans [ translate 1.6 0.4 -0.5 scale 0.3 0.8 0.3 object cylinder [ emit 1 2 2 ] ] "
        "trans [ translate 0.4 0.3 1 rotate 1 1 0 40 scale 0.4 0.6 0.4 object cone [ emit 2 1 1 ] ] "
        "trans [ translate -1.7 1.2 -0.6 rotate 0 1 1 35 scale 0.25 0.6 0.15 object mesh [ file " +
            octahedronObj() +
            " emit 2 3 2 ] ] "
            "trans [ translate 0 0 -3 scale 4 4 4 object sphere [ emit 0.5 0.5 0.5 ] ] ] ");
    scene.setImageSize(4, 4);
    const TracedScene traced(scene);
    const PhysicalTracer tracer(traced);
    ASSERT_EQ(tracer.emitters().size(), 8u);
    const Point3 points[] = {Point3(0, 0, 0), Point3(0.2, 1.2, 0.4), Point3(0, 0.5, -2.8)};
    SampleStream random(17);
    for (int e = 0; e < static_cast<int>(tracer.emitters().size()); ++e) {
        const Emitter& light = tracer.emitters()[e];
        int checked = 0;
        for (const Point3& p : points)
            for (int i = 0; i < 200; ++i) {
                const Vector3 ns =
                    Vector3(random.next() - 0.5, random.next() - 0.5, random.next() - 0.5).normalised();
                EmitterSample s;
                if (!tracer.sampleLight(e, p, ns, random, s)) continue;
                // Only where the sampled point is what the ray meets first.
                const SceneHit h = nearestSceneHit(traced, p, s.wi);
                if (light.atInfinity() ? h.isHit()
                                       : (h.node != light.node() || std::fabs(h.t - s.dist) > 1e-6))
                    continue;
                ASSERT_NEAR(tracer.lightPdf(p, ns, s.wi), s.pdf, 1e-6 * s.pdf) << "emitter " << e;
                ++checked;
            }
        EXPECT_GT(checked, 20) << "emitter " << e;
    }
}

}  // namespace
