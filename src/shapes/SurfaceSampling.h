#pragma once

#include "math/Point3.h"
#include "math/Vector3.h"

class Shape;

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
};

// The sampler of the shape's kind, or null for a shape whose surface cannot be
// sampled (the cow, never hit by rays).
const SurfaceSampler* surfaceSamplerFor(const Shape& shape);
