/*
 * Traces recursive rays. PrimaryRays turns pixel coordinates into unit directions from the eye,
 * shadeRay() finds the colour a ray brings back, and colorByte() makes a byte of a component. At a
 * hit, shadeRay() starts from the ambient colour, adds each unblocked lamp's diffuse and specular
 * light, then calls itself for reflection and refraction.
 */
#include <cmath>

#include "math/Constants.h"
#include "rendering/Tracing.h"
#include "rendering/TracingConstants.h"
#include "scene/Scene.h"

namespace {

constexpr int kMaxDepth = 5;

}  // namespace

PrimaryRays::PrimaryRays(const Camera& camera)
    : filmToWorld(camera.getFilmToWorld()),
      eye(camera.getEye()),
      width(camera.getWidth()),
      height(camera.getHeight()) {}

PrimaryRays::PrimaryRays(const Scene& scene) : PrimaryRays(scene.getCamera()) {}

Vector3 PrimaryRays::direction(int x, int y) const {
    // The end pixels lie on the film's edges, -1 and 1: with width 5, x = 2 falls on 0. Width and
    // height must be at least 2, as the divisor is one less.
    const Point3 film(2.0 * x / (width - 1) - 1, 2.0 * y / (height - 1) - 1, -1);
    return (filmToWorld * film - eye).normalised();
}

Vector3 PrimaryRays::direction(double x, double y) const {
    const Point3 film(2.0 * x / (width - 1) - 1, 2.0 * y / (height - 1) - 1, -1);
    return (filmToWorld * film - eye).normalised();
}

unsigned char colorByte(float c) {
    if (!(c > 0)) return 0;
    if (c >= 1) return 255;
    // Truncated, not rounded: 0.5 gives 127.5 and so 127.
    return static_cast<unsigned char>(static_cast<int>(c * 255));
}

Color3 shadeRay(const TracedScene& traced, const Point3& o, const Vector3& d, int depth) {
    const Scene& scene = traced.scene;
    const SceneHit h = nearestSceneHit(traced, o, d);
    if (!h.isHit()) return scene.getBackground();

    const SceneObject& m = *h.node->object;
    const Point3 P = h.point;
    const Vector3 N = h.normal.normalised();
    const Vector3 V = (-d).normalised();
    const double cosV = V.dot(N);
    const Point3 Pplus = P + N * rayOffset;

    Color3 c = m.ambient;
    for (const Light& light : scene.getLights()) {
        const bool directional = light.type == DIRECTIONAL_LIGHT;
        Vector3 L;
        double dist = 0, dist2 = 0;
        if (directional) {
            L = Vector3(light.direction[0], light.direction[1], light.direction[2]);
        } else {
            L = Point3(light.position[0], light.position[1], light.position[2]) - P;
            dist2 = L.lengthSquared();
            dist = std::sqrt(dist2);
        }
        L.normalize();
        double nl = N.dot(L);
        if (nl <= 0) continue;

        if (light.type == SPOT_LIGHT) {
            const Vector3 D(light.direction[0], light.direction[1], light.direction[2]);
            const double cosA = -L.dot(D);
            // The larger cosine is the smaller angle: an aperture of 30 gives 0.866, so a cosA of
            // 0.9 is inside the cone and 0.8 is skipped. This takes D to be of unit length.
            if (std::cos(light.aperture * kPi / 180) > cosA) continue;
            nl = std::pow(nl, light.exponent);
        }

        // Blockers beyond a point or spot light do not shadow; any hit at all does for a directional one.
        if (sceneBlocked(traced, Pplus, L, directional ? SceneHit().t : dist)) continue;

        const Color3 T = m.textureColor(h.u, h.v);
        Color3 contrib(static_cast<float>(T.r * nl), static_cast<float>(T.g * nl),
                       static_cast<float>(T.b * nl));
        // The exponent bends the highlight direction too: R uses nl after it.
        const Vector3 R = (N * (2 * nl) - L).normalised();
        const double rv = R.dot(V);
        if (rv > 0) contrib += m.specular * static_cast<float>(std::pow(rv, m.shine));
        if (!directional) {
            double F =
                1 / (light.attenuation[0] + light.attenuation[1] * dist + light.attenuation[2] * dist2);
            if (F > 1) F = 1;
            contrib = contrib * static_cast<float>(F);
        }
        c += contrib * light.color;
    }

    // A ray at depth kMaxDepth still gets its lamps' light but sends no more rays, which bounds
    // the recursion between facing mirrors.
    if (depth < kMaxDepth) {
        if (m.reflect.average() > 0) {
            const Vector3 Rr = N * (2 * cosV) - V;
            c += m.reflect * shadeRay(traced, Pplus, Rr, depth + 1);
        }
        if (m.transparent.average() > 0) {
            // From inside (against the normal) the ray leaves into the air.
            const bool inside = cosV < 0;
            const double eta = inside ? m.ior : 1 / m.ior;
            const Point3 start = inside ? Pplus : P - N * rayOffset;
            // The squared cosine of the refracted angle. Below 0 the light is totally reflected
            // inside and no ray is sent: leaving ior 1.5 at cosV -0.5 gives 1 - 2.25 * 0.75 =
            // -0.6875.
            const double k = 1 - eta * eta * (1 - cosV * cosV);
            if (k >= 0) {
                // The root's sign carries Tdir through to the far side. Head on with eta 0.667, a
                // is -0.333, and Tdir is -N, straight on.
                const double a = cosV >= 0 ? eta * cosV - std::sqrt(k) : eta * cosV + std::sqrt(k);
                const Vector3 Tdir = N * a - V * eta;
                c += m.transparent * shadeRay(traced, start, Tdir, depth + 1);
            }
        }
    }
    return c;
}
