#include "rendering/Grid.h"

#include <cmath>

#include "rendering/TracingConstants.h"
#include "scene/SceneGraph.h"
#include "shapes/Shape.h"
#include "scene/SceneHit.h"

namespace {

constexpr double kSmallestNormal = 2.2250738585072014e-308;
constexpr double kLargest = 1.7976931348623157e308;
// Beyond this many cells a degenerate (flat or huge) box would exhaust memory;
// one cell gives the same hits, only slower.
constexpr double kMaxCells = 1 << 22;

// The integer part of v clamped to 0 .. n - 1; NaN counts as below 0.
int cellIndex(double v, int n) {
    if (!(v >= 0)) return 0;
    if (v >= n) return n - 1;
    return static_cast<int>(v);
}

// The same result as node.intersect (the first record of the shape's hit
// list, taken to world space) without building the list.
SceneHit nodeHit(TransNode* node, const Point3& origin, const Vector3& direction) {
    if (!node->object) return node->intersect(origin, direction);
    if (!node->object->shape) return SceneHit();
    HitRecord hit;
    const Transform& placement = node->transform;
    if (!node->object->shape->nearestHit(placement.inverse() * origin, placement.inverse() * direction, hit))
        return SceneHit();
    return SceneHit(
        HitRecord(hit.t, hit.u, hit.v, placement.matrix() * hit.point, placement.normalMatrix() * hit.normal),
        node);
}

}  // namespace

void Grid::clear() {
    nx = ny = nz = 0;
    min = Point3(1e20, 1e20, 1e20);
    max = Point3(-1e20, -1e20, -1e20);
    objects.clear();
    cells.clear();
}

void Grid::add(TransNode* node) {
    objects.push_back(node);
    BoundingBox box{min, max};
    box.extend(node->worldBounds());
    min = box.min;
    max = box.max;
}

void Grid::build() {
    for (int a = 0; a < 3; ++a) {
        const double c = (min[a] + max[a]) / 2;
        const double s = max[a] - min[a];
        min[a] = c - 0.50005 * s;
        max[a] = c + 0.50005 * s;
    }
    const Vector3 size = max - min;
    const double n = static_cast<double>(objects.size());
    const double e = std::pow(size.x * size.y * size.z / n, 0.3333333333333333);
    double counts[3];
    for (int a = 0; a < 3; ++a) {
        counts[a] = std::floor(size[a] / e + 0.5);
        if (!(counts[a] >= 1)) counts[a] = 1;
    }
    if (!(counts[0] * counts[1] * counts[2] <= kMaxCells)) counts[0] = counts[1] = counts[2] = 1;
    nx = static_cast<int>(counts[0]);
    ny = static_cast<int>(counts[1]);
    nz = static_cast<int>(counts[2]);

    // Each object's cell ranges. Large objects piled in one place would list
    // every object in every cell, which grows with the square of their number;
    // coarser cells give the same hits, so halve the counts until the lists fit.
    struct Range {
        int lo[3], hi[3];
    };
    std::vector<Range> ranges(objects.size());
    for (;;) {
        const int count[3] = {nx, ny, nz};
        double entries = 0;
        for (size_t k = 0; k < objects.size(); ++k) {
            const BoundingBox b = objects[k]->worldBounds();
            Range& r = ranges[k];
            double cellsSpanned = 1;
            for (int a = 0; a < 3; ++a) {
                r.lo[a] = cellIndex((b.min[a] - min[a]) * count[a] / size[a], count[a]);
                r.hi[a] = cellIndex((b.max[a] - min[a]) * count[a] / size[a], count[a]);
                cellsSpanned *= r.hi[a] - r.lo[a] + 1;
            }
            entries += cellsSpanned;
        }
        if (entries <= static_cast<double>(maxEntries) || (nx == 1 && ny == 1 && nz == 1)) break;
        nx = (nx + 1) / 2;
        ny = (ny + 1) / 2;
        nz = (nz + 1) / 2;
    }

    cells.assign(static_cast<size_t>(nx) * ny * nz, {});
    for (size_t k = 0; k < objects.size(); ++k) {
        const Range& r = ranges[k];
        for (int ix = r.lo[0]; ix <= r.hi[0]; ++ix)
            for (int iy = r.lo[1]; iy <= r.hi[1]; ++iy)
                for (int iz = r.lo[2]; iz <= r.hi[2]; ++iz) cell(ix, iy, iz).push_back(objects[k]);
    }
    objects.clear();
}

void Grid::buildFrom(const Subgraph& subgraph) {
    clear();
    for (size_t i = 0; i < subgraph.size(); ++i) add(subgraph.node(i));
    build();
}

SceneHit Grid::intersect(const Point3& o, const Vector3& d) const {
    SceneHit best;
    if (cells.empty()) return best;
    const int n[3] = {nx, ny, nz};
    double t0a[3], t1a[3];
    for (int a = 0; a < 3; ++a) {
        if (-1e-10 < d[a] && d[a] < 1e-10) {
            t0a[a] = kSmallestNormal;
            t1a[a] = kLargest;
        } else if (d[a] > 0) {
            t0a[a] = (min[a] - o[a]) / d[a];
            t1a[a] = (max[a] - o[a]) / d[a];
        } else {
            t0a[a] = (max[a] - o[a]) / d[a];
            t1a[a] = (min[a] - o[a]) / d[a];
        }
    }
    double t0 = std::fmax(std::fmax(t0a[0], t0a[1]), t0a[2]);
    const double t1 = std::fmin(std::fmin(t1a[0], t1a[1]), t1a[2]);
    if (!(t0 < t1)) return best;
    double dt[3];
    for (int a = 0; a < 3; ++a) dt[a] = (t1a[a] - t0a[a]) / n[a];
    if (t0 < hitEpsilon) t0 = hitEpsilon;

    const Point3 p = o + d * t0;
    int i[3], step[3], stop[3];
    double next[3];
    for (int a = 0; a < 3; ++a) {
        i[a] = cellIndex((p[a] - min[a]) * n[a] / (max[a] - min[a]), n[a]);
        if (-1e-10 < d[a] && d[a] < 1e-10) {
            next[a] = kLargest;
            step[a] = 0;
            stop[a] = i[a];
        } else if (d[a] > 0) {
            next[a] = t0a[a] + (i[a] + 1) * dt[a];
            step[a] = 1;
            stop[a] = n[a];
        } else {
            next[a] = t0a[a] + (n[a] - i[a]) * dt[a];
            step[a] = -1;
            stop[a] = -1;
        }
    }

    double tcur = t0;
    double tbest = t1;
    if (tbest <= tcur) return best;
    for (;;) {
        // The nearest hit among this cell's nodes; on equal t the node listed first.
        SceneHit h;
        for (TransNode* node : cell(i[0], i[1], i[2])) {
            const SceneHit candidate = nodeHit(node, o, d);
            if (candidate.isHit() && candidate.t < h.t) h = candidate;
        }
        if (h.isHit() && tcur < h.t && h.t < tbest) {
            best = h;
            tbest = h.t;
        }
        // Ties go to z over y over x.
        int a;
        if (next[0] < next[1] && next[0] < next[2])
            a = 0;
        else if (next[1] <= next[0] && next[1] < next[2])
            a = 1;
        else
            a = 2;
        tcur = next[a];
        i[a] += step[a];
        next[a] += dt[a];
        if (i[a] == stop[a] || tcur >= tbest) break;
    }
    return best;
}
