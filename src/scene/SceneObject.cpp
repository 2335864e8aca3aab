#include "scene/SceneObject.h"

#include <cmath>

namespace {

// The texel index along one axis: the fractional part of the repeated
// coordinate spread over 0 .. size - 1. Non-finite input gives texel 0, and the
// result never leaves the image.
int texelIndex(double repeat, double coordinate, int size) {
    const double s = repeat * coordinate;
    const double f = (s - std::floor(s)) * (size - 1);
    if (!(f >= 0.0)) return 0;
    if (f >= size - 1) return size - 1;
    return static_cast<int>(f);
}

}  // namespace

Color3 SceneObject::textureColor(double u, double v) const {
    if (!texture || texture->empty()) return diffuse;
    const int w = texture->width;
    const int h = texture->height;
    if (texture->pixels.size() < 3 * static_cast<size_t>(w) * h) return diffuse;
    const int column = texelIndex(textureRepeatU, u, w);
    const int row = texelIndex(textureRepeatV, v, h);
    const unsigned char* texel = &texture->pixels[3 * (static_cast<size_t>(row) * w + column)];
    // The single-precision value nearest 1/255.
    const float scale = 0.003921568859368563f;
    return Color3(texel[0] * scale, texel[1] * scale, texel[2] * scale);
}
