#pragma once

#include "image/ImageIO.h"
#include "scene/Color3.h"

class Shape;

// A shape with its material. The shape and the texture belong to the scene;
// copies share both.
struct SceneObject {
    const Shape* shape = nullptr;
    Color3 ambient, diffuse, specular;
    Color3 reflect;      // weight of mirror reflection
    Color3 transparent;  // weight of refraction
    Color3 emit;
    double shine = 0.0;
    double ior = 1.0;
    // Microfacet roughness of reflect and transparent, 0 (perfect) to 1; the physical tracer's alone.
    double roughness = 0.0;
    double textureRepeatU = 0.0;
    double textureRepeatV = 0.0;
    const RgbImage* texture = nullptr;

    explicit SceneObject(const Shape* shape_ = nullptr) : shape(shape_) {}

    // The texel at (u, v) with the repeats applied, or the diffuse colour
    // without a texture. Row 0 is the top row of the picture.
    Color3 textureColor(double u, double v) const;
};
