#!/usr/bin/env python3
"""Writes data/cow.raw: a standing cow built from closed, smoothly blended parts.

Every part is a tapered superquadric (a rounded box-to-ellipsoid shape) placed
with its own frame. The file holds nine numbers per triangle, counter-clockwise
seen from outside. The model faces +x with y up and is centred and sized so
that, after the program's 0.2 scale, it fits the unit box from -0.5 to 0.5.

Usage: python3 tools/generate/make_cow.py [output path]   (default: data/cow.raw)
"""
import math
import os
import sys

HALF_EXTENT = 2.4  # largest half-size in the file; 0.48 after the 0.2 scale


def signed_pow(value, exponent):
    return math.copysign(abs(value) ** exponent, value)


def normalise(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def frame(axis, up=(0.0, 1.0, 0.0)):
    """An orthonormal right-handed frame whose first vector is axis."""
    a = normalise(axis)
    if abs(sum(x * y for x, y in zip(a, up))) > 0.99:
        up = (1.0, 0.0, 0.0)
    side = normalise(cross(a, up))
    second = cross(side, a)
    return a, second, side


def part(center, axis, length, width, depth, segments, rings, round_ends=0.6, round_sides=0.8, taper=1.0,
         up=(0.0, 1.0, 0.0)):
    """A closed superquadric: half-length along axis, half-sizes width (along the frame's
    second vector) and depth. taper scales the cross-section at the -axis end."""
    a, b, c = frame(axis, up)

    def point(v_angle, u_angle):
        s = signed_pow(math.cos(v_angle), round_ends)
        r = signed_pow(math.sin(v_angle), round_ends) if 0 < v_angle < math.pi else 0.0
        scale = r * (taper + (1.0 - taper) * (s + 1.0) / 2.0)
        p = signed_pow(math.cos(u_angle), round_sides) * width * scale
        q = signed_pow(math.sin(u_angle), round_sides) * depth * scale
        return tuple(center[i] + a[i] * s * length + b[i] * p + c[i] * q for i in range(3))

    tip = point(0.0, 0.0)
    tail = point(math.pi, 0.0)
    grid = [[point(math.pi * j / rings, 2 * math.pi * i / segments) for i in range(segments)]
            for j in range(1, rings)]
    triangles = []
    for i in range(segments):
        n = (i + 1) % segments
        triangles.append((tip, grid[0][i], grid[0][n]))
        triangles.append((tail, grid[-1][n], grid[-1][i]))
        for j in range(len(grid) - 1):
            upper, lower = grid[j], grid[j + 1]
            triangles.append((upper[i], lower[i], lower[n]))
            triangles.append((upper[i], lower[n], upper[n]))
    # Wind every part outward, whatever its frame's handedness did to the parameter order.
    if volume(triangles) < 0:
        triangles = [(p, r, q) for p, q, r in triangles]
    return triangles


def volume(triangles):
    return sum(sum(x * y for x, y in zip(p, cross(q, r))) for p, q, r in triangles) / 6.0


def cow_parts():
    parts = []
    # Trunk, with a deeper belly and the hip and shoulder masses.
    parts.append(part((0.0, 0.15, 0.0), (1, 0, 0), 1.45, 0.6, 0.55, 24, 16, 0.55, 0.75))
    parts.append(part((0.0, -0.15, 0.0), (1, 0, 0), 1.1, 0.5, 0.58, 20, 12))
    parts.append(part((-1.05, 0.25, 0.0), (0, 1, 0), 0.5, 0.45, 0.55, 16, 10, 0.8, 0.8))
    parts.append(part((1.0, 0.3, 0.0), (0, 1, 0), 0.45, 0.4, 0.48, 16, 10, 0.8, 0.8))
    # Neck reaching forward and up, then the long head pointing down to the muzzle.
    parts.append(part((1.6, 0.5, 0.0), (1, 0.45, 0), 0.5, 0.36, 0.3, 16, 10, 0.8, 0.9, 1.25))
    head_axis = (math.cos(math.radians(-50)), math.sin(math.radians(-50)), 0.0)
    parts.append(part((2.15, 0.55, 0.0), head_axis, 0.45, 0.28, 0.24, 20, 12, 0.6, 0.8, 1.35))
    parts.append(part((2.45, 0.18, 0.0), (1, -0.3, 0), 0.2, 0.2, 0.23, 16, 10, 0.8, 0.9))
    # Ears out to the sides, horns curving up and out.
    for side in (1, -1):
        parts.append(part((2.0, 0.78, 0.36 * side), (0.2, 0.1, side), 0.22, 0.08, 0.13, 12, 8, 0.8, 0.9, 0.6))
        parts.append(part((2.02, 0.98, 0.2 * side), (-0.1, 0.9, 0.5 * side), 0.17, 0.05, 0.05, 8, 6, 0.8, 1.0,
                          2.2))
    # Four legs with their hooves; the hind legs start from a thigh.
    for x in (1.05, -1.05):
        for side in (1, -1):
            z = 0.33 * side
            parts.append(part((x, -0.75, z), (0, 1, 0), 0.62, 0.17, 0.17, 12, 8, 0.5, 0.9, 0.75))
            parts.append(part((x + 0.03, -1.35, z), (0, 1, 0), 0.07, 0.13, 0.14, 12, 6, 0.4, 0.8))
            if x < 0:
                parts.append(part((x + 0.1, -0.15, z), (0.3, 1, 0), 0.42, 0.3, 0.2, 12, 8, 0.8, 0.9, 0.7))
    # Udder with its four teats.
    parts.append(part((-0.55, -0.55, 0.0), (1, 0, 0), 0.3, 0.2, 0.26, 16, 10))
    for dx in (0.12, -0.12):
        for dz in (0.1, -0.1):
            parts.append(part((-0.55 + dx, -0.78, dz), (0, 1, 0), 0.09, 0.035, 0.035, 6, 5, 0.8, 1.0))
    # Tail hanging from the rump, with its tuft.
    parts.append(part((-1.55, -0.1, 0.0), (0.12, 1, 0), 0.62, 0.035, 0.035, 8, 8, 0.9, 1.0, 0.6))
    parts.append(part((-1.63, -0.78, 0.0), (0.1, 1, 0), 0.16, 0.07, 0.07, 8, 6, 0.8, 0.9, 0.5))
    return parts


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data", "cow.raw")
    triangles = [t for p in cow_parts() for t in p]
    lo = [min(v[i] for t in triangles for v in t) for i in range(3)]
    hi = [max(v[i] for t in triangles for v in t) for i in range(3)]
    centre = [(lo[i] + hi[i]) / 2 for i in range(3)]
    scale = HALF_EXTENT / max((hi[i] - lo[i]) / 2 for i in range(3))
    lines = []
    for tri in triangles:
        pts = [tuple(round((v[i] - centre[i]) * scale, 5) for i in range(3)) for v in tri]
        # A triangle squeezed to zero area by the rounding would have no normal.
        if all(c == 0 for c in cross(sub(pts[1], pts[0]), sub(pts[2], pts[0]))):
            continue
        lines.append(" ".join("%.5f" % c for p in pts for c in p))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("%s: %d triangles" % (out, len(lines)))


if __name__ == "__main__":
    main()
