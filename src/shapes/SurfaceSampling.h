#pragma once

#include <cstddef>
#include <vector>

#include "math/Matrix4.h"
#include "math/Point3.h"
#include "math/Vector3.h"

struct MeshData;

// A point on a shape's surface in object space, with its outward unit normal.
struct SurfacePoint {
    Point3 point;
    Vector3 normal;
};

// Uniform sampling of a primitive's surface, for lights that are shapes. The
// surface is split into pieces (a cube's faces, a cylinder's caps and side)
// so a caller can weight them by their area after a transform; within a piece
// the points are uniform by object-space area.
class SurfaceSampler {
public:
    virtual ~SurfaceSampler() = default;
    virtual int pieces() const = 0;
    // Object-space area of one piece.
    virtual double pieceArea(int piece) const = 0;
    // Maps (u1, u2) in [0, 1)^2 uniformly by area onto the piece.
    virtual SurfacePoint samplePiece(int piece, double u1, double u2) const = 0;
    // The piece a surface point belongs to, from the point and its outward normal.
    virtual int pieceAt(const Point3& point, const Vector3& normal) const = 0;
    // Whether the surface is one sphere, and which: a placement that keeps
    // its proportions can then be sampled by the cone it fills from a point.
    virtual bool ball(Point3& /*centre*/, double& /*radius*/) const { return false; }
};

// Uniform sampling by area of a triangle mesh as one object places it: each
// triangle weighted by its area after the transform (stretching changes which
// triangles are large), then uniform within it. Built once per placed mesh;
// holds a reference to the mesh, which must outlive it.
class MeshAreaSampler {
public:
    // M takes the mesh's coordinates to world space.
    MeshAreaSampler(const MeshData& mesh, const Matrix4& M);
    // The mesh's whole area in world space; 0 when every triangle is degenerate.
    double area() const { return total; }
    // A world point uniform by world area from (u0, u1, u2) in [0, 1)^3, with
    // its triangle's unit face normal in world space.
    SurfacePoint sample(double u0, double u1, double u2) const;
    // The unit face normal in world space of a triangle, the side its vertices
    // turn counter-clockwise about.
    Vector3 faceNormal(std::size_t triangle) const;

private:
    void corners(std::size_t triangle, Point3& a, Point3& b, Point3& c) const;

    const MeshData& mesh;
    Matrix4 M;
    std::vector<double> cdf;  // running sums of the triangles' world areas
    double total = 0;
};
