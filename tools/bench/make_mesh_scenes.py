#!/usr/bin/env python3
"""Writes the mesh benchmark's scene files into a folder.

  python3 tools/bench/make_mesh_scenes.py DIR MESH

MESH is the mesh file as the scenes name it (a path from the folder lab-render
runs in; the benchmark scripts copy rock70k.ply from tools/generate/make_meshes.py
--bench there).

  rocks.sc        64 instances of the mesh on a floor, as a user writes them:
                  one subgraph holding the mesh object, placed 64 times with
                  its own turn and size each; a directional and a point light
                  cast shadows.
  silhouette-N.sc the mesh alone, flat white (ambient only, no lights) on
                  black, seen from a few directions: two renderers' pictures
                  of it are masks to compare.

The content is fixed (a seeded generator), so runs are comparable.
"""
import os
import random
import sys


def camera(eye, focus, angle):
    return ["camera [", "  eye %g %g %g" % eye, "  focus %g %g %g" % focus, "  up 0 1 0",
            "  angle %g" % angle, "  near-far 0.1 100", "]"]


def rocks_scene(mesh):
    rng = random.Random(64)
    out = camera((0, 13, 17), (0, 0, 0.8), 45)
    out += ["background [ color 0.55 0.65 0.8 ]",
            "light [", "  type directional", "  direction 0.5 1.4 0.7", "  color 0.75 0.72 0.66",
            "  ambient 0.2 0.2 0.2", "]",
            "light [", "  type point", "  position -6 9 6", "  color 0.35 0.35 0.4", "]"]
    # The mesh once, with its material: every placement below shares both.
    out += ["mastersubgraph rock [", "  trans [", "    object mesh [", "      file %s" % mesh,
            "      ambient 0.07 0.06 0.05", "      diffuse 0.6 0.55 0.48", "      specular 0.2 0.2 0.2",
            "      shine 16", "    ]", "  ]", "]"]
    out += ["mastersubgraph root [", "  trans [", "    translate 0 -0.05 0", "    scale 24 0.1 24",
            "    object cube [", "      ambient 0.05 0.05 0.05", "      diffuse 0.45 0.45 0.42",
            "      specular 0 0 0", "      shine 1", "    ]", "  ]"]
    for i in range(8):
        for j in range(8):
            size = rng.uniform(0.6, 1.0)
            x = (i - 3.5) * 2.4 + rng.uniform(-0.3, 0.3)
            z = (j - 3.5) * 2.4 + rng.uniform(-0.3, 0.3)
            out += ["  trans [", "    translate %.3f %.3f %.3f" % (x, 0.8 * size, z),
                    "    rotate 0 1 0 %.1f" % rng.uniform(0, 360),
                    "    scale %.3f %.3f %.3f" % (size, 0.8 * size, size), "    subgraph rock", "  ]"]
    out.append("]")
    return "\n".join(out) + "\n"


SILHOUETTE_EYES = [(0, 0.5, 4.2), (3.2, 2.4, 1.8), (-1.5, -3.6, 1.2)]


def silhouette_scene(mesh, eye):
    out = camera(eye, (0, 0, 0), 40)
    out += ["background [ color 0 0 0 ]", "mastersubgraph root [", "  trans [", "    object mesh [",
            "      file %s" % mesh, "      ambient 1 1 1", "      diffuse 1 1 1", "      specular 0 0 0",
            "      shine 1", "    ]", "  ]", "]"]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_mesh_scenes.py DIR MESH")
    folder, mesh = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    files = [("rocks.sc", rocks_scene(mesh))]
    files += [("silhouette-%d.sc" % k, silhouette_scene(mesh, eye)) for k, eye in enumerate(SILHOUETTE_EYES)]
    for name, text in files:
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
