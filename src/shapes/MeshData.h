#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An indexed triangle mesh as a file gives it: positions, optional per-vertex
// normals and texture coordinates, and triangles of three vertex indices,
// counter-clockwise seen from outside. Single precision keeps a million
// triangles near 30 MB; the intersection test keeps it, with double where it must (TriangleBvh).
struct MeshData {
    // Files claiming more than these are refused before anything is allocated for them.
    static constexpr std::size_t maxTriangles = std::size_t{1} << 24;
    static constexpr std::size_t maxVertices = std::size_t{1} << 24;

    std::vector<float> positions;  // x y z per vertex
    std::vector<float> normals;    // x y z per vertex, or empty
    std::vector<float> uvs;        // u v per vertex, or empty
    std::vector<std::uint32_t> triangles;

    std::size_t vertexCount() const { return positions.size() / 3; }
    std::size_t triangleCount() const { return triangles.size() / 3; }
    bool hasNormals() const { return !normals.empty(); }
    bool hasUvs() const { return !uvs.empty(); }
};

// Checks what every reader's output must hold before a mesh is built from it:
// indices in range, finite coordinates, the limits above. Triangles that repeat
// a vertex are dropped (they cover nothing); normals or texture coordinates that
// are not finite are dropped as a whole. A mesh left with no triangle is
// refused. False with the reason in error.
bool finishMesh(MeshData& mesh, std::string& error);

// Smooth normals where the file gave none: each vertex gets the sum of the
// unnormalised face normals (so weighted by area) of the triangles that use
// the same position, normalised. `positionOf` maps each vertex to that
// position's number (vertices a reader split for differing texture
// coordinates still share one normal); empty means the vertex itself. A vertex
// whose sum vanishes gets (0, 0, 0) and the hit falls back to the face normal.
void averageNormals(MeshData& mesh, const std::vector<std::uint32_t>& positionOf = {});
