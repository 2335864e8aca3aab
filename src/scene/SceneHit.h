#pragma once

#include "shapes/HitRecord.h"

class TransNode;

// A hit in world space and the flattened node it belongs to. The empty hit
// sits at t = 1e40 with no node, so any real hit is nearer.
struct SceneHit : HitRecord {
    TransNode* node = nullptr;

    SceneHit() { t = 1e40; }
    SceneHit(const HitRecord& hit, TransNode* node_) : HitRecord(hit), node(node_) {}

    bool isHit() const { return node != nullptr; }
};
