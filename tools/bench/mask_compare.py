#!/usr/bin/env python3
"""Compares two renders of the same silhouette as masks, away from its edges.

  python3 tools/bench/mask_compare.py A.ppm B.ppm [BAND]

Both pictures are binary PPM (P6) of one size. A pixel is in a mask when its
brightest channel is at least half way up. Pixels within BAND pixels (default
2, a square neighbourhood) of an edge of either mask are left out: there the
two renderers' pixel centres and rounding may fairly disagree. Prints the
pixels compared, those in either mask, and the mismatches among them; then,
counting edges too, the pixels in one mask only.
Standard library only.
"""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] not in (b"\n", b""):
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit("%s: not an 8-bit binary PPM" % path)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + 3 * width * height]
    mask = bytearray(width * height)
    for i in range(width * height):
        mask[i] = 1 if max(pixels[3 * i:3 * i + 3]) >= 128 else 0
    return width, height, mask


def near_edge(width, height, mask, band):
    """Pixels within band of a pixel whose right or lower neighbour differs from it."""
    edge = bytearray(width * height)
    for y in range(height):
        row = y * width
        for x in range(width):
            here = mask[row + x]
            if (x + 1 < width and mask[row + x + 1] != here) or (y + 1 < height and mask[row + width + x] != here):
                edge[row + x] = 1
    # Grow the edge by band + 1 across (a pixel and its right or lower neighbour both sit on it), then down.
    grow = band + 1
    across = bytearray(width * height)
    for y in range(height):
        row = y * width
        for x in range(width):
            if edge[row + x]:
                for k in range(max(0, x - grow), min(width, x + grow + 1)):
                    across[row + k] = 1
    out = bytearray(width * height)
    for y in range(height):
        for x in range(width):
            if across[y * width + x]:
                for k in range(max(0, y - grow), min(height, y + grow + 1)):
                    out[k * width + x] = 1
    return out


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: mask_compare.py A.ppm B.ppm [BAND]")
    band = int(sys.argv[3]) if len(sys.argv) == 4 else 2
    wa, ha, a = read_ppm(sys.argv[1])
    wb, hb, b = read_ppm(sys.argv[2])
    if (wa, ha) != (wb, hb):
        sys.exit("sizes differ: %dx%d and %dx%d" % (wa, ha, wb, hb))
    skip_a = near_edge(wa, ha, a, band)
    skip_b = near_edge(wa, ha, b, band)
    compared = inside = mismatched = 0
    for i in range(wa * ha):
        if skip_a[i] or skip_b[i]:
            continue
        compared += 1
        inside += a[i] | b[i]
        mismatched += a[i] ^ b[i]
    only_a = sum(1 for i in range(wa * ha) if a[i] and not b[i])
    only_b = sum(1 for i in range(wa * ha) if b[i] and not a[i])
    print("compared %d  in a mask %d  mismatched %d  (band %d; masks a %d, b %d pixels; anywhere: a only %d, b only %d)"
          % (compared, inside, mismatched, band, sum(a), sum(b), only_a, only_b))


if __name__ == "__main__":
    main()
