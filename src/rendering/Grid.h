#pragma once

#include <cstddef>
#include <vector>

#include "math/Point3.h"
#include "math/Vector3.h"
#include "shapes/BoundingBox.h"

class TransNode;
class Subgraph;
struct SceneHit;

// A uniform grid over a flattened scene: each cell lists the nodes whose world
// boxes overlap it, and a ray walks the cells in order (3-D DDA). The grid does
// not own the nodes; rebuild it whenever the flattened list changes.
class Grid {
public:
    int nx = 0, ny = 0, nz = 0;
    Point3 min{1e20, 1e20, 1e20};
    Point3 max{-1e20, -1e20, -1e20};
    std::vector<TransNode*> objects;             // collected before a build, empty after
    std::vector<std::vector<TransNode*>> cells;  // cell (ix, iy, iz) at (iz * ny + iy) * nx + ix
    // Most node pointers the cells may hold together (256 MB); a build over it uses coarser cells.
    std::size_t maxEntries = std::size_t(1) << 25;

    void clear();
    void add(TransNode* node);
    void build();
    void buildFrom(const Subgraph& subgraph);

    // The nearest hit beyond 1e-5 along the ray, or an empty hit. The direction must not be zero.
    SceneHit intersect(const Point3& origin, const Vector3& direction) const;

    std::vector<TransNode*>& cell(int ix, int iy, int iz) { return cells[(iz * ny + iy) * nx + ix]; }
    const std::vector<TransNode*>& cell(int ix, int iy, int iz) const {
        return cells[(iz * ny + iy) * nx + ix];
    }
};
