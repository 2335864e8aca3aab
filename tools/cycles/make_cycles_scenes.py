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


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    for name in ("room", "glass"):
        with open(os.path.join(SCENES, name + ".sc")) as f:
            text = convert(f.read(), EDITS.get(name, ()))
        with open(os.path.join(folder, name + "_cycles.sc"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
