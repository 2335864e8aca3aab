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


def bmp_palette(width, height, bpp, compression, pixels, masks=None):
    """An info-header BMP with a grey palette (up to 8 bits) or bit-field masks."""
    colours = 1 << bpp if bpp <= 8 else 0
    palette = b"".join(bytes([i, i, i, 0]) for i in range(colours))
    extra = struct.pack("<III", *masks) if masks else b""
    offset = 54 + len(extra) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, len(pixels), 0, 0, colours, 0)
    return header + info + extra + palette + pixels


def png_far_distance():
    """A PNG whose zlib stream refers further back than the window its header
    declares: libpng gives up with "invalid distance too far back"."""
    row = bytes(range(256)) * 3
    raw = b"".join(b"\x00" + row for _ in range(8))
    packed = bytearray(zlib.compress(raw, 9))
    packed[0] = 0x08  # a 256-byte window
    flags = packed[1] & 0xE0
    packed[1] = flags + (31 - (0x08 * 256 + flags) % 31) % 31
    ihdr = struct.pack(">IIBBBBB", 256, 8, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + png_chunk(b"IDAT", bytes(packed)) +
            png_chunk(b"IEND", b""))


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


def jpeg_precision(bits):
    """The sample picture claiming samples of another precision."""
    data = bytearray(jpeg_frame(400, 300, keep=4096))
    data[data.find(b"\xff\xc0") + 4] = bits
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
    # Run-length encoding: runs past the row's end, a delta past the last row,
    # and a stream cut short; the old reader showed such files as sheared stripes.
    "image/bmp-rle8-overrun": BMP + bmp_palette(5, 4, 8, 1, b"\xff\x07\x00\x00\x00\x02\x09\x09\x03\x01"),
    "image/bmp-rle4-cut": BMP + bmp_palette(9, 4, 4, 2, b"\x04\x12\x00\x05\x12\x34"),
    # Four bytes of run-length data claiming 62 million pixels: the pixels the
    # stream leaves out once took the fuzzer ten seconds to fill one by one.
    "image/bmp-rle4-short-stream": BMP + bmp_palette(15663113, 4, 4, 2, b"\x02\x11\x00\x01"),
    # Bit-field masks whose bits are not one run.
    "image/bmp-masks-split": BMP + bmp_palette(2, 2, 16, 3, b"\x01\x02" * 4, (0xF00F, 0x07E0, 0x001F)),
    "image/jpg-12-bit": JPG + jpeg_precision(12),
    # libpng's error jump here once upset the sanitizers' stack bookkeeping.
    "image/png-far-distance": PNG + png_far_distance(),
    "scene/texture-far-distance": scene_with_texture(".png", png_far_distance()),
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
