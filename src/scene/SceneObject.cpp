#include "scene/SceneObject.h"

#include <cmath>

#include <FL/gl.h>

#include "shapes/Shape.h"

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

void SceneObject::applyMaterial() const {
    const GLfloat a[4] = {ambient.r, ambient.g, ambient.b, 1.0f};
    const GLfloat d[4] = {diffuse.r, diffuse.g, diffuse.b, 1.0f};
    const GLfloat s[4] = {specular.r, specular.g, specular.b, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s);
    // GL rejects shininess outside 0..128; such a value keeps the one in effect.
    if (shine >= 0.0 && shine <= 128.0)
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, static_cast<GLfloat>(shine));
    if (shape) shape->draw();
}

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
