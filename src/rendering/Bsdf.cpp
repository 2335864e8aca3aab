/*
 * Evaluates and samples a surface material as a mixture of diffuse, glossy, mirror and glass
 * lobes. Both constructors end in init(), which limits the colours, derives the probability of
 * picking each lobe and sets up the directions and indices the other methods read. sample()
 * chooses a lobe, draws a direction and, for non-delta lobes, weights it by evaluate() over pdf(),
 * which sum over all those lobes and not just the chosen one. The two must therefore describe the
 * same set of lobes, and the rough ones get both values from addRough().
 */
#include "rendering/Bsdf.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "rendering/Microfacet.h"
#include "scene/SceneObject.h"

namespace {

// Any two unit vectors completing n to a right-handed frame.
void frameAbout(const Vector3& n, Vector3& a, Vector3& b) {
    // Taking the sign of n.z keeps sign + n.z at least 1 in size, so the division also holds for n
    // = (0, 0, -1), which gives a = (1, 0, 0) and b = (0, -1, 0). n must be of unit length.
    const double sign = n.z >= 0 ? 1.0 : -1.0;
    const double p = -1 / (sign + n.z);
    const double q = n.x * n.y * p;
    a = Vector3(1 + sign * n.x * n.x * p, sign * q, -sign * n.x);
    b = Vector3(q, sign + n.y * n.y * p, -n.y);
}

Vector3 aroundAxis(const Vector3& axis, double cosTheta, double phi) {
    Vector3 a, b;
    frameAbout(axis, a, b);
    const double sinTheta = std::sqrt(std::max(0.0, 1 - cosTheta * cosTheta));
    return a * (sinTheta * std::cos(phi)) + b * (sinTheta * std::sin(phi)) + axis * cosTheta;
}

float average(const Color3& c) { return (c.r + c.g + c.b) / 3; }

// The microfacet width of a roughness, which is taken within 0 .. 1.
double widthOf(double roughness) {
    // NaN fails the comparison and counts as 0. A roughness of 0.5 gives a width of 0.25.
    const double r = roughness > 0 ? std::min(roughness, 1.0) : 0.0;
    return r * r;
}

}  // namespace

double fresnelDielectric(double cosI, double etaI, double etaT) {
    cosI = std::clamp(cosI, 0.0, 1.0);
    const double sinT = etaI / etaT * std::sqrt(std::max(0.0, 1 - cosI * cosI));
    // Total reflection: going from index 1.5 to 1 at cosI 0.6, sinT is 1.5 * 0.8 = 1.2. Returning
    // here also avoids 0 / 0 at grazing incidence between equal indices.
    if (sinT >= 1) return 1;
    const double cosT = std::sqrt(std::max(0.0, 1 - sinT * sinT));
    const double parallel = (etaT * cosI - etaI * cosT) / (etaT * cosI + etaI * cosT);
    const double perpendicular = (etaI * cosI - etaT * cosT) / (etaI * cosI + etaT * cosT);
    // The mean of both polarisations. Head-on from index 1 to 1.5 the terms are 0.2 and -0.2,
    // giving 0.04.
    return (parallel * parallel + perpendicular * perpendicular) / 2;
}

double srgbToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double linearToSrgb(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

unsigned char srgbByte(float linear) {
    if (!(linear > 0)) return 0;
    if (linear >= 1) return 255;
    return static_cast<unsigned char>(std::lround(linearToSrgb(linear) * 255));
}

Bsdf::Bsdf(const SceneObject& m, double u, double v, const Vector3& normal, const Vector3& wo_)
    : kd(m.diffuse),
      ks(m.specular),
      kr(m.reflect),
      kt(m.transparent),
      shine(m.shine),
      ior(m.ior),
      alpha(widthOf(m.roughness)) {
    // Texels are stored sRGB-encoded; the diffuse colour of the file is taken as linear.
    if (m.texture && !m.texture->empty()) {
        // The texel replaces the material's diffuse colour rather than tinting it.
        const Color3 t = m.textureColor(u, v);
        kd = Color3(static_cast<float>(srgbToLinear(t.r)), static_cast<float>(srgbToLinear(t.g)),
                    static_cast<float>(srgbToLinear(t.b)));
    }
    init(normal, wo_);
}

Bsdf::Bsdf(const Color3& diffuse, const Color3& specular, double shine_, const Color3& reflect,
           const Color3& transparent, double ior_, const Vector3& normal, const Vector3& wo_,
           double roughness)
    : kd(diffuse),
      ks(specular),
      kr(reflect),
      kt(transparent),
      shine(shine_),
      ior(ior_),
      alpha(widthOf(roughness)) {
    init(normal, wo_);
}

// The order matters: colours are limited before the lobe probabilities are averaged from them, and
// alpha and the indices are settled before the rough flags are derived.
void Bsdf::init(const Vector3& normal, const Vector3& wo_) {
    for (int c = 0; c < 3; ++c) {
        kd[c] = std::max(kd[c], 0.0f);
        ks[c] = std::max(ks[c], 0.0f);
        kr[c] = std::max(kr[c], 0.0f);
        kt[c] = std::max(kt[c], 0.0f);
        // Weights of 0.8, 0.4, 0.4 and 0 sum to 1.6 and become 0.5, 0.25, 0.25 and 0. A sum of 1
        // or less is left alone, the rest being absorbed.
        const float sum = kd[c] + ks[c] + kr[c] + kt[c];
        if (sum > 1) {
            kd[c] /= sum;
            ks[c] /= sum;
            kr[c] /= sum;
            kt[c] /= sum;
        }
    }
    if (!(shine > 0)) shine = 0;
    if (!(ior > 0)) ior = 1;
    n = normal;
    wo = wo_;
    // ns follows wo so that reflection works alike from either side; n keeps the outward
    // direction, which tells entering from leaving.
    ns = n.dot(wo) >= 0 ? n : -n;
    mirror = ns * (2 * ns.dot(wo)) - wo;
    pDiffuse = average(kd);
    pGlossy = average(ks);
    pMirror = average(kr);
    pGlass = average(kt);
    // total keeps the sum from before the division and afterwards only tells whether anything
    // scatters.
    total = pDiffuse + pGlossy + pMirror + pGlass;
    if (total > 0) {
        pDiffuse /= total;
        pGlossy /= total;
        pMirror /= total;
        pGlass /= total;
    }
    const bool entering = wo.dot(n) > 0;
    etaI = entering ? 1.0 : ior;
    etaT = entering ? ior : 1.0;
    // Below this width the lobes are too sharp for doubles: the perfect ones stand in.
    constexpr double minAlpha = 1e-4;
    // The limit corresponds to a roughness of 0.01.
    if (alpha < minAlpha) alpha = 0;
    roughMirror = alpha > 0 && pMirror > 0;
    // With equal indices light goes straight on, o + i * eta in addRough() vanishes and no
    // microfacet normal can be found.
    roughGlass = alpha > 0 && pGlass > 0 && etaI != etaT;
    // toLocal() and toWorld() need this frame, so they may only be used when one of the two flags
    // is set.
    if (roughMirror || roughGlass) frameAbout(ns, ta, tb);
}

// Works in the frame where z is ns, so that o.z and i.z are the cosines. Each branch adds to f and
// density from the same terms, which keeps evaluate() and pdf() consistent.
void Bsdf::addRough(const Vector3& wi, Color3& f, double& density) const {
    const Vector3 o = toLocal(wo), i = toLocal(wi);
    if (!(o.z > 0) || i.z == 0) return;
    const double maskO = ggx::masking(o, alpha);
    if (i.z > 0) {
        const Vector3 h = (o + i).normalised();
        // The density of wi drawn by reflecting o about a visible normal.
        const double visible = maskO * ggx::normals(h, alpha) / (4 * o.z);
        // D G1(o) G1(i) / (4 cos o cos i): the separable Smith masking.
        const double lobe = visible * ggx::masking(i, alpha) / i.z;
        if (!std::isfinite(lobe)) return;
        if (roughMirror) {
            f += kr * static_cast<float>(lobe);
            density += pMirror * visible;
        }
        if (roughGlass) {
            // F scales both the value and the density, matching the random choice between
            // reflection and refraction in sampleRough().
            const double F = fresnelDielectric(o.dot(h), etaI, etaT);
            f += kt * static_cast<float>(F * lobe);
            density += pGlass * F * visible;
        }
        return;
    }
    if (!roughGlass) return;
    // Refraction: the microfacet normal is where o and i obey Snell's law.
    const double eta = etaT / etaI;
    Vector3 h = o + i * eta;
    if (!(h.lengthSquared() > 0)) return;
    h = h.normalised();
    // With eta above 1 the sum points below the surface: o = (0, 0, 1), i = (0, 0, -1) and eta 1.5
    // give z = -0.5, which is turned up to 1.
    if (h.z < 0) h = -h;
    const double oh = o.dot(h), ih = i.dot(h);
    // A refracted path must cross the microfacet, with o in front of it and i behind.
    if (!(oh > 0) || !(ih < 0)) return;
    const double F = fresnelDielectric(oh, etaI, etaT);
    const double denominator = oh + eta * ih;
    // dh/dwi, and the visible normal's density.
    const double jacobian = eta * eta * -ih / (denominator * denominator);
    const double visible = maskO * ggx::normals(h, alpha) * oh / o.z;
    // Radiance is compressed into a smaller solid angle on entering a denser medium.
    const double lobe = (1 - F) * visible * jacobian * ggx::masking(i, alpha) / (-i.z) / (eta * eta);
    if (!std::isfinite(lobe) || !std::isfinite(jacobian)) return;
    f += kt * static_cast<float>(lobe);
    // Neither the masking of i nor the division by eta squared belongs here: both change the
    // radiance carried, not how often the direction is drawn.
    density += pGlass * (1 - F) * visible * jacobian;
}

Color3 Bsdf::evaluate(const Vector3& wi) const {
    Color3 f;
    // Diffuse and glossy only reflect, so wi has to be on the same side as wo.
    if (wi.dot(ns) > 0 && wo.dot(ns) > 0) {
        f = kd * static_cast<float>(kInvPi);
        const double cosAlpha = wi.dot(mirror);
        if (cosAlpha > 0 && pGlossy > 0)
            f += ks * static_cast<float>((shine + 2) / kTwoPi * std::pow(cosAlpha, shine));
    }
    if (roughMirror || roughGlass) {
        double unused = 0;
        addRough(wi, f, unused);
    }
    return f;
}

double Bsdf::pdf(const Vector3& wi) const {
    const double cosI = wi.dot(ns);
    double p = 0;
    if (cosI > 0 && wo.dot(ns) > 0) {
        p = pDiffuse * cosI * kInvPi;
        const double cosAlpha = wi.dot(mirror);
        // The factor here is shine + 1, which normalises the density about the mirror direction;
        // evaluate() uses shine + 2 for the reflected value.
        if (cosAlpha > 0 && pGlossy > 0) p += pGlossy * (shine + 1) / kTwoPi * std::pow(cosAlpha, shine);
    }
    if (roughMirror || roughGlass) {
        Color3 unused;
        addRough(wi, unused, p);
    }
    return p;
}

bool Bsdf::sample(double pick, double u1, double u2, BsdfSample& out) const {
    if (total <= 0) return false;
    const double phi = kTwoPi * u2;
    // pick runs through the lobes in the order diffuse, glossy, mirror, glass. With shares 0.5,
    // 0.25, 0.25 and 0, a pick of 0.6 is glossy.
    if (pick < pDiffuse + pGlossy) {
        // Both cosines invert a cumulative distribution, giving densities of cos / pi about ns and
        // of the cosine to the power shine about the mirror direction, as pdf() assumes.
        if (pick < pDiffuse)
            out.wi = aroundAxis(ns, std::sqrt(1 - u1), phi);
        else
            out.wi = aroundAxis(mirror, std::pow(1 - u1, 1 / (shine + 1)), phi);
        const double cosI = out.wi.dot(ns);
        // A glossy draw about a slanted mirror direction can fall below the surface. It is lost,
        // not redrawn, and pdf() does not rescale for it.
        if (cosI <= 0) return false;
        out.pdf = pdf(out.wi);
        if (!(out.pdf > 0)) return false;
        out.weight = evaluate(out.wi) * static_cast<float>(cosI / out.pdf);
        out.delta = false;
        return true;
    }
    const bool mirrorPicked = pick < pDiffuse + pGlossy + pMirror;
    // A lobe with a width cannot use the delta code below, since its directions have a density.
    if (mirrorPicked ? roughMirror : roughGlass) return sampleRough(mirrorPicked, pick, u1, u2, out);
    out.pdf = 0;
    out.delta = true;
    if (mirrorPicked) {
        out.wi = mirror;
        out.weight = kr * static_cast<float>(1 / pMirror);
        return true;
    }
    // Smooth dielectric: reflect with probability F, refract otherwise, so F cancels.
    const double cosO = wo.dot(n);
    const bool entering = cosO > 0;
    const double etaI = entering ? 1.0 : ior;
    const double etaT = entering ? ior : 1.0;
    const double cosI = std::fabs(cosO);
    const double F = fresnelDielectric(cosI, etaI, etaT);
    // Reuse the part of pick past the mirror's share as a fresh uniform number.
    const double start = pDiffuse + pGlossy + pMirror;
    // With a start of 0.6 and a glass share of 0.4, a pick of 0.7 becomes 0.25. The clamp absorbs
    // rounding at the ends.
    const double r = std::clamp((pick - start) / pGlass, 0.0, 1.0);
    const Color3 weight = kt * static_cast<float>(1 / pGlass);
    if (r < F) {
        out.wi = mirror;
        out.weight = weight;
        return true;
    }
    const double eta = etaI / etaT;
    const double cosT = std::sqrt(std::max(0.0, 1 - eta * eta * (1 - cosI * cosI)));
    // Snell's law in vector form. Head-on, with wo = ns, the terms in eta cancel and leave -ns.
    out.wi = (-wo * eta + ns * (eta * cosI - cosT)).normalised();
    // Radiance is compressed into a smaller solid angle on entering a denser medium.
    out.weight = weight * static_cast<float>(eta * eta);
    return true;
}

bool Bsdf::sampleRough(bool mirrorPicked, double pick, double u1, double u2, BsdfSample& out) const {
    const Vector3 o = toLocal(wo);
    if (!(o.z > 0)) return false;
    // Draws a microfacet normal among those visible from o, which is the distribution addRough()
    // assumes in its density.
    const Vector3 h = ggx::sampleVisible(o, alpha, u1, u2);
    const double oh = o.dot(h);
    Vector3 i = h * (2 * oh) - o;
    bool reflected = true;
    if (!mirrorPicked) {
        // As the smooth dielectric: the rest of pick chooses by the Fresnel term, here the microfacet's.
        const double start = pDiffuse + pGlossy + pMirror;
        const double r = std::clamp((pick - start) / pGlass, 0.0, 1.0);
        if (r >= fresnelDielectric(oh, etaI, etaT)) {
            const double eta = etaI / etaT;
            const double cos2T = 1 - eta * eta * (1 - oh * oh);
            // Total reflection has F = 1, which r can still equal after the clamp; this check
            // stops the square root of a negative number.
            if (!(cos2T > 0)) return false;
            i = -o * eta + h * (eta * oh - std::sqrt(cos2T));
            reflected = false;
        }
    }
    // Masked on the way out: the direction leaves on the wrong side.
    if (reflected ? !(i.z > 0) : !(i.z < 0)) return false;
    out.wi = toWorld(i).normalised();
    // Covers every non-delta lobe, since a diffuse or glossy draw could have given the same
    // direction.
    out.pdf = pdf(out.wi);
    if (!(out.pdf > 0) || !std::isfinite(out.pdf)) return false;
    // The cosine is negative for a refracted direction, hence the absolute value.
    out.weight = evaluate(out.wi) * static_cast<float>(std::fabs(out.wi.dot(ns)) / out.pdf);
    out.delta = false;
    return true;
}
