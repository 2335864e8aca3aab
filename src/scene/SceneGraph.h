#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "math/Matrix4.h"
#include "math/Point3.h"
#include "math/Transform.h"
#include "math/Vector3.h"
#include "shapes/BoundingBox.h"
#include "scene/SceneHit.h"
#include "scene/SceneObject.h"

class Subgraph;

// One transformed entry of a subgraph: an object, or a reference to another
// subgraph of the same table. When both are set the object wins.
class TransNode {
public:
    std::unique_ptr<SceneObject> object;
    Subgraph* subgraph = nullptr;  // not owned
    Transform transform;           // object to parent

    // The first hit of the ray (parent space) with the object, brought back to
    // parent space. The direction is not normalised in object space, so t
    // means the same on both sides.
    SceneHit intersect(const Point3& origin, const Vector3& direction);
    // Appends copies of the objects under this node with P applied to target.
    void flatten(const Matrix4& P, Subgraph& target) const;
    // The box holding the shape's object-space box under the transform: the cube
    // -0.5 .. 0.5 for the primitives, a mesh's own box for a mesh.
    BoundingBox worldBounds() const;
};

// An ordered list of nodes, owned.
class Subgraph {
public:
    void append(std::unique_ptr<TransNode> node) { nodes_.push_back(std::move(node)); }
    std::size_t size() const { return nodes_.size(); }
    bool empty() const { return nodes_.empty(); }
    TransNode* node(std::size_t i) const { return nodes_[i].get(); }

    // The nearest hit over all nodes; on equal t the earlier node wins.
    SceneHit intersect(const Point3& origin, const Vector3& direction) const;
    // Walks nested subgraphs with a stack of its own, so nesting depth is bounded by memory, not the call
    // stack.
    void flatten(const Matrix4& P, Subgraph& target) const;

private:
    std::vector<std::unique_ptr<TransNode>> nodes_;
};

// Named subgraphs in declaration order. Insertion does not check for
// duplicate names; the parser does.
class SubgraphTable {
public:
    // The first subgraph with exactly this name, or null.
    Subgraph* find(const std::string& name) const;
    Subgraph* insert(const std::string& name, std::unique_ptr<Subgraph> subgraph);

private:
    std::vector<std::unique_ptr<Subgraph>> subgraphs_;
    // Position of the first subgraph of each name: scenes may declare very many.
    std::unordered_map<std::string, std::size_t> firstIndex_;
};
