#pragma once

#include "math/Vector3.h"
#include "scene/Color3.h"

struct SceneObject;

// Reflectance of a dielectric boundary for unpolarised light arriving at
// cosine cosI (> 0) from the side of index etaI towards index etaT; 1 past the
// critical angle.
double fresnelDielectric(double cosI, double etaI, double etaT);

// The 8-bit sRGB transfer curve and its inverse, on linear values 0 .. 1.
double srgbToLinear(double encoded);
double linearToSrgb(double linear);
// Linear radiance to a byte: clamped, sRGB-encoded, rounded (NaN gives 0).
unsigned char srgbByte(float linear);

// One sampled direction of a BSDF. weight is f * |cos| / pdf for the smooth
// lobes; for the mirror and the dielectric (delta lobes) it is their colour
// over the probability of picking them.
struct BsdfSample {
    Vector3 wi;
    Color3 weight;
    double pdf = 0;  // solid-angle density; 0 for a delta lobe
    bool delta = false;
};

// A material at one surface point as a sum of four lobes, each weighted by a
// colour: Lambert diffuse (the diffuse colour or the texel), a normalised
// Phong lobe about the mirror direction (specular, shine), a perfect mirror
// (reflect) and a smooth dielectric (transparent, ior) that reflects or
// refracts by the Fresnel term. With a roughness above 0 the mirror and the
// dielectric become GGX microfacet lobes of width roughness^2: the mirror
// tinted by its colour without a Fresnel term, the dielectric after Walter et
// al. (2007) with the exact Fresnel term at the microfacet. Where a channel's
// four weights sum above 1 they are divided by that sum, so no surface gives
// back more than it gets. Directions point away from the surface; normal is
// the outward unit normal.
class Bsdf {
public:
    Bsdf(const SceneObject& material, double u, double v, const Vector3& normal, const Vector3& wo);
    // Unit weights, for tests of one lobe at a time.
    Bsdf(const Color3& diffuse, const Color3& specular, double shine, const Color3& reflect,
         const Color3& transparent, double ior, const Vector3& normal, const Vector3& wo,
         double roughness = 0);

    // Whether any lobe scatters, and whether a smooth (non-delta) one does:
    // only then is light sampling of use.
    bool scatters() const { return total > 0; }
    bool hasSmooth() const {
        return pDiffuse + pGlossy + (roughMirror ? pMirror : 0) + (roughGlass ? pGlass : 0) > 0;
    }
    // The normal turned to the side of wo.
    const Vector3& facingNormal() const { return ns; }

    // f(wo, wi) of the smooth lobes, without the cosine. A rough dielectric
    // also gives wi below the surface (radiance, so crossing into a denser
    // medium is not symmetric: f(wi, wo) = (etaI / etaO)^2 f(wo, wi) there).
    Color3 evaluate(const Vector3& wi) const;
    // The density with which sample() returns wi through a smooth lobe.
    double pdf(const Vector3& wi) const;
    // Picks a lobe with pick, then a direction with (u1, u2). False when the
    // draw gives no direction (below the surface, or nothing scatters).
    bool sample(double pick, double u1, double u2, BsdfSample& out) const;

    // Lobe weights after the per-channel normalisation.
    Color3 kd, ks, kr, kt;

private:
    void init(const Vector3& normal, const Vector3& wo);
    // Adds the rough lobes' f and their share of the density for wi.
    void addRough(const Vector3& wi, Color3& f, double& density) const;
    bool sampleRough(bool mirrorPicked, double pick, double u1, double u2, BsdfSample& out) const;
    Vector3 toLocal(const Vector3& v) const { return Vector3(v.dot(ta), v.dot(tb), v.dot(ns)); }
    Vector3 toWorld(const Vector3& v) const { return ta * v.x + tb * v.y + ns * v.z; }

    double shine = 0, ior = 1;
    double alpha = 0;  // microfacet width; 0 for the perfect lobes
    // Which lobes are microfacet ones; a dielectric of index 1 stays a straight pass.
    bool roughMirror = false, roughGlass = false;
    double etaI = 1, etaT = 1;  // indices on the side of wo and across
    Vector3 n, ns, wo, mirror;
    Vector3 ta, tb;  // completing ns to a frame, for the rough lobes
    double pDiffuse = 0, pGlossy = 0, pMirror = 0, pGlass = 0, total = 0;
};
