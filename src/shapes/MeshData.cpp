/*
 * Checks and tidies a mesh as read from a file, and computes smooth normals for it. finishMesh
 * refuses what cannot be used, drops optional data that is unusable, and compacts the triangle
 * list in place. averageNormals does no index checks of its own, so the triangles it gets must
 * already name existing vertices.
 */
#include "shapes/MeshData.h"

#include <algorithm>
#include <cmath>

namespace {

// Sets bad to the index of the first value that is not finite and leaves it alone otherwise.
bool allFinite(const std::vector<float>& values, std::size_t& bad) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!std::isfinite(values[i])) {
            bad = i;
            return false;
        }
    return true;
}

}  // namespace

bool finishMesh(MeshData& mesh, std::string& error) {
    const std::size_t n = mesh.vertexCount();
    if (n > MeshData::maxVertices) {
        error = "more than " + std::to_string(MeshData::maxVertices) + " vertices";
        return false;
    }
    if (mesh.triangleCount() > MeshData::maxTriangles) {
        error = "more than " + std::to_string(MeshData::maxTriangles) + " triangles";
        return false;
    }
    std::size_t bad = 0;
    if (!allFinite(mesh.positions, bad)) {
        // Three floats a vertex, counted from 1 in the message: bad = 7 reports vertex 3.
        error = "vertex " + std::to_string(bad / 3 + 1) + " has a coordinate that is not a finite number";
        return false;
    }
    // A wrong length counts like a bad value: the whole array goes, and the mesh stays valid
    // without it.
    if (mesh.normals.size() != mesh.positions.size() || !allFinite(mesh.normals, bad)) mesh.normals.clear();
    if (mesh.uvs.size() != 2 * n || !allFinite(mesh.uvs, bad)) mesh.uvs.clear();
    std::size_t kept = 0;
    for (std::size_t k = 0; k + 2 < mesh.triangles.size(); k += 3) {
        const std::uint32_t a = mesh.triangles[k], b = mesh.triangles[k + 1], c = mesh.triangles[k + 2];
        // Tested before the repeat check, so a triangle such as (9, 9, 1) in a mesh of three
        // vertices is refused, not silently dropped.
        if (a >= n || b >= n || c >= n) {
            error = "triangle " + std::to_string(k / 3 + 1) + " uses a vertex that does not exist";
            return false;
        }
        if (a == b || b == c || a == c) continue;
        // kept never passes k, and a, b and c are already copied, so writing here cannot destroy a
        // triangle still to be read.
        mesh.triangles[kept++] = a;
        mesh.triangles[kept++] = b;
        mesh.triangles[kept++] = c;
    }
    mesh.triangles.resize(kept);
    // Nothing to draw or hit: an empty file, comments only, or faces that all cover nothing.
    if (kept == 0) {
        error = "it holds no triangles (no faces, or only faces that cover nothing)";
        return false;
    }
    return true;
}

void averageNormals(MeshData& mesh, const std::vector<std::uint32_t>& positionOf) {
    const std::size_t n = mesh.vertexCount();
    const bool mapped = positionOf.size() == n;
    std::size_t groups = n;
    if (mapped) {
        groups = 0;
        // One slot for each number up to the largest: {0, 1, 0} gives two groups, and vertices 0
        // and 2 share a normal. A map whose length is not n is ignored.
        for (std::uint32_t p : positionOf) groups = std::max<std::size_t>(groups, std::size_t{p} + 1);
    }
    std::vector<double> sum(3 * groups, 0.0);
    const float* p = mesh.positions.data();
    for (std::size_t k = 0; k + 2 < mesh.triangles.size(); k += 3) {
        const std::uint32_t v[3] = {mesh.triangles[k], mesh.triangles[k + 1], mesh.triangles[k + 2]};
        double e1[3], e2[3];
        for (int a = 0; a < 3; ++a) {
            e1[a] = static_cast<double>(p[3 * v[1] + a]) - p[3 * v[0] + a];
            e2[a] = static_cast<double>(p[3 * v[2] + a]) - p[3 * v[0] + a];
        }
        // The cross product's length is twice the triangle's area, which is what weights the sum.
        const double f[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        for (std::uint32_t i : v) {
            const std::size_t g = mapped ? positionOf[i] : i;
            for (int a = 0; a < 3; ++a) sum[3 * g + a] += f[a];
        }
    }
    mesh.normals.assign(3 * n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t g = mapped ? positionOf[i] : i;
        const double* s = &sum[3 * g];
        const double length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        // Written as a negation so that NaN is skipped too; the zeros assigned above then remain.
        if (!(length > 0) || !std::isfinite(length)) continue;
        for (int a = 0; a < 3; ++a) mesh.normals[3 * i + a] = static_cast<float>(s[a] / length);
    }
}
