/*
 * Follows light paths backwards from the camera through random events at each surface. samplePath
 * finds the nearest hit and addHitSample picks one event there, which either ends the path or
 * calls samplePath again one level deeper. addPrimarySamples does the same for a range of samples
 * at the first hit, but leaves a plain sum for the caller to average. Directions are taken to have
 * unit length.
 */
#include <cmath>

#include "math/Constants.h"
#include "math/Matrix3.h"
#include "rendering/Tracing.h"
#include "rendering/TracingConstants.h"
#include "scene/Scene.h"

namespace {

// Rays at depths 0 to 9 are traced; one at depth 10 returns black.
constexpr int kMaxBounces = 10;

// Axes (b, u, n) about the normal: t has a zero in place of n's smallest component.
Matrix3 localFrame(const Vector3& n) {
    // Dropping the smallest component keeps t well away from zero length for a unit n. For n = (0,
    // 0, 1), t is (1, 0, 0) and b becomes (0, -1, 0).
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    Vector3 t;
    if (ay > ax && az > ax)
        t = Vector3(0, n.z, -n.y);
    else if (az > ay)
        t = Vector3(n.z, 0, -n.x);
    else
        t = Vector3(n.y, -n.x, 0);
    const Vector3 u = t.normalised();
    const Vector3 b = u.cross(n);
    return fromColumns(b, u, n);
}

}  // namespace

unsigned char gammaByte(float c) {
    const float corrected = static_cast<float>(std::pow(static_cast<double>(c), 0.45454545454545453));
    return colorByte(corrected);
}

namespace {

// One sample of the hit h (unit normal n) of a ray along d at depth, added to sum: an event
// chosen by two draws, then the walk onwards. Draws nothing more after emission.
void addHitSample(const TracedScene& traced, const Vector3& d, int depth, Random15& random, const SceneHit& h,
                  const Vector3& n, const Matrix3& frame, Color3& sum) {
    const SceneObject& m = *h.node->object;
    const Point3 P = h.point;
    const Point3 Pplus = P + n * rayOffset;
    const Color3 T = m.textureColor(h.u, h.v);
    const float pd = T.average();
    const float ps = m.specular.average();
    const float pr = m.reflect.average();
    const float pt = m.transparent.average();
    const float pe = m.emit.average();
    // Running sums split [0, total) into one interval for each event. With pd 0.5, ps 0.25 and pr
    // 0.25, an r1 of 0.6 falls in the specular interval [0.5, 0.75).
    const float c1 = pd + ps, c2 = c1 + pr, c3 = c2 + pt, total = c3 + pe;

    // Both numbers are drawn before the event is known, so every event uses up the same amount of
    // the stream.
    const double r1 = random.next();
    const double r2 = random.next();
    const double x = r1 * total;

    if (x < pd) {
        // Within its interval x is still uniform, so it is rescaled to [0, 1) and used again. Its
        // square root as cosine makes directions cosine-weighted about n.
        const double xi = x / pd;
        const double phi = kTwoPi * r2;
        const double s = std::sqrt(1 - xi);
        const Vector3 dir =
            (frame * Vector3(std::cos(phi) * s, std::sin(phi) * s, std::sqrt(xi))).normalised();
        sum += samplePath(traced, Pplus, dir, depth + 1, random, 1) * T;
    } else if (x < c1) {
        // V is a squared cosine to the normal and nears 1 as shine grows: a rescaled 0.5 gives 0.5
        // at shine 1 and about 0.986 at shine 99.
        const double V = std::pow((x - pd) / ps, 2 / (m.shine + 1));
        const double phi = kTwoPi * r2;
        const double s = std::sqrt(1 - V);
        const Vector3 dir =
            (frame * Vector3(std::cos(phi) * s, std::sin(phi) * s, std::sqrt(V))).normalised();
        const float shine = static_cast<float>(m.shine);
        const Color3 weight = m.specular * ((shine + 2) / (shine + 1)) * static_cast<float>(n.dot(dir));
        sum += samplePath(traced, Pplus, dir, depth + 1, random, 1) * weight;
    } else if (x < c2) {
        const Vector3 dir = d - n * (2 * d.dot(n));
        sum += samplePath(traced, Pplus, dir, depth + 1, random, 1) * m.reflect;
    } else if (x < c3) {
        const double cosine = (-d).dot(n);
        // From inside (against the normal) the ray leaves into the air.
        const bool inside = cosine < 0;
        const double eta = inside ? m.ior : 1 / m.ior;
        // The start is moved to the side the ray goes on into, or it could meet the same surface
        // again.
        const Point3 start = inside ? Pplus : P - n * rayOffset;
        // k is the squared cosine of the refracted angle. Leaving ior 1.5 with cosine -0.5 gives 1
        // - 2.25 * 0.75 = -0.6875, so no refracted ray exists.
        const double k = 1 - eta * eta * (1 - cosine * cosine);
        if (k < 0) return;  // total internal reflection: this sample adds nothing
        const double a = cosine >= 0 ? eta * cosine - std::sqrt(k) : eta * cosine + std::sqrt(k);
        const Vector3 dir = d * eta + n * a;
        sum += samplePath(traced, start, dir, depth + 1, random, 1) * m.transparent;
    } else {
        // Also reached when all five shares are 0, as x < 0 never holds; the emission added is
        // then black.
        sum += m.emit;
    }
}

}  // namespace

void addPrimarySamples(const TracedScene& traced, const Point3& o, const Vector3& d, Random15& random,
                       int first, int last, Color3& sum) {
    if (first >= last) return;
    // One search serves the whole range, since all its samples share the primary ray. A miss draws
    // no random numbers.
    const SceneHit h = nearestSceneHit(traced, o, d);
    if (!h.isHit()) return;
    const Vector3 n = h.normal.normalised();
    const Matrix3 frame = localFrame(n);
    for (int i = first; i < last; ++i) addHitSample(traced, d, 0, random, h, n, frame, sum);
}

Color3 samplePath(const TracedScene& traced, const Point3& o, const Vector3& d, int depth, Random15& random,
                  int primarySamples) {
    if (depth >= kMaxBounces) return Color3();
    // Only the first hit branches; deeper ones follow a single path, or the work would multiply at
    // every bounce. primarySamples must be at least 1, as the sum is divided by it.
    const int samples = depth == 0 ? primarySamples : 1;

    const SceneHit h = nearestSceneHit(traced, o, d);
    if (!h.isHit()) return Color3();
    const Vector3 n = h.normal.normalised();
    const Matrix3 frame = localFrame(n);

    Color3 sum;
    for (int i = 0; i < samples; ++i) addHitSample(traced, d, depth, random, h, n, frame, sum);
    return sum * (1.0f / static_cast<float>(samples));
}
