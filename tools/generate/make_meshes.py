#!/usr/bin/env python3
"""Writes the triangle meshes of data/meshes/ and, with --bench DIR, the large
meshes the benchmarks load.

    python3 tools/generate/make_meshes.py              # data/meshes/pebble.ply, ring.obj
    python3 tools/generate/make_meshes.py --bench DIR  # DIR/sphere1m.ply and .obj, DIR/rock70k.ply

Everything is procedural and deterministic (standard library only), so running
it again rewrites the same files.

- pebble.ply: a "scanned-style" stone, a lumpy closed surface of 4,800
  triangles, binary little-endian PLY with positions only, as scanners write
  them (the program averages its normals).
- ring.obj: a torus of quads with texture coordinates and no normals; its
  seam repeats texture coordinates but shares positions.
- sphere1m: a displaced sphere of 1,002,252 triangles (a cube's faces split into
  a 289 x 289 grid each and pushed out to the sphere); rock70k: the same at
  77 x 77, 71,148 triangles.
"""

import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MESHES = os.path.join(ROOT, "data", "meshes")


def lumps(x, y, z, scale):
    """A smooth bumpy offset from a few products of sines: deterministic, no tables."""
    d = 0.0
    d += 0.09 * math.sin(3.1 * x + 1.3) * math.sin(2.7 * y + 0.4) * math.sin(3.3 * z + 2.1)
    d += 0.04 * math.sin(7.3 * x + 0.2) * math.sin(6.1 * y + 1.7) * math.sin(6.9 * z + 0.9)
    d += 0.015 * math.sin(17.0 * x + 2.2) * math.sin(15.0 * y + 0.3) * math.sin(19.0 * z + 1.1)
    return 1.0 + scale * d


def cube_sphere(n, stretch=(1.0, 1.0, 1.0), bumps=1.0):
    """A closed sphere: each cube face an n x n grid of quads, welded along the cube's edges."""
    index = {}
    verts = []
    tris = []

    def vertex(i, j, k):
        key = (i, j, k)
        found = index.get(key)
        if found is not None:
            return found
        x, y, z = (2.0 * i / n - 1.0, 2.0 * j / n - 1.0, 2.0 * k / n - 1.0)
        length = math.sqrt(x * x + y * y + z * z)
        x, y, z = x / length, y / length, z / length
        r = lumps(x, y, z, bumps)
        verts.append((r * x * stretch[0], r * y * stretch[1], r * z * stretch[2]))
        index[key] = len(verts) - 1
        return index[key]

    # Each face: a fixed axis at 0 or n, two running axes, wound counter-clockwise from outside.
    for axis in range(3):
        for side in (0, n):
            a, b = (axis + 1) % 3, (axis + 2) % 3
            if side == 0:
                a, b = b, a
            for s in range(n):
                for t in range(n):
                    def at(u, v):
                        c = [0, 0, 0]
                        c[axis], c[a], c[b] = side, u, v
                        return vertex(*c)
                    p, q, r, w = at(s, t), at(s + 1, t), at(s + 1, t + 1), at(s, t + 1)
                    tris.append((p, q, r))
                    tris.append((p, r, w))
    return verts, tris


def torus(major_steps, minor_steps, big=1.0, small=0.35):
    """Quads with texture coordinates; the seam columns repeat coordinates, not positions."""
    verts, uvs, quads = [], [], []
    for i in range(major_steps):
        a = 2 * math.pi * i / major_steps
        for j in range(minor_steps):
            b = 2 * math.pi * j / minor_steps
            r = big + small * math.cos(b)
            verts.append((r * math.cos(a), small * math.sin(b), -r * math.sin(a)))
    for i in range(major_steps + 1):
        for j in range(minor_steps + 1):
            uvs.append((i / major_steps, j / minor_steps))
    for i in range(major_steps):
        for j in range(minor_steps):
            def corner(di, dj):
                v = ((i + di) % major_steps) * minor_steps + (j + dj) % minor_steps
                t = (i + di) * (minor_steps + 1) + (j + dj)
                return v, t
            quads.append((corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)))
    return verts, uvs, quads


def write_ply(path, verts, tris, big_endian=False):
    order = ">" if big_endian else "<"
    header = (
        "ply\nformat %s 1.0\ncomment made by tools/generate/make_meshes.py\n"
        "element vertex %d\nproperty float x\nproperty float y\nproperty float z\n"
        "element face %d\nproperty list uchar int vertex_indices\nend_header\n"
        % ("binary_big_endian" if big_endian else "binary_little_endian", len(verts), len(tris))
    )
    vpack = struct.Struct(order + "fff").pack
    fpack = struct.Struct(order + "Biii").pack
    with open(path, "wb") as f:
        f.write(header.encode("ascii"))
        f.write(b"".join(vpack(*v) for v in verts))
        f.write(b"".join(fpack(3, *t) for t in tris))


def write_obj(path, verts, faces, uvs=None):
    """faces: tuples of vertex indices, or of (vertex, uv) pairs when uvs are given; 0-based."""
    lines = ["# made by tools/generate/make_meshes.py\n", "mtllib ignored.mtl\n"]
    lines += ["v %.6g %.6g %.6g\n" % v for v in verts]
    if uvs:
        lines += ["vt %.6g %.6g\n" % t for t in uvs]
        lines += ["f " + " ".join("%d/%d" % (v + 1, t + 1) for v, t in face) + "\n" for face in faces]
    else:
        lines += ["f " + " ".join(str(v + 1) for v in face) + "\n" for face in faces]
    with open(path, "w") as f:
        f.writelines(lines)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--bench":
        out = sys.argv[2]
        os.makedirs(out, exist_ok=True)
        verts, tris = cube_sphere(289, bumps=0.6)
        write_ply(os.path.join(out, "sphere1m.ply"), verts, tris)
        write_obj(os.path.join(out, "sphere1m.obj"), verts, tris)
        verts, tris = cube_sphere(77, stretch=(1.0, 0.7, 0.85))
        write_ply(os.path.join(out, "rock70k.ply"), verts, tris)
        return
    os.makedirs(MESHES, exist_ok=True)
    verts, tris = cube_sphere(20, stretch=(1.0, 0.7, 0.85))
    write_ply(os.path.join(MESHES, "pebble.ply"), verts, tris)
    verts, uvs, quads = torus(48, 16)
    write_obj(os.path.join(MESHES, "ring.obj"), verts, quads, uvs)


if __name__ == "__main__":
    main()
