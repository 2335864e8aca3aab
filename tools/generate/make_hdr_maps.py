#!/usr/bin/env python3
"""Writes the lab's own HDR environment maps: make_hdr_maps.py OUT_DIR [WIDTH].

sky.hdr (Radiance) and sky.exr (OpenEXR, uncompressed floats) hold the same
procedural sky in the equirectangular layout the physical tracer reads: the top
row looks straight up, u runs from the picture's left edge with atan2(x, -z).
A blue sky brightening to the horizon, a small sun 35 degrees high and a dim
brown ground; WIDTH (default 512) by WIDTH / 2 pixels. The writers are plain
Python so that no image library is needed to make them."""
import math
import os
import struct
import sys

SUN_ELEVATION = math.radians(35)
SUN_U = 0.3  # across the picture from its left edge
SUN_RADIUS = math.radians(2.5)
SUN_RADIANCE = (900.0, 820.0, 700.0)


def direction(u, v):
    theta, phi = v * math.pi, 2 * math.pi * u
    s = math.sin(theta)
    return (s * math.sin(phi), math.cos(theta), -s * math.cos(phi))


def sky(u, v):
    x, y, z = direction(u, v)
    sun = direction(SUN_U, 0.5 - SUN_ELEVATION / math.pi)
    if x * sun[0] + y * sun[1] + z * sun[2] > math.cos(SUN_RADIUS):
        return SUN_RADIANCE
    if y < 0:
        fade = min(1.0, -y * 8)
        return tuple(a * (1 - fade) + b * fade for a, b in zip((0.6, 0.62, 0.65), (0.12, 0.1, 0.08)))
    t = y ** 0.5
    return tuple(a * (1 - t) + b * t for a, b in zip((1.1, 1.15, 1.25), (0.25, 0.45, 0.95)))


def pixels(width, height):
    return [[sky((x + 0.5) / width, (y + 0.5) / height) for x in range(width)] for y in range(height)]


def rgbe(c):
    v = max(c)
    if v < 1e-32:
        return b"\0\0\0\0"
    m, e = math.frexp(v)
    scale = m * 256.0 / v
    return bytes([min(255, int(c[0] * scale)), min(255, int(c[1] * scale)), min(255, int(c[2] * scale)), e + 128])


def write_hdr(path, rows):
    """Flat (not run-length encoded) RGBE scanlines."""
    height, width = len(rows), len(rows[0])
    with open(path, "wb") as f:
        f.write(b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n")
        f.write(b"-Y %d +X %d\n" % (height, width))
        for row in rows:
            f.write(b"".join(rgbe(c) for c in row))


def write_exr(path, rows):
    """Scanlines without compression, channels B, G, R as 32-bit floats."""
    height, width = len(rows), len(rows[0])

    def attribute(name, kind, value):
        return name.encode() + b"\0" + kind.encode() + b"\0" + struct.pack("<i", len(value)) + value

    channels = b"".join(c + b"\0" + struct.pack("<iB3xii", 2, 0, 1, 1) for c in (b"B", b"G", b"R")) + b"\0"
    window = struct.pack("<iiii", 0, 0, width - 1, height - 1)
    header = b"\x76\x2f\x31\x01" + struct.pack("<I", 2)
    header += attribute("channels", "chlist", channels)
    header += attribute("compression", "compression", b"\0")
    header += attribute("dataWindow", "box2i", window)
    header += attribute("displayWindow", "box2i", window)
    header += attribute("lineOrder", "lineOrder", b"\0")
    header += attribute("pixelAspectRatio", "float", struct.pack("<f", 1.0))
    header += attribute("screenWindowCenter", "v2f", struct.pack("<ff", 0.0, 0.0))
    header += attribute("screenWindowWidth", "float", struct.pack("<f", 1.0))
    header += b"\0"
    line_bytes = 8 + 12 * width
    first = len(header) + 8 * height
    table = b"".join(struct.pack("<Q", first + y * line_bytes) for y in range(height))
    with open(path, "wb") as f:
        f.write(header + table)
        for y, row in enumerate(rows):
            f.write(struct.pack("<ii", y, 12 * width))
            for k in (2, 1, 0):
                f.write(struct.pack("<%df" % width, *(c[k] for c in row)))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out = sys.argv[1]
    width = int(sys.argv[2]) if len(sys.argv) == 3 else 512
    os.makedirs(out, exist_ok=True)
    rows = pixels(width, width // 2)
    write_hdr(os.path.join(out, "sky.hdr"), rows)
    write_exr(os.path.join(out, "sky.exr"), rows)


if __name__ == "__main__":
    main()
