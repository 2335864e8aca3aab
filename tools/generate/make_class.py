#!/usr/bin/env python3
"""Makes a class for `lab-render grade`: a reference folder of pictures (and,
given --lab-render, the intersection report) and a submissions folder with one
sub-folder per student, each handing in the same files with its own kind of
trouble, student K having kind K mod 10:

  0 exact copies               5 one picture an empty file
  1 one pixel off by 90        6 every name in upper case (graded, noted)
  2 every channel off by 2     7 PNG names holding BMP bytes (read by content)
  3 one picture missing        8 a square of one picture drawn in the wrong place
  4 one picture the wrong size 9 an extra file, and the report's line 3 wrong

With the intersection report, kind 7 saves it as another system's editor would
(a byte-order mark, \r\n line ends, a blank line at the end: it passes) and
kind 8 adds a line of its own to it.

Given --scene, the class also hands in render.png, a path trace of that scene:
the reference with seed 1, each student another seed (a few seeds, reused),
except kinds 5 and 9, who hand in a ray trace. grading.csv then gives that task
a block rule (8 x 8 block means within 32 levels) and 4 points, the report 3 and
each picture 1.

Everything is drawn here from plain arithmetic or rendered by the lab; nothing
is downloaded.

  tools/generate/make_class.py OUT_DIR [--students N] [--pictures P] [--size WxH]
                      [--lab-render build/lab-render] [--scene data/scenes/room.sc]
                      [--render-size 128x128] [--samples 64]
"""
import argparse
import os
import struct
import subprocess
import zlib


def png_bytes(width, height, rgb):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    row = width * 3
    raw = b"".join(b"\0" + rgb[y * row:(y + 1) * row] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def bmp_bytes(width, height, rgb):
    row = width * 3
    pad = (4 - row % 4) % 4
    rows = []
    for y in range(height - 1, -1, -1):  # bottom row first
        line = bytearray(rgb[y * row:(y + 1) * row])
        line[0::3], line[2::3] = line[2::3], line[0::3]  # BGR
        rows.append(bytes(line) + b"\0" * pad)
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def ppm_bytes(width, height, rgb):
    return b"P6\n%d %d\n255\n" % (width, height) + bytes(rgb)


def picture(index, width, height):
    """Picture `index` of the set: a gradient with a disc and stripes placed by the index."""
    cx, cy = (index * 37) % width, (index * 53) % height
    radius2 = (min(width, height) // 4) ** 2
    out = bytearray(width * height * 3)
    at = 0
    for y in range(height):
        for x in range(width):
            inside = (x - cx) ** 2 + (y - cy) ** 2 < radius2
            stripe = ((x + y + index * 5) // 16) % 2
            out[at] = 220 if inside else (x * 255 // width)
            out[at + 1] = (y * 255 // height) if not inside else 60 + 40 * stripe
            out[at + 2] = (index * 25) % 256 if not inside else 30
            at += 3
    return out


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("--students", type=int, default=10)
    parser.add_argument("--pictures", type=int, default=3)
    parser.add_argument("--size", default="128x96")
    parser.add_argument("--lab-render", help="adds intersections.txt, written by this lab-render")
    parser.add_argument("--scene", help="adds render.png, a path trace of this scene (needs --lab-render)")
    parser.add_argument("--render-size", default="128x128")
    parser.add_argument("--samples", type=int, default=64)
    args = parser.parse_args()
    if args.scene and not args.lab_render:
        parser.error("--scene needs --lab-render")
    width, height = (int(v) for v in args.size.lower().split("x"))

    reference = os.path.join(args.out, "reference")
    submissions = os.path.join(args.out, "submissions")
    os.makedirs(reference, exist_ok=True)
    os.makedirs(submissions, exist_ok=True)
    # Alternate the formats the lab writes, so the page has BMP and PPM to show too.
    kinds = [("png", png_bytes), ("bmp", bmp_bytes), ("ppm", ppm_bytes)]
    pictures = []
    for i in range(args.pictures):
        ending, encode = kinds[i % 3] if i < 3 else kinds[0]
        name = "picture%02d.%s" % (i + 1, ending)
        pixels = picture(i, width, height)
        pictures.append((name, pixels, encode))
        write(os.path.join(reference, name), encode(width, height, pixels))
    report = None
    if args.lab_render:
        report = subprocess.run([args.lab_render, "report", "intersection", "--seed", "0"], check=True,
                                stdout=subprocess.PIPE).stdout
        write(os.path.join(reference, "intersections.txt"), report)
    renders = {}
    if args.scene:
        def render(name, seed):
            """The scene's path trace with this seed (a ray trace for seed 0), rendered once."""
            if seed not in renders:
                path = os.path.join(args.out, name)
                extra = ["--type", "path", "--seed", str(seed), "--samples", str(args.samples)] if seed else []
                subprocess.run([args.lab_render, args.scene, "-o", path, "--size", args.render_size] + extra,
                               check=True, stdout=subprocess.DEVNULL)
                with open(path, "rb") as f:
                    renders[seed] = f.read()
                os.remove(path)
            return renders[seed]

        write(os.path.join(reference, "render.png"), render(".render-ref.png", 1))
        rows = ["file,points,tolerance,block,max_differing,text_tolerance", "render.png,4,32,8,0,"]
        rows += ["%s,1,,,," % name for name, _, _ in pictures]
        if report is not None:
            rows.append("intersections.txt,3,,,,")
        write(os.path.join(reference, "grading.csv"), ("\n".join(rows) + "\n").encode())

    plus2 = bytes(min(255, v + 2) for v in range(256))
    for k in range(args.students):
        trouble = k % 10
        folder = os.path.join(submissions, "student%03d" % (k + 1))
        os.makedirs(folder, exist_ok=True)
        for i, (name, pixels, encode) in enumerate(pictures):
            data = bytearray(pixels)
            w, h = width, height
            first = i == k % len(pictures)  # the picture this student gets wrong
            if trouble == 1 and first:
                data[(h // 2 * w + w // 2) * 3] ^= 90
            elif trouble == 2:
                data = bytearray(bytes(data).translate(plus2))
            elif trouble == 3 and first:
                continue
            elif trouble == 4 and first:
                w, h = width // 2, height
                data = bytearray(b"".join(pixels[y * width * 3:(y * width + w) * 3] for y in range(h)))
            elif trouble == 8 and first:
                for y in range(h // 8, h // 3):
                    for x in range(w // 8, w // 3):
                        data[(y * w + x) * 3:(y * w + x) * 3 + 3] = b"\x10\xc0\xf0"
            target = os.path.join(folder, name.upper() if trouble == 6 else name)
            if trouble == 5 and first:
                write(target, b"")
            elif trouble == 7 and name.endswith(".png"):
                write(target, bmp_bytes(w, h, bytes(data)))
            else:
                write(target, encode(w, h, bytes(data)))
        if report is not None:
            text = report
            if trouble == 9:
                lines = text.split(b"\n")
                lines[2] = lines[2].replace(b"0.2005", b"0.2105")
                text = b"\n".join(lines)
                write(os.path.join(folder, "notes.txt"), b"my own notes\n")
            elif trouble == 7:
                text = b"\xef\xbb\xbf" + text.replace(b"\n", b"\r\n") + b"\r\n"
            elif trouble == 8:
                lines = text.split(b"\n")
                lines.insert(40, b"my working: see the picture")
                text = b"\n".join(lines)
            write(os.path.join(folder, "intersections.txt"), text)
        if args.scene:
            seed = 0 if trouble in (5, 9) else 2 + k % 4
            write(os.path.join(folder, "render.png"), render(".render-%d.png" % seed, seed))


if __name__ == "__main__":
    main()
