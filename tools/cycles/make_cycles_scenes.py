#!/usr/bin/env python3
"""Writes sample scenes with only the lobes another renderer can reproduce
exactly, for the comparison with Cycles (tools/bench/physical_vs_cycles.sh):

  tools/cycles/make_cycles_scenes.py [OUT_FOLDER]   (default: current folder)

From each scene it drops the lamps (their attenuation function has no
counterpart), every glossy lobe (`specular`, `shine`: nor has the normalised
Phong lobe) and the textures (the diffuse colour stays).

  room_cycles.sc   data/scenes/room.sc: diffuse walls and boxes, the emitting
                   panel, the mirror ball (diffuse 0.05, mirror 0.9) and the
                   glass ball (diffuse 0.03, glass 0.92, index 1.5), under a
                   black background.
  glass_cycles.sc  data/scenes/glass.sc: a glass ball whose weights sum above
                   1 (0.05 + 0.08 + 0.9, so divided by the sum), a green glass
                   cylinder of index 1.33 and an orange box on a white floor
                   before a white wall, lit by the sky alone. The cylinder
                   is lifted 0.01 off the floor: its cap and the floor lie in
                   one plane, and which of two coincident faces a ray meets
                   is each renderer's own accident.
  rough_cycles.sc  a rough metal ball (roughness 0.3), a rough glass ball
                   (0.2) and a diffuse box on a floor before a wall, lit by
                   an emitting panel and a dim sky.
  env_cycles.sc    a rough metal ball (0.3), a rough glass ball (0.15) and a
                   diffuse ball on a grey slab, lit by an HDR map alone: the
                   lab's own sky (tools/generate/make_hdr_maps.py), or the
                   map named by MAP (an absolute path; Blender's bundled CC0
                   studio lights, say, on a development machine only).
  dof_cycles.sc    five balls at depths 2.5 to 8.5 on a floor, seen through a
                   thin lens (radius 0.08) focused on the middle one, lit by
                   a panel and a sky.
  open_cycles.sc   an open scene: a glass ball, diffuse boxes and a small
                   bright emitting ball on a floor under a blue sky.
"""
import os
import sys

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "scenes")


# Per scene: token sequences replaced before converting.
EDITS = {"glass": [("translate 1.2 0.9 0.4", "translate 1.2 0.91 0.4")]}


def convert(text, edits=()):
    for old, new in edits:
        if old not in text:
            raise SystemExit("make_cycles_scenes: the scene changed; not found: " + old)
        text = text.replace(old, new)
    tokens = text.split()
    out, depth, i = [], 0, 0
    while i < len(tokens):
        t = tokens[i]
        if depth == 0 and t == "light":
            # Skip the whole block: up to its closing bracket.
            i += 1
            while tokens[i] != "]":
                i += 1
            i += 1
            continue
        if t in ("specular", "shine", "texture"):
            i += {"specular": 4, "shine": 2, "texture": 4}[t]
            continue
        if t == "[":
            depth += 1
        elif t == "]":
            depth -= 1
        out.append(t)
        i += 1
    # One keyword (with its numbers) a line, indented by depth.
    lines, line, depth = [], [], 0
    for t in out:
        if t == "]":
            if line:
                lines.append("  " * depth + " ".join(line))
                line = []
            depth -= 1
            lines.append("  " * depth + "]")
        elif t == "[":
            line.append(t)
            lines.append("  " * depth + " ".join(line))
            line = []
            depth += 1
        elif t[0].isalpha() and line and not (line[0] in ("mastersubgraph", "subgraph", "object")
                                                 and len(line) == 1):
            lines.append("  " * depth + " ".join(line))
            line = [t]
        else:
            line.append(t)
    if line:
        lines.append(" ".join(line))
    return "\n".join(lines) + "\n"


FLOOR = "trans [ translate 0 -0.05 0 scale 12 0.1 12 object cube [ diffuse 0.6 0.6 0.6 ] ]\n"

ROUGH = """camera [ eye 0 1.3 4.2 focus 0 0.5 0 angle 40 ]
background [ color 0.05 0.06 0.08 ]
mastersubgraph root [
""" + FLOOR + """trans [ translate 0 1.5 -2.5 scale 8 3 0.1 object cube [ diffuse 0.5 0.45 0.4 ] ]
trans [ translate 0 3 0 scale 2 0.05 1.5 object cube [ emit 6 6 5.5 ] ]
trans [ translate -0.9 0.5 0 object sphere [ reflect 0.9 0.7 0.45 roughness 0.3 ] ]
trans [ translate 0.5 0.5 0.5 object sphere [ transparent 0.95 0.95 0.95 ior 1.5 roughness 0.2 ] ]
trans [ translate 1.2 0.35 -0.9 rotate 0 1 0 30 scale 0.7 0.7 0.7 object cube [ diffuse 0.2 0.4 0.7 ] ]
]
"""

ENV = """camera [ eye 0 1.0 4.0 focus 0 0.45 0 angle 40 ]
background [ map MAP strength 1 rotate 40 ]
mastersubgraph root [
trans [ translate 0 -0.05 0 scale 4 0.1 3 object cube [ diffuse 0.5 0.5 0.5 ] ]
trans [ translate -1.05 0.5 0 object sphere [ reflect 0.95 0.95 0.95 roughness 0.3 ] ]
trans [ translate 0 0.5 0.3 object sphere [ transparent 0.95 0.95 0.95 ior 1.5 roughness 0.15 ] ]
trans [ translate 1.05 0.5 0 object sphere [ diffuse 0.7 0.3 0.2 ] ]
]
"""

DOF = """camera [ eye 0 0.8 0 focus 0 0.5 -5.5 angle 35 aperture 0.08 ]
background [ color 0.3 0.35 0.45 ]
mastersubgraph root [
""" + FLOOR.replace("scale 12 0.1 12", "translate 0 0 -5 scale 8 0.1 16") + """trans [ translate 0 4 -5 scale 3 0.05 6 object cube [ emit 3 3 2.8 ] ]
""" + "".join("trans [ translate %.2f 0.5 %.2f object sphere [ diffuse %s ] ]\n" % (x, z, c) for x, z, c in (
    (-0.9, -2.5, "0.8 0.2 0.2"), (0.6, -4.0, "0.2 0.7 0.3"), (0.0, -5.5, "0.8 0.8 0.8"),
    (-0.7, -7.0, "0.2 0.3 0.8"), (0.9, -8.5, "0.8 0.6 0.1"))) + """]
"""

OPEN = """camera [ eye 0 1.4 4.5 focus 0 0.4 0 angle 40 ]
background [ color 0.45 0.55 0.75 ]
mastersubgraph root [
""" + FLOOR + """trans [ translate 1.6 2.2 0.8 scale 0.3 0.3 0.3 object sphere [ emit 60 55 45 ] ]
trans [ translate -0.3 0.5 0.2 object sphere [ transparent 0.95 0.95 0.95 ior 1.5 ] ]
trans [ translate 0.9 0.4 -0.6 scale 0.8 0.8 0.8 object cube [ diffuse 0.7 0.7 0.7 ] ]
trans [ translate -1.4 0.3 -0.8 rotate 0 1 0 25 scale 0.6 0.6 0.6 object cube [ diffuse 0.7 0.35 0.2 ] ]
]
"""


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    for name in ("room", "glass"):
        with open(os.path.join(SCENES, name + ".sc")) as f:
            text = convert(f.read(), EDITS.get(name, ()))
        with open(os.path.join(folder, name + "_cycles.sc"), "w") as f:
            f.write(text)
    sky = os.environ.get("MAP") or os.path.abspath(os.path.join(SCENES, "..", "maps", "sky.hdr"))
    for name, text in (("rough", ROUGH), ("env", ENV.replace("MAP", sky)), ("dof", DOF), ("open", OPEN)):
        with open(os.path.join(folder, name + "_cycles.sc"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
