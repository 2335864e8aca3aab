#!/usr/bin/env python3
"""Builds the fuzzers' seed corpus from the sample data: make_seeds.py DATA_DIR OUT_DIR.

Writes OUT_DIR/<target>/ for the targets scene, cow, mesh, image, hdr, bmp_roundtrip, part and text,
in the input layout each target expects (see FuzzEntries.h). Besides the sample
files it adds truncated copies and copies whose headers lie about the size."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile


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


def bmp_layouts():
    """Small BMPs in every layout the reader takes: each header version, palettes,
    run-length encoding, bit fields, top-down rows."""
    w, h = 9, 5

    def index(x, y, colours):
        return (x // 3 + y) % colours

    def bmp(header, bpp, compression, pixels, colours=0, masks=(0, 0, 0, 0), top_down=False):
        palette = b"".join(
            struct.pack("<BBB", i * 40 % 256, 255 - i * 17 % 256, i * 90 % 256) + (b"" if header == 12 else b"\0")
            for i in range(colours))
        if header == 12:
            info = struct.pack("<IHHHH", 12, w, h, 1, bpp)
        else:
            info = struct.pack("<IiiHHIIiiII", header, w, -h if top_down else h, 1, bpp, compression,
                               len(pixels), 2835, 2835, colours, 0)
            if header == 40 and compression == 3:
                info += struct.pack("<III", *masks[:3])
            elif header > 40:
                info += struct.pack("<IIII", *masks) + b"BGRs"
                info += b"\0" * (header - 60)
        offset = 14 + len(info) + len(palette)
        return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + palette + pixels

    def rows(bpp, top_down=False, pixel=None):
        out = b""
        for r in range(h):
            y = r if top_down else h - 1 - r
            if bpp <= 8:
                bits = "".join(format(index(x, y, 1 << bpp), "0%db" % bpp) for x in range(w))
                bits += "0" * (-len(bits) % 8)
                line = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
            else:
                line = b"".join(pixel(x, y) for x in range(w))
            out += line + b"\0" * (-len(line) % 4)
        return out

    rgb24 = lambda x, y: bytes([x * 20, y * 50, 200 - x * 10])
    rle8 = b"".join(bytes([3, y, 0, 4, 1, 2, 3, 4, 2, 9]) + b"\0\0" for y in range(h - 1)) + b"\x00\x02\x02\x00\0\1"
    rle4 = b"".join(bytes([5, 0x12, 0, 3, 0x34, 0x50, 1, 7]) + b"\0\0" for _ in range(h)) + b"\0\1"
    return {
        "core8.bmp": bmp(12, 8, 0, rows(8), 256),
        "info1.bmp": bmp(40, 1, 0, rows(1), 2),
        "info4.bmp": bmp(40, 4, 0, rows(4), 16),
        "info-rle8.bmp": bmp(40, 8, 1, rle8, 16),
        "info-rle4.bmp": bmp(40, 4, 2, rle4, 16),
        "info16.bmp": bmp(40, 16, 0, rows(16, pixel=lambda x, y: struct.pack("<H", x * 997 + y * 31))),
        "info-565.bmp": bmp(40, 16, 3, rows(16, pixel=lambda x, y: struct.pack("<H", x * 2113 + y)), 0,
                            (0xF800, 0x07E0, 0x001F, 0)),
        "v4-1555-top-down.bmp": bmp(108, 16, 3, rows(16, True, lambda x, y: struct.pack("<H", x * 4099 + y)), 0,
                                    (0x7C00, 0x03E0, 0x001F, 0x8000), True),
        "v5-32.bmp": bmp(124, 32, 3, rows(32, pixel=lambda x, y: struct.pack("<I", x * 0x01030507 + y)), 0,
                         (0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
        "v5-24-top-down.bmp": bmp(124, 24, 0, rows(24, True, rgb24), top_down=True),
    }


def magick_variants(picture):
    """PNG and JPEG encodings the sample data lacks, saved by ImageMagick when it
    is installed (scripts/setup.sh installs it)."""
    if not shutil.which("convert"):
        return {}
    variants = {
        "cmyk.jpg": ["-colorspace", "CMYK"],
        "progressive.jpg": ["-interlace", "JPEG"],
        "grey.jpg": ["-type", "Grayscale"],
        "palette.png": ["-colors", "40", "PNG8:"],
        "grey-alpha16.png": ["-type", "GrayscaleAlpha", "-depth", "16"],
        "interlaced.png": ["-interlace", "PNG"],
        "rgba16.png": ["-alpha", "set", "-depth", "16", "PNG64:"],
    }
    out = {}
    with tempfile.TemporaryDirectory() as folder:
        for name, args in variants.items():
            target = os.path.join(folder, name)
            prefix = args.pop() if args[-1].endswith(":") else ""
            subprocess.run(["convert", picture, "-resize", "24x16!"] + args + [prefix + target], check=True)
            with open(target, "rb") as f:
                out[name] = f.read()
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

    # Mesh files: a selector byte (0 OBJ, 1 PLY), then the file; the samples, cut
    # copies, an ASCII and a big-endian PLY, and a header claiming a billion faces.
    meshes = os.path.join(data_dir, "meshes")
    for name in sorted(os.listdir(meshes)):
        with open(os.path.join(meshes, name), "rb") as f:
            data = f.read()
        tag = bytes([0 if name.endswith(".obj") else 1])
        write(os.path.join(out_dir, "mesh"), name, tag + data)
        write(os.path.join(out_dir, "mesh"), name + ".half", tag + data[: len(data) // 2])
    head = (b"ply\nformat %s 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
            b"property float nx\nproperty float ny\nproperty float nz\nproperty float s\nproperty float t\n"
            b"element face %d\nproperty list uchar int vertex_indices\nend_header\n")
    write(os.path.join(out_dir, "mesh"), "ascii.ply",
          b"\1" + head % (b"ascii", 1) + b"0 0 0 0 0 1 0 0\n1 0 0 0 0 1 1 0\n0 1 0 0 0 1 0 1\n3 0 1 2\n")
    body = b"".join(struct.pack(">8f", *v) for v in ((0, 0, 0, 0, 0, 1, 0, 0), (1, 0, 0, 0, 0, 1, 1, 0),
                                                      (0, 1, 0, 0, 0, 1, 0, 1))) + struct.pack(">B3i", 3, 0, 1, 2)
    write(os.path.join(out_dir, "mesh"), "big.ply", b"\1" + head % (b"binary_big_endian", 1) + body)
    write(os.path.join(out_dir, "mesh"), "billion.ply", b"\1" + head % (b"binary_big_endian", 10 ** 9) + body)
    write(os.path.join(out_dir, "mesh"), "negative.obj",
          b"\0v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf -3/-1/-1 -2/-1/-1 -1/-1/-1\nf 1 2 3 1\n")

    images.update(bmp_layouts())
    images.update(magick_variants(os.path.join(data_dir, "tux.jpg")))

    selector = {".bmp": 0, ".jpg": 1, ".png": 2}
    for name, data in images.items():
        ext = os.path.splitext(name)[1]
        tag = bytes([selector[ext]])
        write(os.path.join(out_dir, "image"), name, tag + data)
        for kind, variant in lying_variants(ext, data).items():
            write(os.path.join(out_dir, "image"), name + "." + kind, tag + variant)

    # Band parts of lab-render merge: a whole picture as band 0 of 1, a lower band,
    # and one cut short.
    def part(k, n, w, h, rows):
        head = b"P6\n# lab-render band %d/%d of %dx%d: ray, scene 00000000000000aa\n%d %d\n255\n" % (
            k, n, w, h, w, rows)
        return head + bytes((i * 37) % 256 for i in range(w * rows * 3))
    write(os.path.join(out_dir, "part"), "whole", part(0, 1, 3, 2, 2))
    write(os.path.join(out_dir, "part"), "band", part(1, 2, 4, 5, 3))
    write(os.path.join(out_dir, "part"), "short", part(0, 1, 3, 2, 2)[:-4])

    # HDR maps: a selector byte (even: .exr, odd: .hdr), then the file; the lab's
    # own sky, small, whole and cut short.
    with tempfile.TemporaryDirectory() as maps:
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "generate", "make_hdr_maps.py")
        subprocess.run([sys.executable, script, maps, "16"], check=True)
        for tag, name in ((0, "sky.exr"), (1, "sky.hdr")):
            with open(os.path.join(maps, name), "rb") as f:
                data = f.read()
            write(os.path.join(out_dir, "hdr"), name, bytes([tag]) + data)
            write(os.path.join(out_dir, "hdr"), name + ".half", bytes([tag]) + data[: len(data) // 2])

    # Width byte, height byte, then pixel bytes.
    write(os.path.join(out_dir, "bmp_roundtrip"), "one", bytes([0, 0, 255, 0, 0]))
    write(os.path.join(out_dir, "bmp_roundtrip"), "odd", bytes([4, 2]) + bytes(range(60)))
    write(os.path.join(out_dir, "bmp_roundtrip"), "wide", bytes([63, 1]) + bytes(range(0, 256, 3)))

    # Tolerance byte, the reference, a zero byte, the hand-in: report lines with
    # the differences students make (a slip, a line lost or added, another
    # system's line ends).
    report = b"".join(b"%d Cube     Hits: 1 | 0.%d (0.181, 0.3627, 0.5) (0, 0, 1)\n" % (i, 100 + i * 37 % 900)
                      for i in range(40))
    lines = report.split(b"\n")
    variants = {
        "same": report,
        "slip": report.replace(b"0.3627", b"0.3628", 1),
        "lost": b"\n".join(lines[:5] + lines[6:]),
        "added": b"\n".join(lines[:9] + [b"my note 1001"] + lines[9:]),
        "crlf": b"\xef\xbb\xbf" + report.replace(b"\n", b"\r\n") + b"\r\n\r\n",
        "numbers": report.replace(b"Hits: 1", b"Hits: 2"),
    }
    for k, (name, got) in enumerate(variants.items()):
        write(os.path.join(out_dir, "text"), name, bytes([k % 4]) + report + b"\0" + got)

    # glTF files: the sample scene as .glb and as .gltf (its buffer then missing, which
    # is refused), and cut copies of both.
    gltf_dir = os.path.join(data_dir, "gltf")
    for name in sorted(os.listdir(gltf_dir)):
        if not name.endswith((".glb", ".gltf")):
            continue
        with open(os.path.join(gltf_dir, name), "rb") as f:
            data = f.read()
        write(os.path.join(out_dir, "gltf"), name, data)
        write(os.path.join(out_dir, "gltf"), name + ".half", data[: len(data) // 2])


if __name__ == "__main__":
    main()
