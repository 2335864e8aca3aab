#!/usr/bin/env python3
"""Writes room_cycles.sc: the sample room (data/scenes/room.sc) with only the
lobes another renderer can reproduce exactly, for the comparison with Cycles.

  tools/cycles/make_cycles_room.py [OUT_FOLDER]   (default: current folder)

From room.sc it drops the point lamp (its attenuation function has no
counterpart) and every glossy lobe (`specular`, `shine`: the normalised Phong
lobe has none either). What stays: diffuse walls and boxes, the emitting
panel, the mirror ball (diffuse 0.05, mirror 0.9) and the glass ball (diffuse
0.03, glass 0.92, index 1.5), under a black background.
"""
import os
import sys

ROOM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "scenes", "room.sc")


def convert(text):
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
        if t in ("specular", "shine"):
            i += 4 if t == "specular" else 2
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
    with open(ROOM) as f:
        text = convert(f.read())
    with open(os.path.join(folder, "room_cycles.sc"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
