#!/usr/bin/env python3
"""Writes the desktop entry and the icon of graphics-lab into data/desktop/:
graphics-lab.desktop, graphics-lab.svg (scalable) and graphics-lab.png (48x48,
drawn here pixel by pixel from the same shapes: a lit sphere and its shadow on
a dark tile). Run from anywhere; it overwrites the three files."""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "data", "desktop")

# The icon on a 48-unit square: tile corner radius, sphere, shadow, light.
TILE = (0x1d, 0x2a, 0x3a)
FLOOR = (0x2c, 0x40, 0x58)
SPHERE = (0xe8, 0x7a, 0x2c)
CX, CY, R = 24.0, 21.0, 13.0
SHADOW = (25.0, 39.0, 14.0, 3.5)  # centre x, y, radii x, y
LIGHT = (-0.45, -0.55, 0.70)  # towards the light, y down as on screen

DESKTOP = """[Desktop Entry]
Type=Application
Name=Graphics Lab
GenericName=Computer Graphics Laboratory
Comment=Paint, tessellate, trace rays and render scene files
Exec=graphics-lab
Icon=graphics-lab
Terminal=false
Categories=Graphics;3DGraphics;
Keywords=ray tracing;path tracing;OpenGL;scene;rendering;
"""


def normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def inside_tile(x, y, corner=7.0):
    dx = max(corner - x, 0.0, x - (48 - corner))
    dy = max(corner - y, 0.0, y - (48 - corner))
    return dx * dx + dy * dy <= corner * corner


def colour_at(x, y):
    """RGBA of point (x, y) of the 48-unit square, alpha 0 or 1."""
    if not inside_tile(x, y):
        return (0.0, 0.0, 0.0, 0.0)
    light = normalised(LIGHT)
    dx, dy = (x - CX) / R, (y - CY) / R
    if dx * dx + dy * dy <= 1:
        dz = math.sqrt(1 - dx * dx - dy * dy)
        n = (dx, dy, dz)
        diffuse = max(0.0, sum(a * b for a, b in zip(n, light)))
        h = normalised((light[0], light[1], light[2] + 1))
        specular = max(0.0, sum(a * b for a, b in zip(n, h))) ** 40
        rgb = [min(1.0, c / 255 * (0.18 + 0.82 * diffuse) + 0.9 * specular) for c in SPHERE]
        return (*rgb, 1.0)
    sx, sy, rx, ry = SHADOW
    base = FLOOR if y > 33 else TILE
    e = ((x - sx) / rx) ** 2 + ((y - sy) / ry) ** 2
    shade = 0.45 + 0.55 * min(1.0, e) if e < 1 else 1.0
    return (*(c / 255 * shade for c in base), 1.0)


def png(size):
    rows = []
    n = 4  # samples per pixel side
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) * 48 / size
                    y = (py + (sy + 0.5) / n) * 48 / size
                    r, g, b, a = colour_at(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            rgb = [c / acc[3] if acc[3] else 0.0 for c in acc[:3]]
            row += bytes(round(255 * v) for v in (*rgb, alpha))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def hexcolour(rgb):
    return "#%02x%02x%02x" % rgb


def svg():
    sx, sy, rx, ry = SHADOW
    light = normalised(LIGHT)
    fx, fy = CX + light[0] * R * 0.55, CY + light[1] * R * 0.55
    dark = tuple(round(c * 0.18) for c in SPHERE)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
  <defs>
    <radialGradient id="ball" gradientUnits="userSpaceOnUse" cx="{fx:.2f}" cy="{fy:.2f}" r="{R * 1.9:.2f}">
      <stop offset="0" stop-color="#fff6ea"/>
      <stop offset="0.08" stop-color="{hexcolour(SPHERE)}"/>
      <stop offset="0.75" stop-color="{hexcolour(dark)}"/>
    </radialGradient>
    <radialGradient id="shadow">
      <stop offset="0" stop-color="#000" stop-opacity="0.55"/>
      <stop offset="1" stop-color="#000" stop-opacity="0"/>
    </radialGradient>
    <clipPath id="tile"><rect width="48" height="48" rx="7"/></clipPath>
  </defs>
  <g clip-path="url(#tile)">
    <rect width="48" height="48" fill="{hexcolour(TILE)}"/>
    <rect y="33" width="48" height="15" fill="{hexcolour(FLOOR)}"/>
    <ellipse cx="{sx}" cy="{sy}" rx="{rx}" ry="{ry}" fill="url(#shadow)"/>
    <circle cx="{CX}" cy="{CY}" r="{R}" fill="url(#ball)"/>
  </g>
</svg>
"""


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "graphics-lab.desktop"), "w") as f:
        f.write(DESKTOP)
    with open(os.path.join(OUT, "graphics-lab.svg"), "w") as f:
        f.write(svg())
    with open(os.path.join(OUT, "graphics-lab.png"), "wb") as f:
        f.write(png(48))


if __name__ == "__main__":
    main()
