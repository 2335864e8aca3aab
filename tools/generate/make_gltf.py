#!/usr/bin/env python3
"""Writes the sample glTF 2.0 files of data/gltf/ (standard library only, deterministic):

    python3 tools/generate/make_gltf.py

- still-life.glb: one binary file with a hierarchy, instancing, every light kind
  of KHR_lights_punctual, two cameras and each material channel the lab reads:
  a floor, a textured crate (base colour picture embedded as PNG), three pebbles
  placed from one mesh under a turned parent, a polished metal ball, a rough
  gold ball, a glowing panel (emissive strength), a point, a spot and a sun.
- still-life.gltf + still-life.bin: the same scene as text with an external buffer
  (and its picture embedded as a data URI), so both containers stay covered.
- data/scenes/gltf.sc: a scene file placing the binary file twice beside the
  lab's own shapes, under the scene file's camera and lamps.
"""

import base64
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "data", "gltf")


def png(width, height, pixel):
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def crate(x, y):
    """Planks with dark seams and a frame: a picture whose orientation shows."""
    edge = min(x, y, 63 - x, 63 - y)
    if edge < 5:
        return (96, 58, 28)
    if y % 16 < 2:
        return (70, 40, 18)
    grain = int(18 * math.sin(x * 0.35 + 3 * math.sin(y * 0.2)))
    return (170 + grain, 118 + grain, 62 + grain // 2)


class Builder:
    def __init__(self):
        self.data = bytearray()
        self.views, self.accessors, self.meshes = [], [], []

    def view(self, blob):
        while len(self.data) % 4:
            self.data += b"\0"
        self.views.append({"buffer": 0, "byteOffset": len(self.data), "byteLength": len(blob)})
        self.data += blob
        return len(self.views) - 1

    def accessor(self, values, kind, components, component_type=5126, bounds=False):
        fmt = {5126: "f", 5123: "H", 5125: "I"}[component_type]
        blob = struct.pack("<%d%s" % (len(values), fmt), *values)
        entry = {"bufferView": self.view(blob), "componentType": component_type,
                 "count": len(values) // components, "type": kind}
        if bounds:
            entry["min"] = [min(values[i::components]) for i in range(components)]
            entry["max"] = [max(values[i::components]) for i in range(components)]
        self.accessors.append(entry)
        return len(self.accessors) - 1

    def mesh(self, positions, normals, uvs, triangles, material):
        attributes = {"POSITION": self.accessor(positions, "VEC3", 3, bounds=True)}
        if normals:
            attributes["NORMAL"] = self.accessor(normals, "VEC3", 3)
        if uvs:
            attributes["TEXCOORD_0"] = self.accessor(uvs, "VEC2", 2)
        kind = 5123 if len(positions) // 3 < 65536 else 5125
        primitive = {"attributes": attributes, "indices": self.accessor(triangles, "SCALAR", 1, kind),
                     "material": material}
        self.meshes.append({"primitives": [primitive]})
        return len(self.meshes) - 1


def box(sx, sy, sz):
    """An axis box centred on the origin, each face its own four corners (flat), with uvs."""
    positions, normals, uvs, triangles = [], [], [], []
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    half = (sx / 2, sy / 2, sz / 2)
    for n, u, v in faces:
        base = len(positions) // 3
        for cu, cv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [half[i] * (n[i] + cu * u[i] + cv * v[i]) for i in range(3)]
            positions += p
            normals += list(n)
            uvs += [(cu + 1) / 2, (1 - cv) / 2]  # glTF's v runs down the picture
        triangles += [base, base + 1, base + 2, base, base + 2, base + 3]
    return positions, normals, uvs, triangles


def sphere(rings, segments, bumps=0.0):
    positions, normals, triangles = [], [], []
    for r in range(rings + 1):
        theta = math.pi * r / rings
        for s in range(segments + 1):
            phi = 2 * math.pi * s / segments
            d = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
            k = 1 + bumps * math.sin(3 * d[0] + 1) * math.sin(4 * d[1] + 2) * math.sin(5 * d[2])
            positions += [k * c for c in d]
            normals += list(d)
    for r in range(rings):
        for s in range(segments):
            a = r * (segments + 1) + s
            b = a + segments + 1
            triangles += [a, a + 1, b, a + 1, b + 1, b]
    return positions, (normals if bumps == 0 else None), None, triangles


def quaternion(axis, degrees):
    h = math.radians(degrees) / 2
    n = math.sqrt(sum(c * c for c in axis))
    return [axis[0] / n * math.sin(h), axis[1] / n * math.sin(h), axis[2] / n * math.sin(h), math.cos(h)]


def scene():
    b = Builder()
    texture = png(64, 64, crate)
    materials = [
        {"name": "floor", "pbrMetallicRoughness": {"baseColorFactor": [0.55, 0.6, 0.65, 1], "metallicFactor": 0,
                                                   "roughnessFactor": 0.9}},
        {"name": "crate", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}, "metallicFactor": 0,
                                                   "roughnessFactor": 0.7}},
        {"name": "stone", "pbrMetallicRoughness": {"baseColorFactor": [0.35, 0.45, 0.3, 1], "metallicFactor": 0,
                                                   "roughnessFactor": 0.6}},
        {"name": "chrome", "pbrMetallicRoughness": {"baseColorFactor": [0.9, 0.9, 0.92, 1], "metallicFactor": 1,
                                                    "roughnessFactor": 0.05}},
        {"name": "gold", "pbrMetallicRoughness": {"baseColorFactor": [1.0, 0.77, 0.34, 1], "metallicFactor": 1,
                                                  "roughnessFactor": 0.45}},
        {"name": "glow", "pbrMetallicRoughness": {"baseColorFactor": [0, 0, 0, 1], "metallicFactor": 0},
         "emissiveFactor": [1.0, 0.55, 0.2], "extensions": {"KHR_materials_emissive_strength": {"emissiveStrength": 3}}},
    ]
    floor = b.mesh(*box(8, 0.2, 8), 0)
    crate_mesh = b.mesh(*box(1, 1, 1), 1)
    pebble = b.mesh(*sphere(10, 16, 0.15), 2)
    ball = b.mesh(*sphere(24, 48), 3)
    gold = b.mesh(*sphere(24, 48), 4)
    panel = b.mesh(*box(1.6, 0.9, 0.05), 5)
    nodes = [
        {"name": "floor", "mesh": floor, "translation": [0, -0.1, 0]},
        {"name": "crate", "mesh": crate_mesh, "translation": [-1.4, 0.5, -0.6], "rotation": quaternion((0, 1, 0), 25)},
        {"name": "pebbles", "translation": [1.3, 0, 0.9], "rotation": quaternion((0, 1, 0), 40), "children": [3, 4, 5]},
        {"mesh": pebble, "translation": [0, 0.18, 0], "scale": [0.25, 0.18, 0.25]},
        {"mesh": pebble, "translation": [0.55, 0.14, 0], "scale": [0.2, 0.14, 0.2]},
        {"mesh": pebble, "translation": [0.25, 0.12, 0.45], "scale": [0.16, 0.12, 0.18]},
        {"name": "chrome ball", "mesh": ball, "translation": [0.1, 0.6, -0.5], "scale": [0.6, 0.6, 0.6]},
        {"name": "gold ball", "mesh": gold, "translation": [-0.3, 0.35, 1.1], "scale": [0.35, 0.35, 0.35]},
        {"name": "panel", "mesh": panel, "translation": [0, 1.9, -2.5], "rotation": quaternion((1, 0, 0), -10)},
        {"name": "front", "camera": 0, "translation": [0, 2.2, 6.5], "rotation": quaternion((1, 0, 0), -15)},
        {"name": "top", "camera": 1, "translation": [0, 9, 0.01], "rotation": quaternion((1, 0, 0), -90)},
        {"name": "bulb", "translation": [2.5, 3.5, 2.5], "extensions": {"KHR_lights_punctual": {"light": 0}}},
        {"name": "spot", "translation": [-3, 4, 1], "rotation": quaternion((0.6, 0, 1), 55),
         "extensions": {"KHR_lights_punctual": {"light": 1}}},
        {"name": "sun", "rotation": quaternion((1, 0.3, 0), -60), "extensions": {"KHR_lights_punctual": {"light": 2}}},
    ]
    gltf = {
        "asset": {"version": "2.0", "generator": "graphics-lab tools/generate/make_gltf.py"},
        "extensionsUsed": ["KHR_lights_punctual", "KHR_materials_emissive_strength"],
        "extensions": {"KHR_lights_punctual": {"lights": [
            {"name": "bulb", "type": "point", "color": [1, 0.95, 0.85], "intensity": 25},
            {"name": "spot", "type": "spot", "color": [0.8, 0.9, 1], "intensity": 50,
             "spot": {"innerConeAngle": 0.3, "outerConeAngle": 0.5}},
            {"name": "sun", "type": "directional", "color": [1, 1, 0.95], "intensity": 1.2}]}},
        "scene": 0,
        "scenes": [{"nodes": [0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 13]}],
        "nodes": nodes,
        "cameras": [{"name": "front", "type": "perspective", "perspective": {"yfov": 0.6, "znear": 0.1, "zfar": 100}},
                    {"name": "top", "type": "perspective", "perspective": {"yfov": 0.9, "znear": 0.1}}],
        "materials": materials,
        "textures": [{"source": 0}],
        "meshes": b.meshes,
    }
    return gltf, b, texture


def main():
    os.makedirs(OUT, exist_ok=True)
    gltf, b, texture = scene()

    # Binary: the picture lives in the buffer.
    glb = json.loads(json.dumps(gltf))
    views = list(b.views)
    data = bytearray(b.data)
    while len(data) % 4:
        data += b"\0"
    views.append({"buffer": 0, "byteOffset": len(data), "byteLength": len(texture)})
    data += texture
    while len(data) % 4:
        data += b"\0"
    glb.update({"images": [{"bufferView": len(views) - 1, "mimeType": "image/png"}], "bufferViews": views,
                "accessors": b.accessors, "buffers": [{"byteLength": len(data)}]})
    text = json.dumps(glb, separators=(",", ":")).encode()
    text += b" " * ((4 - len(text) % 4) % 4)
    body = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(data), b"BIN\0") + bytes(data)
    with open(os.path.join(OUT, "still-life.glb"), "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)

    # Text: the geometry in an external buffer, the picture as a data URI.
    gltf.update({"images": [{"uri": "data:image/png;base64," + base64.b64encode(texture).decode()}],
                 "bufferViews": b.views, "accessors": b.accessors,
                 "buffers": [{"byteLength": len(b.data), "uri": "still-life.bin"}]})
    with open(os.path.join(OUT, "still-life.bin"), "wb") as f:
        f.write(bytes(b.data))
    with open(os.path.join(OUT, "still-life.gltf"), "w") as f:
        json.dump(gltf, f, indent=1)
        f.write("\n")
    write_scene()


SCENE = """camera [
  eye 1 5 11
  focus 0.5 0.5 0
  up 0 1 0
  angle 40
  near-far 0.1 100
]

background [
  color 0.55 0.65 0.8
]

light [
  type directional
  direction 0.4 1.2 0.9
  color 0.75 0.72 0.68
  ambient 0.15 0.15 0.15
]

light [
  type point
  position -4 5 4
  color 0.3 0.3 0.35
]

mastersubgraph root [
  trans [
    translate -2.2 0 0
    scale 0.6 0.6 0.6
    object gltf [
      file ../data/gltf/still-life.glb
    ]
  ]
  trans [
    translate 2.6 0 -1
    rotate 0 1 0 -35
    scale 0.45 0.45 0.45
    object gltf [
      file ../data/gltf/still-life.glb
    ]
  ]
  trans [
    translate 0.3 0.8 2
    scale 0.8 0.8 0.8
    object sphere [
      ambient 0.1 0.02 0.02
      diffuse 0.7 0.15 0.1
      specular 0.4 0.4 0.4
      shine 40
    ]
  ]
]
"""


def write_scene():
    with open(os.path.join(ROOT, "data", "scenes", "gltf.sc"), "w") as f:
        f.write(SCENE)


if __name__ == "__main__":
    main()
