#!/usr/bin/env python3
"""Builds the fuzzers' seed corpus from the sample data: make_seeds.py DATA_DIR OUT_DIR.

Writes OUT_DIR/<target>/ for the targets scene, cow, image and bmp_roundtrip,
in the input layout each target expects (see FuzzEntries.h). Besides the sample
files it adds truncated copies and copies whose headers lie about the size."""
import os
import struct
import sys


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def lying_variants(ext, data):
    """Truncated files and headers claiming far more pixels than follow."""
    out = {"half": data[: len(data) // 2], "head": data[:64]}
    if ext == ".bmp" and len(data) > 26:
        big = bytearray(data)
        struct.pack_into("<ii", big, 18, 30000, 30000)
        out["huge"] = bytes(big)
        neg = bytearray(data)
        struct.pack_into("<ii", neg, 18, -7, -2147483647)
        out["negative"] = bytes(neg)
        off = bytearray(data)
        struct.pack_into("<I", off, 10, 0xFFFFFFF0)
        out["offset"] = bytes(off)
    if ext == ".png" and len(data) > 24:
        big = bytearray(data)
        struct.pack_into(">II", big, 16, 30000, 30000)
        out["huge"] = bytes(big)
    if ext == ".jpg":
        big = bytearray(data)
        sof = big.find(b"\xff\xc0")
        if sof > 0:
            struct.pack_into(">HH", big, sof + 5, 30000, 30000)
            out["huge"] = bytes(big)
    return out


def main():
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    scenes = os.path.join(data_dir, "scenes")
    textures = os.path.join(scenes, "textures")

    images = {}
    for name in sorted(os.listdir(textures)):
        with open(os.path.join(textures, name), "rb") as f:
            images[name] = f.read()
    with open(os.path.join(data_dir, "tux.jpg"), "rb") as f:
        images["tux.jpg"] = f.read()

    # Scene text, NUL, then one texture offered as tex.bmp / tex.jpg / tex.png.
    for name in sorted(os.listdir(scenes)):
        if not name.endswith(".sc"):
            continue
        with open(os.path.join(scenes, name), "rb") as f:
            text = f.read()
        # Every texture of the scene becomes the first one, so the scene loads whole.
        first = None
        for tex in images:
            path = b"../data/scenes/textures/" + tex.encode()
            if path in text:
                first = first or tex
                text = text.replace(path, b"tex" + os.path.splitext(first)[1].encode())
        payload = text if first is None else text + b"\0" + images[first]
        write(os.path.join(out_dir, "scene"), name, payload)

    # The cow mesh: its first triangles, and a line cut mid-triangle.
    with open(os.path.join(data_dir, "cow.raw"), "rb") as f:
        lines = f.read().splitlines(keepends=True)
    write(os.path.join(out_dir, "cow"), "head", b"".join(lines[:40]))
    write(os.path.join(out_dir, "cow"), "cut", b"".join(lines[:3]) + b"1 2 3 4 5\n")

    selector = {".bmp": 0, ".jpg": 1, ".png": 2}
    for name, data in images.items():
        ext = os.path.splitext(name)[1]
        tag = bytes([selector[ext]])
        write(os.path.join(out_dir, "image"), name, tag + data)
        for kind, variant in lying_variants(ext, data).items():
            write(os.path.join(out_dir, "image"), name + "." + kind, tag + variant)

    # Width byte, height byte, then pixel bytes.
    write(os.path.join(out_dir, "bmp_roundtrip"), "one", bytes([0, 0, 255, 0, 0]))
    write(os.path.join(out_dir, "bmp_roundtrip"), "odd", bytes([4, 2]) + bytes(range(60)))
    write(os.path.join(out_dir, "bmp_roundtrip"), "wide", bytes([63, 1]) + bytes(range(0, 256, 3)))


if __name__ == "__main__":
    main()
