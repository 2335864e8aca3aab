#pragma once

#include "scene/Color3.h"

enum LightType { POINT_LIGHT = 0, DIRECTIONAL_LIGHT = 1, SPOT_LIGHT = 2 };

// One light of a scene, by value in the scene's light list.
struct Light {
    int type = POINT_LIGHT;  // a LightType
    float position[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Points from the scene towards the light for a directional light, along the
    // cone's axis for a spotlight. The default is deliberately not normalised.
    float direction[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    Color3 color{0.5f, 0.5f, 0.5f};
    double attenuation[3] = {1.0, 0.0, 0.0};  // constant, linear, quadratic
    float aperture = 180.0f;                  // spotlight cut-off in degrees
    float exponent = 1.0f;
};
