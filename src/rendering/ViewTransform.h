#pragma once

#include <cstddef>
#include <string>

// How linear radiance becomes display bytes: scaled by 2^stops, then through
// a view transform. The physical path tracer's pictures are made this way; the
// other types keep their own fixed encodings.
enum class ViewTransform {
    standard,  // the sRGB curve on values clipped to 0 .. 1: the physical type's own bytes
    filmic,    // filmicCurve before the sRGB curve: highlights roll off instead of clipping
};

// Exposure values are taken within this many stops either way.
constexpr double kMaxExposureStops = 20;

struct Exposure {
    double stops = 0;  // radiance times 2^stops
    ViewTransform view = ViewTransform::standard;

    // The physical type's own bytes, unchanged.
    bool isDefault() const { return stops == 0 && view == ViewTransform::standard; }
};

// The filmic view's curve on a linear value x >= 0:
//   f(x) = x (x + 0.1) / (x (x + 0.371) + 0.2)
// An S in display terms: f(0) = 0 with slope 1/2, a toe that deepens the
// shadows a little; mid grey 0.18 gives 0.17 with slope 1.13 there, so the
// middle tones keep their contrast; 1 gives 0.70, 4 gives 0.93, 16 gives 0.98,
// and f approaches 1 without reaching it. It rises everywhere (its
// derivative's numerator is 0.271 x^2 + 0.4 x + 0.02). Applied per channel, so
// very bright colours desaturate towards white as film does, where clipping
// would shift their hue.
double filmicCurve(double x);

// One linear channel, already exposed, as a byte; NaN and values at or below 0 give 0.
unsigned char viewByte(float exposed, ViewTransform view);

// Encodes pixels RGB triples of linear radiance (three floats each) into
// bytes. Standard at 0 stops gives exactly the physical type's bytes.
void applyExposure(const float* linear, std::size_t pixels, const Exposure& exposure, unsigned char* rgb);

// "standard" or "filmic", and back; false for any other text.
const char* viewTransformName(ViewTransform view);
bool parseViewTransform(const std::string& text, ViewTransform& view);
