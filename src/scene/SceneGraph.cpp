/*
 * Casts rays through a tree of transformed nodes, copies such a tree into one flat list of
 * objects, and finds subgraphs by name. A ray passes from a list to its nodes, and each node maps
 * it by its inverse matrix before handing it to a shape or a nested list. Flattening goes down the
 * same links, multiplying the matrices on the way, so that each copied object ends up directly
 * under the target.
 */
#include "scene/SceneGraph.h"

#include "shapes/Shape.h"

SceneHit TransNode::intersect(const Point3& origin, const Vector3& direction) {
    const Matrix4& Minv = transform.inverse();
    const Point3 o = Minv * origin;
    const Vector3 d = Minv * direction;
    if (!object) return subgraph ? subgraph->intersect(o, d) : SceneHit();
    if (!object->shape) return SceneHit();
    const HitList hits = object->shape->intersect(o, d);
    if (hits.empty()) return SceneHit();
    const HitRecord& first = hits.front();
    return SceneHit(HitRecord(first.t, first.u, first.v, transform.matrix() * first.point,
                              transform.normalMatrix() * first.normal),
                    this);
}

void TransNode::flatten(const Matrix4& P, Subgraph& target) const {
    if (object) {
        const Matrix4 Pinv = P.inverse();
        auto copy = std::make_unique<TransNode>();
        copy->object = std::make_unique<SceneObject>(*object);
        copy->transform = transform.placedIn(P, Pinv);
        target.append(std::move(copy));
    } else if (subgraph) {
        subgraph->flatten(P * transform.matrix(), target);
    }
}

BoundingBox TransNode::worldBounds() const {
    BoundingBox box;
    if (!object || !object->shape) return box;
    const BoundingBox local = object->shape->localBounds();
    // A rotation can bring a different corner to each extreme, so all eight are transformed. The
    // bits of corner choose max or min per axis: 5, binary 101, takes max x, min y and max z.
    for (int corner = 0; corner < 8; ++corner) {
        const Point3 p((corner & 1) ? local.max[0] : local.min[0], (corner & 2) ? local.max[1] : local.min[1],
                       (corner & 4) ? local.max[2] : local.min[2]);
        box.extend(transform.matrix() * p);
    }
    return box;
}

SceneHit Subgraph::intersect(const Point3& origin, const Vector3& direction) const {
    SceneHit best;
    for (const auto& node : nodes_) {
        const SceneHit hit = node->intersect(origin, direction);
        if (hit.isHit() && hit.t < best.t) best = hit;
    }
    return best;
}

void Subgraph::flatten(const Matrix4& P, Subgraph& target) const {
    struct Level {
        const Subgraph* graph;
        Matrix4 P;
        std::size_t next;
    };
    std::vector<Level> stack{{this, P, 0}};
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.next == top.graph->nodes_.size()) {
            stack.pop_back();
            continue;
        }
        // next moves on before the walk goes down, so it resumes with the following node once the
        // nested level is popped.
        const TransNode& node = *top.graph->nodes_[top.next++];
        if (node.object) {
            node.flatten(top.P, target);
        } else if (node.subgraph) {
            const Matrix4 inner = top.P * node.transform.matrix();
            stack.push_back({node.subgraph, inner, 0});  // may move top
        }
    }
}

Subgraph* SubgraphTable::find(const std::string& name) const {
    const auto it = firstIndex_.find(name);
    return it == firstIndex_.end() ? nullptr : subgraphs_[it->second].get();
}

Subgraph* SubgraphTable::insert(const std::string& name, std::unique_ptr<Subgraph> subgraph) {
    // emplace leaves an existing entry alone, so the first of equal names stays the one found. The
    // size is taken before the push, when it equals the new position.
    firstIndex_.emplace(name, subgraphs_.size());
    subgraphs_.push_back(std::move(subgraph));
    return subgraphs_.back().get();
}
