/*
 * Stores each emitter's luminance once and indexes added emitters by node and by being at
 * infinity.
 */
#include "rendering/Emitter.h"

Emitter::Emitter(const Color3& radiance_)
    : radiance(radiance_), luminance(0.2126 * radiance_.r + 0.7152 * radiance_.g + 0.0722 * radiance_.b) {}

void EmitterList::add(std::unique_ptr<Emitter> emitter) {
    const int index = static_cast<int>(all.size());
    if (emitter->node()) byNode[emitter->node()] = index;
    if (emitter->atInfinity()) infinite.push_back(index);
    // Moved last, since the lines above still read through the pointer.
    all.push_back(std::move(emitter));
}
