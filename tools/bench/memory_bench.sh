#!/usr/bin/env bash
# Peak memory (maximum resident set, /usr/bin/time) of lab-render:
#   - a scene naming one 8192 x 8192 texture once, and 40 times (it must cost the same: read once);
#   - a ray trace at two sizes: the bytes a pixel costs;
#   - a mesh of about a million triangles against a tiny one: the bytes a triangle costs,
#     ray traced and path traced as an emitter (--type physical).
# Usage: tools/bench/memory_bench.sh   (after scripts/setup.sh lab-render; BUILD_DIR to pick the build)
set -euo pipefail
cd "$(dirname "$0")/../.."
lab=${BUILD_DIR:-build}/lab-render
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

python3 - "$scratch" <<'PY'
import struct, sys, zlib
d = sys.argv[1]
# An 8192 x 8192 PNG of a few hundred kilobytes: a gradient row repeated.
w = h = 8192
row = b"\0" + bytes((x * 255 // w) for x in range(w) for _ in range(3))
raw = row * h
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
with open(f"{d}/big.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
camera = "camera [ eye 0 0 6 focus 0 0 0 up 0 1 0 angle 45 ]\nlight [ type point position 2 2 4 color 1 1 1 ]\n"
def scene(name, objects):
    with open(f"{d}/{name}", "w") as f:
        f.write(camera + "mastersubgraph root [\n" + objects + "]\n")
cube = lambda i: f"trans [ translate {i % 8 - 4} {i // 8 - 2} 0 scale 0.4 0.4 0.4 object cube [ texture {d}/big.png 1 1 ] ]\n"
scene("once.sc", cube(0))
scene("forty.sc", "".join(cube(i) for i in range(40)))
# A grid of n x n quads (2 n^2 triangles) in the unit square, and a single triangle.
def grid(name, n):
    with open(f"{d}/{name}", "w") as f:
        for j in range(n + 1):
            for i in range(n + 1):
                f.write(f"v {i / n - 0.5:.6f} {j / n - 0.5:.6f} {((i * 7 + j * 3) % 5) / (50 * n):.6f}\n")
        for j in range(n):
            for i in range(n):
                a = j * (n + 1) + i + 1
                f.write(f"f {a} {a + 1} {a + n + 2}\nf {a} {a + n + 2} {a + n + 1}\n")
grid("big.obj", 708)   # 1,002,528 triangles
grid("tiny.obj", 1)    # 2 triangles
for mesh in ("big", "tiny"):
    scene(f"{mesh}.sc", f"trans [ scale 3 3 3 object mesh [ file {d}/{mesh}.obj diffuse 0.8 0.8 0.8 emit 1 1 1 ] ]\n")
PY

peak() { /usr/bin/time -f %M "$lab" "$@" 2>&1 >/dev/null | tail -1; }
kib() { printf '%8d KiB' "$1"; }
once=$(peak "$scratch/once.sc" -o "$scratch/o.png" --size 64x64)
forty=$(peak "$scratch/forty.sc" -o "$scratch/o.png" --size 64x64)
echo "texture 8192 x 8192 named once:     $(kib "$once")"
echo "texture 8192 x 8192 named 40 times: $(kib "$forty")   ($(( (forty - once) * 100 / once ))% more)"
small=$(peak "$scratch/once.sc" -o "$scratch/o.png" --size 1024x1024)
large=$(peak "$scratch/once.sc" -o "$scratch/o.png" --size 4096x4096)
echo "ray trace, per pixel (4096^2 - 1024^2): $(( (large - small) * 1024 / (4096 * 4096 - 1024 * 1024) )) bytes"
for type in ray physical; do
  opts=(--size 64x64 --type "$type")
  [ "$type" = physical ] && opts+=(--samples 1)
  tiny=$(peak "$scratch/tiny.sc" -o "$scratch/o.png" "${opts[@]}")
  big=$(peak "$scratch/big.sc" -o "$scratch/o.png" "${opts[@]}")
  echo "$type, per triangle (1,002,528 against 2, emitting): $(( (big - tiny) * 1024 / 1002526 )) bytes"
done
