/*
 * Turns linear radiance into display bytes, channel by channel: exposure scales the value, the
 * chosen view may bend it through the filmic curve, and srgbByte encodes it. The name functions
 * share one spelling, so text written by one is read back by the other.
 */
#include "rendering/ViewTransform.h"

#include <cmath>

#include "rendering/Bsdf.h"

double filmicCurve(double x) {
    // Negated so that NaN gives 0 as well.
    if (!(x > 0)) return 0;
    // The formula would divide infinity by infinity and give NaN.
    if (std::isinf(x)) return 1;
    return x * (x + 0.1) / (x * (x + 0.371) + 0.2);
}

unsigned char viewByte(float exposed, ViewTransform view) {
    if (view == ViewTransform::standard) return srgbByte(exposed);
    return srgbByte(static_cast<float>(filmicCurve(exposed)));
}

void applyExposure(const float* linear, std::size_t pixels, const Exposure& exposure, unsigned char* rgb) {
    // 2^0 is exactly 1, so the standard view at 0 stops keeps every byte.
    const float scale = static_cast<float>(std::exp2(exposure.stops));
    for (std::size_t i = 0; i < pixels * 3; ++i) rgb[i] = viewByte(linear[i] * scale, exposure.view);
}

const char* viewTransformName(ViewTransform view) {
    return view == ViewTransform::filmic ? "filmic" : "standard";
}

bool parseViewTransform(const std::string& text, ViewTransform& view) {
    // A new view must be added to this list, or its name would not be recognised.
    for (ViewTransform v : {ViewTransform::standard, ViewTransform::filmic}) {
        if (text == viewTransformName(v)) {
            view = v;
            return true;
        }
    }
    return false;
}
