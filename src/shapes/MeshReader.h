#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shapes/MeshData.h"

// Readers of triangle mesh files. Each fills mesh and returns true, or
// returns false with a short reason in error ("line 7: a face needs three
// vertices"); a refused file leaves mesh unspecified. Polygons are cut into
// triangles by triangulatePolygon (MeshFileChecks.h): convex ones fanned from
// their first corner, others ear by ear. A file left with no triangle is refused.

// Files longer than this are refused before they are read.
constexpr std::size_t maxMeshFileBytes = std::size_t{1} << 30;

// OBJ text: v, vt and vn lines, f lines of v, v/vt, v//vn or v/vt/vn corners
// (negative indices count back from the last one read); everything else,
// materials included, is ignored. Normals and texture coordinates are kept only
// when every corner names one; smooth normals are averaged otherwise.
bool readObj(std::string_view text, MeshData& mesh, std::string& error);
// PLY, ASCII or binary in either byte order: the vertex element's x y z, and
// nx ny nz, u v (or s t) when all are there; the face element's vertex_indices
// (or vertex_index) list. Other elements and properties are skipped.
bool readPly(std::string_view bytes, MeshData& mesh, std::string& error);
// Reads the file by the reader its name's last four characters choose: ".obj" or ".ply".
bool readMeshFile(const std::string& path, MeshData& mesh, std::string& error);
