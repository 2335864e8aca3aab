#pragma once

#include "math/Matrix4.h"

class Scene;
struct TransNode;

// The Interactive mode's picked object: a node of the scene's flattened root,
// shown red while picked, with its own colours kept to give back.
class Selection {
public:
    // Gives the previous pick its colours back, then picks the nearest object
    // under pixel (px, py) of the scene's camera, counted from the bottom-left
    // pixel. False, with nothing picked, when the ray hits nothing.
    bool pickObject(Scene& scene, int px, int py);
    // Moves the picked node by D, after its own matrix; nothing when none is picked.
    void transformSelected(const Matrix4& D);
    // Drops the pick without touching the scene, whose nodes a load has replaced.
    void forget() { selectedNode = nullptr; }

    // The picked node, and its ambient, diffuse and specular colours while it is shown red.
    TransNode* selectedNode = nullptr;
    float savedColors[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};
