#!/usr/bin/env python3
"""Writes the sample scenes of data/scenes/ and the texture images they use.

Run from anywhere: python3 tools/generate/make_scenes.py
Everything is procedural and deterministic, so running it again rewrites the
same files. Only the Python standard library is used; the JPEG writer below is
a small baseline encoder so no imaging package is needed.

Texture paths inside the scenes are relative to the program's working folder,
a build folder beside data/, hence "../data/scenes/textures/...".
"""

import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = os.path.join(ROOT, "data", "scenes")
TEXTURES = os.path.join(SCENES, "textures")
TEXTURE_REF = "../data/scenes/textures/"
# Mesh files, made by tools/generate/make_meshes.py, named the same way.
MESH_REF = "../data/meshes/"


# ---------------------------------------------------------------- images
# An image is (width, height, rows) with rows top first, each a list of
# pixel tuples: (g), (g, a), (r, g, b) or (r, g, b, a).

def write_png(path, width, height, rows):
    channels = len(rows[0][0])
    colour_type = {1: 0, 2: 4, 3: 2, 4: 6}[channels]
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter: none
        for pixel in row:
            raw.extend(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def write_bmp(path, width, height, rows):
    row_bytes = (3 * width + 3) & ~3
    size = 54 + row_bytes * height
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", size, 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, row_bytes * height, 2835, 2835, 0, 0))
        for row in reversed(rows):  # bottom row first
            line = bytearray()
            for r, g, b in row:
                line.extend((b, g, r))
            line.extend(b"\0" * (row_bytes - 3 * width))
            f.write(line)


# Baseline JPEG: 4:4:4 YCbCr, one flat quantisation table, and Huffman tables
# that give every symbol a code of fixed length (valid, if not the smallest).
ZIGZAG = [
    0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
]
QUANT = 5
DC_SYMBOLS = list(range(12))
AC_SYMBOLS = [0x00, 0xF0] + [(run << 4) | size for run in range(16) for size in range(1, 11)]
DC_LENGTH = 4  # 16 codes for 12 symbols, never the all-ones code
AC_LENGTH = 8  # 256 codes for 162 symbols
COS = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]
SCALE = [math.sqrt(0.5) if u == 0 else 1.0 for u in range(8)]


def huffman_codes(symbols, length):
    return {symbol: (index, length) for index, symbol in enumerate(symbols)}


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.count += 1
            if self.count == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)  # byte stuffing
                self.acc = 0
                self.count = 0

    def flush(self):
        while self.count:
            self.put(1, 1)  # pad with ones


def fdct(block):
    rows = [[0.5 * SCALE[u] * sum(block[y * 8 + x] * COS[u][x] for x in range(8)) for u in range(8)]
            for y in range(8)]
    out = [0.0] * 64
    for u in range(8):
        for v in range(8):
            out[v * 8 + u] = 0.5 * SCALE[v] * sum(rows[y][u] * COS[v][y] for y in range(8))
    return out


def magnitude(value):
    size = abs(value).bit_length()
    bits = value if value >= 0 else value + (1 << size) - 1
    return size, bits


def write_jpeg(path, width, height, rows):
    assert width % 8 == 0 and height % 8 == 0
    planes = [[], [], []]
    for row in rows:
        for r, g, b in row:
            planes[0].append(0.299 * r + 0.587 * g + 0.114 * b)
            planes[1].append(128 - 0.168736 * r - 0.331264 * g + 0.5 * b)
            planes[2].append(128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
    dc = huffman_codes(DC_SYMBOLS, DC_LENGTH)
    ac = huffman_codes(AC_SYMBOLS, AC_LENGTH)
    bits = BitWriter()
    previous = [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for c in range(3):
                block = [planes[c][(by + y) * width + bx + x] - 128 for y in range(8) for x in range(8)]
                coefficients = fdct(block)
                q = [int(round(coefficients[z] / QUANT)) for z in ZIGZAG]
                size, amplitude = magnitude(q[0] - previous[c])
                previous[c] = q[0]
                bits.put(*dc[size])
                bits.put(amplitude, size)
                run = 0
                for value in q[1:]:
                    if value == 0:
                        run += 1
                        continue
                    while run > 15:
                        bits.put(*ac[0xF0])
                        run -= 16
                    size, amplitude = magnitude(value)
                    bits.put(*ac[(run << 4) | size])
                    bits.put(amplitude, size)
                    run = 0
                if run:
                    bits.put(*ac[0x00])
    bits.flush()

    def segment(marker, data):
        return struct.pack(">BBH", 0xFF, marker, len(data) + 2) + data

    def dht(table_class, table_id, symbols, length):
        counts = [0] * 16
        counts[length - 1] = len(symbols)
        return bytes([(table_class << 4) | table_id]) + bytes(counts) + bytes(symbols)

    with open(path, "wb") as f:
        f.write(b"\xFF\xD8")
        f.write(segment(0xE0, b"JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00"))
        f.write(segment(0xDB, bytes([0]) + bytes([QUANT] * 64)))
        f.write(segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0])))
        f.write(segment(0xC4, dht(0, 0, DC_SYMBOLS, DC_LENGTH) + dht(1, 0, AC_SYMBOLS, AC_LENGTH)))
        f.write(segment(0xDA, bytes([3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0])))
        f.write(bits.out)
        f.write(b"\xFF\xD9")


def clamp(value):
    return max(0, min(255, int(value)))


def noise(x, y, seed, period=(1 << 20, 1 << 20)):
    """Deterministic value noise in 0..1 on an integer lattice, smoothly interpolated.
    The lattice repeats every period cells, so a texture whose size is a whole number
    of periods tiles without seams."""
    def lattice(ix, iy):
        ix %= period[0]
        iy %= period[1]
        h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
        h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
        return (h ^ (h >> 16)) / 0xFFFFFFFF

    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = lattice(ix, iy) * (1 - sx) + lattice(ix + 1, iy) * sx
    bottom = lattice(ix, iy + 1) * (1 - sx) + lattice(ix + 1, iy + 1) * sx
    return top * (1 - sy) + bottom * sy


def image(width, height, pixel):
    return width, height, [[pixel(x, y) for x in range(width)] for y in range(height)]


def leather(x, y):
    # A diagonal cord wrapped round the grip over dark leather.
    stripe = 0.5 + 0.5 * math.sin((x + 2 * y) * 2 * math.pi / 16)
    grain = noise(x / 4, y / 4, 1, (8, 32))
    shade = 0.55 + 0.35 * stripe + 0.15 * grain
    return clamp(120 * shade), clamp(70 * shade), clamp(35 * shade)


def checker(x, y):
    light = ((x // 8) + (y // 8)) % 2 == 0
    return (235, 225, 200) if light else (40, 60, 110)


def wood(x, y):
    # Rings of a log cut along its length, with a little wobble.
    wobble = 6 * noise(x / 16, y / 16, 2, (8, 4))
    ring = 0.5 + 0.5 * math.sin((x + wobble) * 2 * math.pi * 14 / 128)
    grain = noise(x / 2, y / 16, 3, (64, 4))
    shade = 0.6 + 0.3 * ring + 0.1 * grain
    return clamp(190 * shade), clamp(125 * shade), clamp(70 * shade)


def marble_grey(x, y):
    turbulence = sum(noise(x / s, y / s, 4, (96 // s, 96 // s)) * s for s in (32, 16, 8)) / 56
    vein = abs(math.sin((x + y) * 2 * math.pi * 3 / 96 + 6 * turbulence))
    return (clamp(90 + 150 * vein),)


def planet_rgba(x, y):
    # Continents over sea, fully opaque: the alpha channel exercises the loader's conversion.
    land = noise(x / 16, y / 16, 5, (8, 4)) * 0.7 + noise(x / 8, y / 8, 6, (16, 8)) * 0.3
    polar = abs(y - 31.5) / 31.5
    if polar > 0.85:
        return 240, 245, 250, 255
    if land > 0.55:
        return clamp(60 + 120 * (land - 0.55)), clamp(130 - 60 * (land - 0.55)), 50, 255
    return 20, clamp(70 + 80 * land), clamp(150 + 60 * land), 255


def stone_grey_alpha(x, y):
    g = 0.7 * noise(x / 8, y / 8, 7, (8, 8)) + 0.3 * noise(x / 2, y / 2, 8, (32, 32))
    return clamp(95 + 80 * g), 255


def grass(x, y):
    blade = noise(x / 2, y / 8, 9, (32, 8))
    return clamp(50 + 60 * blade), clamp(100 + 90 * blade), clamp(30 + 30 * blade)


# ---------------------------------------------------------------- scene text

def fmt(value):
    text = ("%.4f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def nums(*values):
    return " ".join(fmt(v) for v in values)


def material(ambient=None, diffuse=None, specular=None, reflect=None, transparent=None, emit=None, shine=None,
             ior=None, texture=None):
    lines = []
    for name, value in (("ambient", ambient), ("diffuse", diffuse), ("specular", specular), ("reflect", reflect),
                        ("transparent", transparent), ("emit", emit)):
        if value is not None:
            lines.append("%s %s" % (name, nums(*value)))
    if shine is not None:
        lines.append("shine " + fmt(shine))
    if ior is not None:
        lines.append("ior " + fmt(ior))
    if texture is not None:
        file_name, repeat_u, repeat_v = texture
        lines.append("texture %s%s %s" % (TEXTURE_REF, file_name, nums(repeat_u, repeat_v)))
    return lines


def trans(transforms, body):
    """One trans block: transforms in file order, then an object or a subgraph reference."""
    lines = ["trans ["]
    lines += ["  " + t for t in transforms]
    lines += ["  " + line for line in body]
    lines.append("]")
    return lines


def obj(kind, transforms, file=None, **mat):
    lines = ([] if file is None else ["file " + MESH_REF + file]) + material(**mat)
    body = ["object %s [" % kind] + ["  " + line for line in lines] + ["]"]
    return trans(transforms, body)


def ref(name, transforms):
    return trans(transforms, ["subgraph " + name])


def subgraph(name, nodes):
    lines = ["mastersubgraph %s [" % name]
    for node in nodes:
        lines += ["  " + line for line in node]
    lines.append("]")
    return "\n".join(lines)


def camera(eye, up=(0, 1, 0), angle=45, near_far=(0.1, 60), focus=None, look=None):
    lines = ["camera [", "  eye " + nums(*eye)]
    if focus is not None:
        lines.append("  focus " + nums(*focus))
    if look is not None:
        lines.append("  look " + nums(*look))
    lines += ["  up " + nums(*up), "  angle " + fmt(angle), "  near-far " + nums(*near_far), "]"]
    return "\n".join(lines)


def background(rgb):
    return "background [\n  color %s\n]" % nums(*rgb)


def light(kind=None, position=None, direction=None, color=None, function=None, aperture=None, exponent=None,
          ambient=None):
    lines = ["light ["]
    if kind is not None:
        lines.append("  type " + kind)
    for name, value in (("position", position), ("direction", direction), ("color", color),
                        ("function", function)):
        if value is not None:
            lines.append("  %s %s" % (name, nums(*value)))
    if aperture is not None:
        lines.append("  aperture " + fmt(aperture))
    if exponent is not None:
        lines.append("  exponent " + fmt(exponent))
    if ambient is not None:
        lines.append("  ambient " + nums(*ambient))
    lines.append("]")
    return "\n".join(lines)


def T(x, y, z):
    return "translate " + nums(x, y, z)


def S(x, y, z):
    return "scale " + nums(x, y, z)


def R(x, y, z, degrees):
    return "rotate " + nums(x, y, z, degrees)


def matrix_rc(rows):
    return "matrixRC " + "  ".join(nums(*row) for row in rows)


def matrix_cr(columns):
    return "matrixCR " + "  ".join(nums(*column) for column in columns)


def write_scene(name, parts):
    with open(os.path.join(SCENES, name), "w") as f:
        f.write("\n\n".join(parts) + "\n")


def sky_panel(strength=2.6):
    """A large emissive panel low behind the camera: the path tracer's only light in
    scenes built for lamps. It lies beyond every point light, and the directional
    lights climb steeply, so it shadows nothing in the ray tracer."""
    return obj("cube", [T(0, 3, 14), R(1, 0, 0, -10), S(16, 8, 0.05)], ambient=(0.8, 0.85, 0.9),
               diffuse=(0, 0, 0), specular=(0, 0, 0), emit=(strength, strength, strength * 0.95))


# ---------------------------------------------------------------- the scenes

def quillon():
    steel = dict(ambient=(0.08, 0.08, 0.09), diffuse=(0.55, 0.57, 0.6), specular=(0.9, 0.9, 0.9), shine=60,
                 reflect=(0.25, 0.25, 0.27))
    brass = dict(ambient=(0.1, 0.08, 0.02), diffuse=(0.75, 0.55, 0.18), specular=(0.9, 0.8, 0.5), shine=40,
                 reflect=(0.1, 0.08, 0.03))
    grip = dict(ambient=(0.06, 0.04, 0.02), diffuse=(0.45, 0.27, 0.13), specular=(0.1, 0.1, 0.1), shine=5,
                texture=("leather.png", 1, 6))
    rock = dict(ambient=(0.07, 0.07, 0.08), diffuse=(0.42, 0.42, 0.45), specular=(0.05, 0.05, 0.05), shine=3)
    finial = subgraph("finial", [
        obj("sphere", [S(0.22, 0.22, 0.22)], **brass),
        obj("cone", [T(0, 0.17, 0), S(0.12, 0.14, 0.12)], **brass),
    ])
    crossguard = subgraph("crossguard", [
        # The bar of the guard, a cylinder laid along x, thicker at the middle.
        obj("cylinder", [R(0, 0, 1, 90), S(0.12, 1.5, 0.12)], **brass),
        obj("cube", [S(0.34, 0.2, 0.2)], **brass),
        # The two quillon ends turn up slightly: one finial reused twice.
        ref("finial", [T(-0.8, 0.03, 0), R(0, 0, 1, 25)]),
        ref("finial", [T(0.8, 0.03, 0), R(0, 0, 1, -25)]),
    ])
    blade = subgraph("blade", [
        obj("cube", [T(0, -1.2, 0), S(0.22, 2.4, 0.05)], **steel),
        # The fuller down the middle, and the point: a flattened cone.
        obj("cube", [T(0, -1.0, 0), S(0.05, 1.8, 0.07)], ambient=(0.05, 0.05, 0.06), diffuse=(0.4, 0.42, 0.45),
            specular=(1, 1, 1), shine=90, reflect=(0.35, 0.35, 0.37)),
        obj("cone", [T(0, -2.6, 0), R(0, 0, 1, 180), S(0.22, 0.4, 0.05)], **steel),
    ])
    sword = subgraph("sword", [
        ref("blade", []),
        ref("crossguard", [T(0, 0.06, 0)]),
        obj("cylinder", [T(0, 0.5, 0), S(0.11, 0.7, 0.11)], **grip),
        obj("sphere", [T(0, 0.95, 0), S(0.24, 0.24, 0.24)], **brass),
        # A gem set in the pommel glows in the path-traced picture.
        obj("sphere", [T(0, 0.95, 0.1), S(0.09, 0.09, 0.09)], ambient=(0.2, 0.0, 0.02),
            diffuse=(0.7, 0.05, 0.1), specular=(1, 1, 1), shine=100, emit=(3, 0.3, 0.4)),
    ])
    root = subgraph("root", [
        # The sword stands point down in a rock.
        ref("sword", [T(0, 0.55, 0), R(0, 0, 1, 4)]),
        obj("cube", [T(0, -1.55, 0), R(0, 1, 0, 20), S(1.3, 0.9, 1.0)], **rock),
        obj("sphere", [T(0.55, -1.85, 0.35), S(0.9, 0.6, 0.8)], **rock),
        obj("cube", [T(0, -2.05, 0), S(8, 0.1, 8)], ambient=(0.05, 0.06, 0.05), diffuse=(0.3, 0.38, 0.28),
            specular=(0, 0, 0), shine=1),
        sky_panel(),
    ])
    write_scene("quillon.sc", [
        camera(eye=(1.9, 0.4, 4.6), focus=(0, -0.15, 0), angle=50, near_far=(0.1, 40)),
        background((0.16, 0.2, 0.3)),
        light("point", position=(3, 4, 4), color=(0.9, 0.85, 0.75), function=(1, 0.02, 0.005),
              ambient=(0.15, 0.15, 0.18)),
        light("point", position=(-4, 1.5, 2.5), color=(0.35, 0.4, 0.6)),
        finial, crossguard, blade, sword, root,
    ])


def lights():
    tile = subgraph("tile", [
        obj("cube", [S(0.48, 0.1, 0.48)], ambient=(0.1, 0.1, 0.1), diffuse=(0.8, 0.8, 0.78),
            specular=(0.3, 0.3, 0.3), shine=20),
    ])
    # 20 tiles make a row and 20 rows the floor: fine enough that per-vertex GL
    # lighting shows the spotlight's circle.
    row = subgraph("tilerow", [ref("tile", [T(-4.75 + 0.5 * i, 0, 0)]) for i in range(20)])
    floor = subgraph("floor", [ref("tilerow", [T(0, 0, -4.75 + 0.5 * j)]) for j in range(20)])
    plastic = dict(specular=(0.7, 0.7, 0.7), shine=50)
    root = subgraph("root", [
        ref("floor", [T(0, -0.05, 0)]),
        obj("sphere", [T(0, 0.7, 0), S(1.2, 1.2, 1.2)], ambient=(0.1, 0.1, 0.1), diffuse=(0.9, 0.9, 0.9), **plastic),
        obj("cone", [T(-2.3, 0.75, -1), S(1.1, 1.5, 1.1)], ambient=(0.1, 0.03, 0.03), diffuse=(0.85, 0.2, 0.15),
            **plastic),
        obj("cylinder", [T(2.3, 0.6, -1.2), S(0.9, 1.2, 0.9)], ambient=(0.03, 0.08, 0.03),
            diffuse=(0.2, 0.75, 0.3), **plastic),
        obj("cube", [T(1.8, 0.4, 1.8), R(0, 1, 0, 30), S(0.8, 0.8, 0.8)], ambient=(0.03, 0.03, 0.1),
            diffuse=(0.25, 0.35, 0.9), **plastic),
        sky_panel(),
    ])
    write_scene("lights.sc", [
        camera(eye=(0, 5.5, 8.5), focus=(0, 0, 0), angle=45, near_far=(0.1, 50)),
        background((0.02, 0.02, 0.05)),
        # Cool moonlight from the side, a warm lamp with falloff, and a white
        # spotlight whose tight cone draws a bright disc on the floor.
        light("directional", direction=(-1, 1.2, 0.3), color=(0.25, 0.28, 0.45), ambient=(0.08, 0.08, 0.1)),
        light("point", position=(-3, 2.5, 2.5), color=(1, 0.6, 0.25), function=(0.3, 0.15, 0.05)),
        light("spotlight", position=(1.5, 6, 2.5), direction=(-0.25, -1, -0.4), color=(1, 1, 0.95),
              aperture=18, exponent=6, function=(1, 0, 0)),
        tile, row, floor, root,
    ])


def hierarchy():
    walnut = dict(ambient=(0.08, 0.05, 0.03), diffuse=(0.5, 0.32, 0.18), specular=(0.2, 0.2, 0.2), shine=15)
    cushion = dict(ambient=(0.08, 0.02, 0.02), diffuse=(0.7, 0.15, 0.12), specular=(0.1, 0.1, 0.1), shine=5)
    leg = subgraph("leg", [obj("cylinder", [S(0.08, 1, 0.08)], **walnut)])
    table = subgraph("table", [
        obj("cube", [T(0, 1.03, 0), S(2.0, 0.07, 1.2)], **walnut),
        ref("leg", [T(-0.85, 0.5, -0.5)]), ref("leg", [T(0.85, 0.5, -0.5)]),
        ref("leg", [T(-0.85, 0.5, 0.5)]), ref("leg", [T(0.85, 0.5, 0.5)]),
    ])
    chair = subgraph("chair", [
        obj("cube", [T(0, 0.55, 0), S(0.6, 0.06, 0.6)], **walnut),
        obj("cube", [T(0, 0.6, 0), S(0.5, 0.06, 0.5)], **cushion),
        obj("cube", [T(0, 0.95, -0.27), S(0.6, 0.8, 0.06)], **walnut),
        # Short legs: the shared leg squashed to half height.
        ref("leg", [T(-0.25, 0.27, -0.25), S(1, 0.55, 1)]), ref("leg", [T(0.25, 0.27, -0.25), S(1, 0.55, 1)]),
        ref("leg", [T(-0.25, 0.27, 0.25), S(1, 0.55, 1)]), ref("leg", [T(0.25, 0.27, 0.25), S(1, 0.55, 1)]),
    ])

    def turned(degrees, x, z):
        # Column by column: the rotation about y, then the translation.
        c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        return matrix_cr([(c, 0, -s, 0), (0, 1, 0, 0), (s, 0, c, 0), (x, 0, z, 1)])

    dining = subgraph("diningset", [
        ref("table", []),
        ref("chair", [turned(0, 0.45, 0.95)]), ref("chair", [turned(0, -0.45, 0.95)]),
        ref("chair", [turned(180, 0.45, -0.95)]), ref("chair", [turned(180, -0.45, -0.95)]),
        ref("chair", [turned(90, 1.35, 0)]), ref("chair", [turned(-90, -1.35, 0)]),
        # A vase sheared by a row-by-row matrix so it leans.
        obj("cylinder", [T(0.3, 1.25, 0.1), matrix_rc([(0.18, 0.06, 0, 0), (0, 0.35, 0, 0), (0, 0, 0.18, 0),
                                                          (0, 0, 0, 1)])],
            ambient=(0.02, 0.05, 0.08), diffuse=(0.15, 0.45, 0.7), specular=(0.9, 0.9, 0.9), shine=80,
            reflect=(0.15, 0.15, 0.15)),
        obj("sphere", [T(-0.4, 1.17, -0.1), S(0.2, 0.2, 0.2)], ambient=(0.08, 0.06, 0.0),
            diffuse=(0.9, 0.7, 0.1), specular=(0.6, 0.6, 0.6), shine=30),
    ])
    root = subgraph("root", [
        obj("cube", [T(0, -0.05, 0), S(12, 0.1, 12)], ambient=(0.06, 0.06, 0.06), diffuse=(0.6, 0.58, 0.52),
            specular=(0, 0, 0), shine=1),
        ref("diningset", [T(-1.9, 0, 0)]),
        ref("diningset", [T(2.2, 0, -1.2), R(0, 1, 0, 35), S(0.9, 0.9, 0.9)]),
        sky_panel(),
    ])
    write_scene("hierarchy.sc", [
        camera(eye=(0.3, 3.4, 5.2), focus=(0.1, 0.6, -0.4), angle=50, near_far=(0.1, 60)),
        background((0.85, 0.88, 0.92)),
        light("point", position=(0, 6, 4), color=(0.8, 0.8, 0.75), ambient=(0.12, 0.12, 0.12)),
        light("directional", direction=(1, 2, 0.4), color=(0.35, 0.35, 0.4)),
        leg, table, chair, dining, root,
    ])


def mirror():
    glass_frame = dict(ambient=(0.05, 0.05, 0.05), diffuse=(0.25, 0.22, 0.2), specular=(0.3, 0.3, 0.3), shine=20)
    silver = dict(ambient=(0.03, 0.03, 0.03), diffuse=(0.15, 0.15, 0.17), specular=(1, 1, 1), shine=120,
                  reflect=(0.85, 0.85, 0.88))
    mirror_with_frame = subgraph("mirror", [
        obj("cube", [S(0.05, 2.6, 3.6)], **glass_frame),
        obj("cube", [T(0.03, 0, 0), S(0.02, 2.4, 3.4)], **silver),
    ])
    checker_tile = subgraph("checkers", [
        obj("cube", [T(-1.5 + (i % 4), 0, -1.5 + (i // 4)), S(1, 0.1, 1)],
            ambient=(0.05, 0.05, 0.05),
            diffuse=(0.85, 0.85, 0.8) if (i + i // 4) % 2 == 0 else (0.15, 0.15, 0.2),
            specular=(0.2, 0.2, 0.2), shine=10) for i in range(16)
    ])
    root = subgraph("root", [
        ref("checkers", [T(-2, -0.05, 0)]), ref("checkers", [T(2, -0.05, 0)]),
        # Two mirrors face each other across the floor.
        ref("mirror", [T(-2.4, 1.3, 0)]),
        ref("mirror", [T(2.4, 1.3, 0), R(0, 1, 0, 180)]),
        obj("sphere", [T(0, 0.6, 0), S(1.2, 1.2, 1.2)], ambient=(0.1, 0.02, 0.02), diffuse=(0.85, 0.15, 0.1),
            specular=(0.8, 0.8, 0.8), shine=60),
        obj("cone", [T(-0.9, 0.5, -1), S(0.6, 1, 0.6)], ambient=(0.02, 0.08, 0.02), diffuse=(0.2, 0.7, 0.25),
            specular=(0.5, 0.5, 0.5), shine=30),
        # A chrome ball reflects everything, mirrors included.
        obj("sphere", [T(1, 0.4, 0.9), S(0.8, 0.8, 0.8)], **silver),
        sky_panel(),
    ])
    write_scene("mirror.sc", [
        camera(eye=(0.8, 2.6, 6.5), focus=(0, 0.8, 0), angle=50),
        background((0.1, 0.12, 0.15)),
        light("point", position=(0, 4, 3), color=(0.9, 0.9, 0.85), ambient=(0.1, 0.1, 0.1)),
        light("point", position=(-1.5, 3, -2), color=(0.3, 0.3, 0.35)),
        mirror_with_frame, checker_tile, root,
    ])


def glass():
    root = subgraph("root", [
        # A striped back wall and floor make the bending of light easy to see.
        obj("cube", [T(0, -0.05, 0), S(10, 0.1, 10)], ambient=(0.05, 0.05, 0.05), diffuse=(0.8, 0.8, 0.8),
            specular=(0, 0, 0), shine=1, texture=("checker.bmp", 6, 6)),
        obj("cube", [T(0, 2.5, -3), S(10, 5, 0.1)], ambient=(0.05, 0.05, 0.05), diffuse=(0.8, 0.8, 0.8),
            specular=(0, 0, 0), shine=1, texture=("checker.bmp", 5, 3)),
        # Clear glass: a little ambient and specular so the lamp shows on it in GL drawing.
        obj("sphere", [T(-0.9, 0.8, 0), S(1.6, 1.6, 1.6)], ambient=(0.02, 0.02, 0.03), diffuse=(0.05, 0.05, 0.06),
            specular=(1, 1, 1), shine=100, transparent=(0.9, 0.9, 0.92), reflect=(0.08, 0.08, 0.08), ior=1.5),
        # Green-tinted, denser glass.
        obj("cylinder", [T(1.2, 0.9, 0.4), S(1, 1.8, 1)], ambient=(0.0, 0.03, 0.01), diffuse=(0.02, 0.08, 0.04),
            specular=(1, 1, 1), shine=100, transparent=(0.55, 0.85, 0.6), reflect=(0.06, 0.06, 0.06), ior=1.33),
        obj("cube", [T(0.1, 0.35, -1.5), R(0, 1, 0, 40), S(0.7, 0.7, 0.7)], ambient=(0.1, 0.05, 0.0),
            diffuse=(0.9, 0.5, 0.1), specular=(0.3, 0.3, 0.3), shine=20),
        sky_panel(),
    ])
    write_scene("glass.sc", [
        camera(eye=(0, 2.2, 6), focus=(0, 0.8, 0), angle=45),
        background((0.3, 0.35, 0.4)),
        light("point", position=(3, 5, 4), color=(0.9, 0.9, 0.9), ambient=(0.1, 0.1, 0.1)),
        light("point", position=(-4, 3, 2), color=(0.3, 0.3, 0.3)),
        root,
    ])


def textures():
    root = subgraph("root", [
        obj("cube", [T(0, -0.05, 0), S(10, 0.1, 10)], ambient=(0.05, 0.05, 0.05), diffuse=(0.7, 0.7, 0.7),
            specular=(0.1, 0.1, 0.1), shine=5, texture=("marble.png", 3, 3)),
        obj("cube", [T(-1.8, 0.6, 0), R(0, 1, 0, 25), S(1.2, 1.2, 1.2)], ambient=(0.05, 0.05, 0.08),
            diffuse=(0.6, 0.6, 0.7), specular=(0.3, 0.3, 0.3), shine=20, texture=("checker.bmp", 2, 2)),
        obj("cylinder", [T(0, 0.8, -0.6), S(1, 1.6, 1)], ambient=(0.08, 0.05, 0.02), diffuse=(0.7, 0.45, 0.25),
            specular=(0.2, 0.2, 0.2), shine=10, texture=("wood.jpg", 1, 1)),
        # The sphere's texture poles lie on z, so it is turned to stand them up.
        obj("sphere", [T(1.8, 0.7, 0.2), R(1, 0, 0, -90), S(1.4, 1.4, 1.4)], ambient=(0.02, 0.04, 0.08),
            diffuse=(0.2, 0.4, 0.7), specular=(0.4, 0.4, 0.4), shine=30, texture=("planet.png", 1, 1)),
        obj("cone", [T(0.3, 0.4, 1.4), S(0.6, 0.8, 0.6)], ambient=(0.06, 0.06, 0.06), diffuse=(0.6, 0.6, 0.6),
            specular=(0.2, 0.2, 0.2), shine=10, texture=("stone.png", 2, 1)),
        sky_panel(),
    ])
    write_scene("textures.sc", [
        camera(eye=(0, 3, 6.5), focus=(0, 0.6, 0), angle=45),
        background((0.75, 0.8, 0.9)),
        light("point", position=(2, 5, 5), color=(0.85, 0.85, 0.85), ambient=(0.15, 0.15, 0.15)),
        light("directional", direction=(-1, 1.5, 0.3), color=(0.3, 0.3, 0.3)),
        root,
    ])


def cow():
    hide = dict(ambient=(0.1, 0.1, 0.1), diffuse=(0.85, 0.82, 0.78), specular=(0.2, 0.2, 0.2), shine=10)
    post = dict(ambient=(0.06, 0.04, 0.02), diffuse=(0.45, 0.3, 0.16), specular=(0.05, 0.05, 0.05), shine=2)
    fence = subgraph("fence", [obj("cylinder", [T(x, 0.45, 0), S(0.1, 0.9, 0.1)], **post) for x in (-2, 0, 2)] + [
        obj("cube", [T(0, y, 0), S(4.2, 0.08, 0.05)], **post) for y in (0.4, 0.75)
    ])
    root = subgraph("root", [
        obj("cube", [T(0, -0.05, 0), S(14, 0.1, 14)], ambient=(0.03, 0.06, 0.02), diffuse=(0.3, 0.55, 0.2),
            specular=(0, 0, 0), shine=1, texture=("grass.png", 8, 8)),
        # The cow's mesh is centred on the origin, about 0.56 tall at this size.
        obj("cow", [T(0, 0.56, 0), R(0, 1, 0, -30), S(2, 2, 2)], **hide),
        obj("cow", [T(-2.2, 0.42, -1.6), R(0, 1, 0, 40), S(1.5, 1.5, 1.5)], ambient=(0.08, 0.05, 0.03),
            diffuse=(0.55, 0.35, 0.2), specular=(0.2, 0.2, 0.2), shine=10),
        ref("fence", [T(0, 0, -2.8)]),
        ref("fence", [T(2.9, 0, -0.7), R(0, 1, 0, 90)]),
        # A hay bale the cows eye up.
        obj("cylinder", [T(1.8, 0.35, 0.8), R(1, 0, 0, 90), S(0.7, 0.6, 0.7)], ambient=(0.1, 0.09, 0.02),
            diffuse=(0.85, 0.75, 0.3), specular=(0.05, 0.05, 0.05), shine=2),
        sky_panel(),
    ])
    write_scene("cow.sc", [
        camera(eye=(1.2, 2.2, 4.6), focus=(0, 0.5, 0), angle=45),
        background((0.55, 0.7, 0.9)),
        light("directional", direction=(0.6, 1.4, 0.3), color=(0.85, 0.82, 0.75), ambient=(0.2, 0.2, 0.22)),
        light("point", position=(-3, 3, 3), color=(0.25, 0.25, 0.3)),
        fence, root,
    ])


def meshes():
    stone = dict(ambient=(0.07, 0.06, 0.05), diffuse=(0.55, 0.5, 0.44), specular=(0.15, 0.15, 0.15), shine=12)
    # Instancing as a user writes it: one subgraph holds the pebble file and its
    # material, and the root places it 64 times; the scene loads the file once.
    pebble = subgraph("pebble", [obj("mesh", [], file="pebble.ply", **stone)])

    def place(row, column):
        # An 8 x 8 grid, each row turned a little more than the one before, each pebble its own way.
        turn = math.radians(11 * row)
        x = column * 0.55 - 1.925
        return [T(x * math.cos(turn), 0.17, row * 0.55 - 1.925 - x * math.sin(turn)),
                R(0, 1, 0, 11 * row + 37 * column), S(0.22, 0.22, 0.22)]

    root = subgraph("root", [
        obj("cube", [T(0, -0.05, 0), S(9, 0.1, 9)], ambient=(0.05, 0.05, 0.05), diffuse=(0.45, 0.45, 0.42),
            specular=(0, 0, 0), shine=1),
    ] + [ref("pebble", place(row, column)) for row in range(8) for column in range(8)] + [
        # A textured ring standing on the pebbles, and a big pebble on its own.
        obj("mesh", [T(0, 1.05, 0), R(1, 0, 0, 70), S(0.7, 0.7, 0.7)], file="ring.obj",
            ambient=(0.1, 0.08, 0.05), diffuse=(0.8, 0.6, 0.35), specular=(0.5, 0.5, 0.5), shine=30,
            texture=("wood.jpg", 4, 1)),
        obj("mesh", [T(2.9, 0.55, 1.2), R(0, 1, 0, 20), S(0.8, 0.8, 0.8)], file="pebble.ply",
            ambient=(0.06, 0.06, 0.07), diffuse=(0.35, 0.4, 0.5), specular=(0.6, 0.6, 0.6), shine=40,
            reflect=(0.15, 0.15, 0.15)),
        sky_panel(),
    ])
    write_scene("meshes.sc", [
        camera(eye=(0.5, 3.4, 6.0), focus=(0.2, 0.3, 0), angle=45),
        background((0.6, 0.7, 0.85)),
        light("directional", direction=(0.5, 1.5, 0.8), color=(0.8, 0.78, 0.72), ambient=(0.2, 0.2, 0.2)),
        light("point", position=(-3, 4, 3), color=(0.3, 0.3, 0.35)),
        pebble, root,
    ])


def room():
    white = dict(ambient=(0.1, 0.1, 0.1), diffuse=(0.75, 0.75, 0.73), specular=(0, 0, 0), shine=1)
    red = dict(ambient=(0.1, 0.02, 0.02), diffuse=(0.7, 0.12, 0.1), specular=(0, 0, 0), shine=1)
    green = dict(ambient=(0.02, 0.08, 0.02), diffuse=(0.15, 0.6, 0.15), specular=(0, 0, 0), shine=1)

    def panel(name, mat):
        # A unit square of 8 x 8 tiles in the xy plane, one unit thick: walls built
        # from it light smoothly under per-vertex GL lighting.
        row = subgraph(name + "row", [obj("cube", [T(-0.4375 + 0.125 * i, 0, 0), S(0.125, 0.125, 1)], **mat)
                                      for i in range(8)])
        return row, subgraph(name, [ref(name + "row", [T(0, -0.4375 + 0.125 * j, 0)]) for j in range(8)])

    parts = []
    for name, mat in (("whitewall", white), ("redwall", red), ("greenwall", green)):
        parts += panel(name, mat)
    # A closed box 4 wide, 4 high and 6 deep; the camera stands inside its front end.
    root = subgraph("root", [
        ref("whitewall", [T(0, -0.05, 0), R(1, 0, 0, 90), S(4.2, 6.2, 0.1)]),
        ref("whitewall", [T(0, 4.05, 0), R(1, 0, 0, 90), S(4.2, 6.2, 0.1)]),
        ref("whitewall", [T(0, 2, -3.05), S(4.2, 4.2, 0.1)]),
        ref("whitewall", [T(0, 2, 3.05), S(4.2, 4.2, 0.1)]),
        ref("redwall", [T(-2.05, 2, 0), R(0, 1, 0, 90), S(6.2, 4.2, 0.1)]),
        ref("greenwall", [T(2.05, 2, 0), R(0, 1, 0, 90), S(6.2, 4.2, 0.1)]),
        # The light panel, just below the ceiling.
        obj("cube", [T(0, 3.98, -0.8), S(1.4, 0.02, 1.4)], ambient=(1, 1, 1), diffuse=(1, 1, 1),
            specular=(0, 0, 0), emit=(7, 6.5, 5.5)),
        obj("cube", [T(-0.8, 1.2, -1.5), R(0, 1, 0, 20), S(1.1, 2.4, 1.1)], **white),
        obj("cube", [T(0.9, 0.55, -0.5), R(0, 1, 0, -18), S(1.1, 1.1, 1.1)], **white),
        obj("sphere", [T(0.9, 1.6, -0.5), S(1, 1, 1)], ambient=(0.01, 0.01, 0.01), diffuse=(0.05, 0.05, 0.05),
            specular=(0.5, 0.5, 0.5), shine=120, reflect=(0.9, 0.9, 0.9)),
        obj("sphere", [T(-0.55, 0.45, 0.1), S(0.9, 0.9, 0.9)], ambient=(0.01, 0.01, 0.01),
            diffuse=(0.03, 0.03, 0.03), specular=(0.6, 0.6, 0.6), shine=120, transparent=(0.92, 0.92, 0.92),
            ior=1.5),
    ])
    write_scene("room.sc", [
        camera(eye=(0, 2, 2.9), look=(0, -0.2, -1), angle=60, near_far=(0.05, 20)),
        background((0, 0, 0)),
        light("point", position=(0, 3.7, -0.8), color=(0.9, 0.88, 0.82), function=(0.6, 0.1, 0.02),
              ambient=(0.1, 0.1, 0.1)),
    ] + parts + [root])


def write_textures():
    os.makedirs(TEXTURES, exist_ok=True)
    write_png(os.path.join(TEXTURES, "leather.png"), *image(32, 128, leather))
    write_bmp(os.path.join(TEXTURES, "checker.bmp"), *image(64, 64, checker))
    write_jpeg(os.path.join(TEXTURES, "wood.jpg"), *image(128, 64, wood))
    write_png(os.path.join(TEXTURES, "marble.png"), *image(96, 96, marble_grey))
    write_png(os.path.join(TEXTURES, "planet.png"), *image(128, 64, planet_rgba))
    write_png(os.path.join(TEXTURES, "stone.png"), *image(64, 64, stone_grey_alpha))
    write_png(os.path.join(TEXTURES, "grass.png"), *image(64, 64, grass))


def main():
    os.makedirs(SCENES, exist_ok=True)
    write_textures()
    for build in (quillon, lights, hierarchy, mirror, glass, textures, cow, room, meshes):
        build()


if __name__ == "__main__":
    main()
