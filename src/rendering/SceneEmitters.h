#pragma once

#include <vector>

#include "rendering/Emitter.h"

class Scene;

// What lamps and the sky are weighed by, having no area of their own: the
// area of the box about the scene's objects, and half its diagonal as the
// distance of a lamp's attenuation.
struct SceneExtent {
    double surface = 1;
    double reach = 0;
};

// Adds the emitters of one kind of light a scene holds.
using EmitterSource = void (*)(const Scene& scene, const SceneExtent& extent, EmitterList& emitters);

// The sources of every kind of light, in the order their emitters are listed:
// emitting objects, the scene's lamps, the sky. A new kind of light is one
// more line here.
const std::vector<EmitterSource>& emitterSources();

// Every emitter of the scene, from the sources given, in their order.
EmitterList buildEmitters(const Scene& scene, const std::vector<EmitterSource>& sources = emitterSources());
