#include "rendering/EnvironmentEmitter.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"

namespace {

float luminanceOf(const float* rgb) { return 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2]; }

// The integral of the bilinear picture over one cell, per axis: a cell spans
// from its pixel's centre half a pixel either side, where the neighbours
// weigh in by 1/8 and the pixel itself by 3/4. So a cell's weight is above 0
// wherever the radiance is, and light sampling alone misses nothing.
constexpr float kSide = 0.125f, kMiddle = 0.75f;

// The cells' weights: the picture's luminance filtered so, times sin(theta) of the row.
Distribution2D tableOf(const HdrImage& picture) {
    const int w = picture.width, h = picture.height;
    std::vector<float> filtered[3];  // the rows above, at and below, filtered across
    std::vector<float> luminance(static_cast<std::size_t>(w));
    int held[3] = {-1, -1, -1};
    const auto across = [&](int y) -> const std::vector<float>& {
        std::vector<float>& row = filtered[y % 3];
        if (held[y % 3] == y) return row;
        held[y % 3] = y;
        row.resize(static_cast<std::size_t>(w));
        const float* rgb = picture.rgb.data() + static_cast<std::size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) luminance[x] = luminanceOf(rgb + static_cast<std::ptrdiff_t>(3) * x);
        row[0] = kSide * luminance[w - 1] + kMiddle * luminance[0] + kSide * luminance[w > 1 ? 1 : 0];
        for (int x = 1; x + 1 < w; ++x)
            row[x] = kSide * luminance[x - 1] + kMiddle * luminance[x] + kSide * luminance[x + 1];
        if (w > 1) row[w - 1] = kSide * luminance[w - 2] + kMiddle * luminance[w - 1] + kSide * luminance[0];
        return row;
    };
    return Distribution2D(w, h, [&](int y, float* out) {
        const std::vector<float>& above = across(std::max(y - 1, 0));
        const std::vector<float>& middle = across(y);
        const std::vector<float>& below = across(std::min(y + 1, h - 1));
        const float sinTheta = static_cast<float>(std::sin(kPi * (y + 0.5) / h));
        for (int x = 0; x < w; ++x)
            out[x] = sinTheta * (kSide * above[x] + kMiddle * middle[x] + kSide * below[x]);
    });
}

// The mean radiance of the picture over the sphere.
Color3 meanOf(const HdrImage& picture, float strength) {
    double sum[3] = {0, 0, 0}, weight = 0;
    for (int y = 0; y < picture.height; ++y) {
        const double sinTheta = std::sin(kPi * (y + 0.5) / picture.height);
        const float* rgb = picture.rgb.data() + static_cast<std::size_t>(y) * picture.width * 3;
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c) sum[c] += sinTheta * rgb[3 * x + c];
        weight += sinTheta * picture.width;
    }
    const double scale = weight > 0 ? strength / weight : 0;
    return Color3(static_cast<float>(sum[0] * scale), static_cast<float>(sum[1] * scale),
                  static_cast<float>(sum[2] * scale));
}

}  // namespace

EnvironmentEmitter::EnvironmentEmitter(const EnvironmentMap& map, const SceneExtent& extent)
    : Emitter(meanOf(*map.picture, static_cast<float>(map.strength))),
      picture(map.picture),
      strength(static_cast<float>(map.strength)),
      cosTurn(std::cos(map.rotation * kPi / 180)),
      sinTurn(std::sin(map.rotation * kPi / 180)),
      table(tableOf(*map.picture)) {
    // Its share of the picks: the scene's whole surface under it, as the uniform sky's.
    powerValue = colourMean(radiance) * kPi * extent.surface;
}

void EnvironmentEmitter::toMap(const Vector3& d, double& u, double& v) const {
    const double x = d.x * cosTurn + d.z * sinTurn;
    const double z = -d.x * sinTurn + d.z * cosTurn;
    u = std::atan2(x, -z) / kTwoPi;
    if (u < 0) u += 1;
    if (u >= 1) u -= 1;
    v = std::acos(std::clamp(d.y, -1.0, 1.0)) / kPi;
}

Vector3 EnvironmentEmitter::fromMap(double u, double v) const {
    const double theta = kPi * v, phi = kTwoPi * u;
    const double s = std::sin(theta);
    const double x = s * std::sin(phi), z = -s * std::cos(phi);
    // The turn undone: its transpose.
    return Vector3(x * cosTurn - z * sinTurn, std::cos(theta), x * sinTurn + z * cosTurn);
}

Color3 EnvironmentEmitter::radianceAlong(const Vector3& d) const {
    double u = 0, v = 0;
    toMap(d, u, v);
    const int w = picture->width, h = picture->height;
    // Pixel centres sit at half-integers: wrapped across, held at the top and bottom rows.
    const double fx = u * w - 0.5, fy = std::clamp(v * h - 0.5, 0.0, h - 1.0);
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    const int xa = (x0 % w + w) % w, xb = (xa + 1) % w;
    const int ya = y0, yb = std::min(y0 + 1, h - 1);
    const auto at = [&](int x, int y) {
        return picture->rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3;
    };
    Color3 out;
    for (int c = 0; c < 3; ++c) {
        const double top = at(xa, ya)[c] * (1 - tx) + at(xb, ya)[c] * tx;
        const double bottom = at(xa, yb)[c] * (1 - tx) + at(xb, yb)[c] * tx;
        out[c] = static_cast<float>(strength * (top * (1 - ty) + bottom * ty));
    }
    return out;
}

bool EnvironmentEmitter::sample(double pick, const Point3&, const Vector3&, double, double u1, double u2,
                                EmitterSample& out) const {
    double u = 0, v = 0, density = 0;
    if (!table.sample(u1, u2, u, v, density)) return false;
    const double sinTheta = std::sin(kPi * v);
    if (!(sinTheta > 0)) return false;
    out.wi = fromMap(u, v);
    out.dist = kFarAway;
    out.radiance = radianceAlong(out.wi);
    // From the picture's unit square to solid angle: d omega = 2 pi^2 sin(theta) du dv.
    out.pdf = pick * density / (2 * kPi * kPi * sinTheta);
    out.delta = false;
    return out.pdf > 0;
}

double EnvironmentEmitter::pdf(double pick, const Point3&, const Vector3&, const Vector3& wi,
                               const EmitterHit&) const {
    double u = 0, v = 0;
    toMap(wi, u, v);
    const double sinTheta = std::sin(kPi * v);
    if (!(sinTheta > 0)) return 0;
    return pick * table.pdf(u, v) / (2 * kPi * kPi * sinTheta);
}
