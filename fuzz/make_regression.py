#!/usr/bin/env python3
"""Writes fuzz/regression/: one small input for each fault the fuzzers found or
the hostile-input review turned up, in the layout of its target (FuzzEntries.h).
The reliability tests replay every file here; scripts/fuzz.sh starts from them.
Run it again after adding a case below."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
BMP, JPG, PNG = b"\x00", b"\x01", b"\x02"


def bmp(width, height, info_size=40, colors_used=0, pixels=b"\x40" * 48):
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", info_size, width, height, 1, 24, 0, 0, 2835, 2835, colors_used, 0)
    return header + info + pixels


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, idat):
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + png_chunk(b"IDAT", idat) +
            png_chunk(b"IEND", b""))


def jpeg_frame(width, height, keep=2048):
    """The sample picture's first bytes with the frame size replaced."""
    with open(os.path.join(HERE, "..", "data", "tux.jpg"), "rb") as f:
        data = bytearray(f.read()[:keep])
    sof = data.find(b"\xff\xc0")
    struct.pack_into(">HH", data, sof + 5, height, width)
    return bytes(data)


def scene_with_texture(ext, image):
    text = ("mastersubgraph root [ trans [ object sphere [ diffuse 1 1 1 texture tex%s 1 1 ] ] ]\n" % ext)
    return text.encode() + b"\0" + image


CASES = {
    # The decoders size their buffer as an int: 30000 x 30000 x 3 overflowed and the
    # allocation failed (a crash outside the sanitizers too).
    "image/bmp-30000x30000": BMP + bmp(30000, 30000),
    # A height of -2^31 + 1: the reader looped over two billion rows.
    "image/bmp-negative-height": BMP + bmp(7, -2147483647),
    "image/jpg-30000x30000": JPG + jpeg_frame(30000, 30000),
    "image/png-30000x30000": PNG + png(30000, 30000, zlib.compress(b"\x00" * 64)),
    # A palette count of 1.6 billion: the BMP reader read it entry by entry past the end.
    "image/bmp-palette-count": BMP + bmp(64, 64, colors_used=1600085760),
    # An info header claiming 4 GB: skipped byte by byte past the end.
    "image/bmp-info-size": BMP + bmp(4, 4, info_size=0xFFFFFF00),
    # Image data that stops mid-row in each format.
    "image/png-truncated": PNG + png(8, 8, zlib.compress(b"\x00\x80" * 20)[:-6]),
    "image/bmp-truncated": BMP + bmp(64, 64, pixels=b"\x10" * 30),
    "image/jpg-truncated": JPG + jpeg_frame(400, 300, keep=700),
    # The same palette count reached through a scene's texture.
    "scene/texture-palette-count": scene_with_texture(".bmp", bmp(64, 64, colors_used=1600085760)),
    "scene/texture-30000x30000": scene_with_texture(".png", png(30000, 30000, zlib.compress(b"\x00" * 64))),
    # Non-finite and zero numbers everywhere a number is read.
    "scene/nan-and-zero": b"""camera [ eye nan 0 1 look 0 0 0 up 0 0 0 angle 1e400 near-far 0 -inf ]
light [ position inf nan 1 direction 0 0 0 function 0 0 0 aperture nan exponent -1e308 ]
mastersubgraph root [ trans [ scale 0 0 0 object sphere [ diffuse nan 1 1 shine 1e308 ior 0 ] ]
  trans [ matrixRC 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 object cube [ reflect 1 1 1 transparent 1 1 1 ] ]
  trans [ rotate 0 0 0 nan translate 1e308 -1e308 1e308 object cone ] ] ]
""",
    # The cow reader on numbers that overflow or are not numbers.
    "cow/overflow": b"1e999 -1e999 nan inf 0 0 1 2 3\n1 2 3 4 5 6 7 8 9e99999\n",
}


def main():
    for name, data in CASES.items():
        path = os.path.join(HERE, "regression", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
