#!/usr/bin/env python3
"""Writes the benchmark's scene files into a folder (default: current folder).

  shapes.sc   a small scene with every shared feature: boxes, spheres,
              cylinders, cones, point, directional and spot lights, shadows,
              mirrors and glass.
  city.sc     a large generated scene (4,096 objects on a 64 x 64 plot) that
              exercises the uniform grid.
  field.sc    5,000 boxes, cones, cylinders and spheres of mixed sizes strewn
              over a floor, some of them mirrors, under a point and a
              directional light: the rays-per-second scene.

The content is fixed (a seeded generator), so runs are comparable.
"""
import os
import random
import sys


def obj(kind, translate, scale, diffuse, *, rotate=None, ambient=None, specular=None, shine=0,
        reflect=None, transparent=None, ior=1.0):
    lines = ["    trans ["]
    lines.append("      translate %g %g %g" % translate)
    if rotate:
        lines.append("      rotate %g %g %g %g" % rotate)
    lines.append("      scale %g %g %g" % scale)
    lines.append("      object %s [" % kind)
    amb = ambient or tuple(0.1 * c for c in diffuse)
    lines.append("        ambient %g %g %g" % amb)
    lines.append("        diffuse %g %g %g" % diffuse)
    if specular:
        lines.append("        specular %g %g %g" % specular)
        lines.append("        shine %g" % shine)
    if reflect:
        lines.append("        reflect %g %g %g" % reflect)
    if transparent:
        lines.append("        transparent %g %g %g" % transparent)
        lines.append("        ior %g" % ior)
    lines.append("      ]")
    lines.append("    ]")
    return "\n".join(lines)


def scene(camera, lights, objects, background=(0.1, 0.12, 0.2)):
    out = ["camera [", *("  " + c for c in camera), "]"]
    out.append("background [ color %g %g %g ]" % background)
    for light in lights:
        out.append("light [")
        out.extend("  " + l for l in light)
        out.append("]")
    out.append("mastersubgraph root [")
    out.extend(objects)
    out.append("]")
    return "\n".join(out) + "\n"


def shapes_scene():
    objects = [obj("cube", (0, -0.6, 0), (12, 0.2, 12), (0.7, 0.7, 0.65), reflect=(0.2, 0.2, 0.2))]
    colours = [(0.9, 0.2, 0.2), (0.2, 0.8, 0.3), (0.2, 0.4, 0.9), (0.9, 0.8, 0.2)]
    kinds = ["sphere", "cube", "cylinder", "cone"]
    for i in range(4):
        for j in range(4):
            x, z = -2.25 + 1.5 * i, -2.25 + 1.5 * j
            kind = kinds[(i + j) % 4]
            rot = (0, 1, 0, 30 * i + 15 * j) if kind == "cube" else None
            objects.append(obj(kind, (x, 0, z), (0.9, 0.9, 0.9), colours[(i * 3 + j) % 4], rotate=rot,
                               specular=(0.6, 0.6, 0.6), shine=40,
                               reflect=(0.3, 0.3, 0.3) if (i + j) % 3 == 0 else None))
    objects.append(obj("sphere", (0, 1.4, 0), (1.8, 1.8, 1.8), (0.05, 0.05, 0.05), specular=(1, 1, 1),
                       shine=120, reflect=(0.1, 0.1, 0.1), transparent=(0.85, 0.85, 0.85), ior=1.5))
    objects.append(obj("sphere", (-1.8, 1.6, 1.8), (1.2, 1.2, 1.2), (0.1, 0.1, 0.1),
                       reflect=(0.9, 0.9, 0.9), specular=(1, 1, 1), shine=200))
    lights = [
        ["type point", "position 4 6 5", "color 0.8 0.8 0.75", "function 1 0 0"],
        ["type directional", "direction -0.4 1 0.3", "color 0.35 0.35 0.4"],
        ["type spotlight", "position -4 5 -2", "direction 0.6 -1 0.3", "color 0.6 0.5 0.4",
         "aperture 35", "exponent 2"],
    ]
    camera = ["eye 0 5.5 9", "focus 0 0 0", "up 0 1 0", "angle 45", "near-far 0.1 100"]
    return scene(camera, lights, objects)


def city_scene():
    rng = random.Random(20261217)
    n = 64
    objects = [obj("cube", (0, -0.05, 0), (n + 2, 0.1, n + 2), (0.5, 0.5, 0.5))]
    kinds = ["cube", "cube", "sphere", "cylinder", "cone"]
    for i in range(n):
        for j in range(n):
            if len(objects) >= 4096:
                break
            x, z = i - n / 2 + 0.5, j - n / 2 + 0.5
            kind = rng.choice(kinds)
            colour = (rng.uniform(0.2, 1), rng.uniform(0.2, 1), rng.uniform(0.2, 1))
            mirror = rng.random() < 0.1
            if kind == "cube":
                h = rng.uniform(0.3, 3.0)
                objects.append(obj(kind, (x, h / 2, z), (0.8, h, 0.8), colour, rotate=(0, 1, 0, rng.uniform(0, 90)),
                                   specular=(0.4, 0.4, 0.4), shine=30,
                                   reflect=(0.5, 0.5, 0.5) if mirror else None))
            elif kind == "sphere":
                objects.append(obj(kind, (x, 0.4, z), (0.8, 0.8, 0.8), colour, specular=(0.8, 0.8, 0.8), shine=60,
                                   reflect=(0.6, 0.6, 0.6) if mirror else None))
            else:
                h = rng.uniform(0.5, 2.0)
                objects.append(obj(kind, (x, h / 2, z), (0.7, h, 0.7), colour, specular=(0.3, 0.3, 0.3), shine=20))
    lights = [
        ["type point", "position 10 25 20", "color 0.9 0.85 0.8", "function 1 0 0"],
        ["type directional", "direction -0.5 1 -0.3", "color 0.3 0.3 0.35"],
    ]
    camera = ["eye 30 22 30", "focus 0 0 0", "up 0 1 0", "angle 50", "near-far 0.1 200"]
    return scene(camera, lights, objects)


def field_scene():
    rng = random.Random(5000)
    half = 60
    objects = [obj("cube", (0, -0.1, 0), (2 * half + 4, 0.2, 2 * half + 4), (0.55, 0.55, 0.5))]
    kinds = ["cube", "sphere", "cylinder", "cone"]
    while len(objects) < 5000:
        x, z = rng.uniform(-half, half), rng.uniform(-half, half)
        kind = rng.choice(kinds)
        colour = (rng.uniform(0.15, 1), rng.uniform(0.15, 1), rng.uniform(0.15, 1))
        mirror = (0.7, 0.7, 0.7) if rng.random() < 0.08 else None
        w = rng.uniform(0.3, 1.6)
        h = rng.uniform(0.3, 1.6) if kind == "sphere" else rng.uniform(0.4, 4.0)
        if kind == "sphere":
            h = w
        objects.append(obj(kind, (x, h / 2, z), (w, h, w * rng.uniform(0.6, 1.4)), colour,
                           rotate=(0, 1, 0, rng.uniform(0, 180)), specular=(0.5, 0.5, 0.5),
                           shine=rng.choice([10, 40, 100]), reflect=mirror))
    lights = [
        ["type point", "position 15 30 25", "color 0.85 0.8 0.75", "function 1 0 0"],
        ["type directional", "direction -0.3 1 -0.5", "color 0.35 0.35 0.4"],
    ]
    camera = ["eye 0 14 58", "focus 0 0 10", "up 0 1 0", "angle 55", "near-far 0.1 300"]
    return scene(camera, lights, objects, background=(0.45, 0.55, 0.75))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    for name, text in (("shapes.sc", shapes_scene()), ("city.sc", city_scene()), ("field.sc", field_scene())):
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
