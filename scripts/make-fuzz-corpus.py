#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets (tests/fuzz/corpus/<target>/): small BMP, GIF,
PNG, JPEG and TIFF files of the kinds the programs open, a few of them damaged, palette
strips, and saved palette blocks. The files are committed; run this again only to change the
seeds. The parameter files' seeds are kept as they are."""

import os
import shutil
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fuzz", "corpus")
TARGETS = ["BmpReader", "GifReader", "PngReader", "PhotoReader", "PaletteExtraction", "SavedPaletteBlock"]


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


# --- BMP ---------------------------------------------------------------------------------

def bmp(width, height, bits=8, header=40, compression=0, colours=8, rows=None, per_metre=3780, top_down=False):
    if rows is None:
        stride = (width * bits // 8 + 3) & ~3
        rows = bytes((x + 3 * y) % max(colours, 1) for y in range(height) for x in range(stride))
    table = b"".join(bytes(((250 - i) % 256, (20 + i) % 256, 10 * i % 256, 0)) for i in range(colours)) if bits <= 8 else b""
    off_bits = 14 + header + len(table)
    info = struct.pack("<IiiHHIIiiII", header, width, -height if top_down else height, 1, bits, compression,
                       len(rows), per_metre, per_metre, colours if bits <= 8 else 0, 0)
    info += b"\x11" * (header - 40)
    return b"BM" + struct.pack("<IHHI", off_bits + len(rows), 0, 0, off_bits) + info + table + rows


RLE8 = bytes([3, 1, 1, 2, 0, 0, 0, 4, 3, 4, 5, 6, 0, 0, 0, 2, 1, 0, 9, 7, 0, 1])


def bmp_seeds():
    write("BmpReader", "v3.bmp", bmp(4, 3))
    write("BmpReader", "v4.bmp", bmp(4, 3, header=108))
    write("BmpReader", "v5.bmp", bmp(5, 2, header=124, colours=256))
    write("BmpReader", "top-down.bmp", bmp(3, 3, top_down=True))
    write("BmpReader", "rle8.bmp", bmp(4, 3, compression=1, rows=RLE8))
    write("BmpReader", "rle8-odd-literal.bmp", bmp(7, 2, compression=1, rows=bytes([0, 3, 1, 2, 3, 0, 0, 0, 7, 5, 0, 1])))
    write("BmpReader", "rle8-unended.bmp", bmp(4, 3, header=124, compression=1, rows=RLE8[:-8]))
    write("BmpReader", "24bit.bmp", bmp(3, 2, bits=24))
    write("BmpReader", "rle4.bmp", bmp(4, 2, bits=4, compression=2, colours=16, rows=bytes([4, 0x12, 0, 1])))
    write("BmpReader", "past-the-table.bmp", bmp(6, 2, colours=3))
    write("BmpReader", "huge-resolution.bmp", bmp(2, 2, per_metre=0x7FFFFFFF))
    whole = bmp(4, 3)
    write("BmpReader", "cut.bmp", whole[:-3])


# --- GIF ---------------------------------------------------------------------------------

def lzw(indices, min_code_size):
    """Codes every index on its own, with a clear code often enough that the width stays."""
    clear = 1 << min_code_size
    width = min_code_size + 1
    codes = []
    for start in range(0, len(indices), clear - 3):
        codes.append(clear)
        codes.extend(indices[start:start + clear - 3])
    codes.append(clear + 1)
    bits = 0
    count = 0
    out = bytearray()
    for code in codes:
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    blocks = bytearray([min_code_size])
    for start in range(0, len(out), 255):
        piece = out[start:start + 255]
        blocks.append(len(piece))
        blocks += piece
    return bytes(blocks) + b"\x00"


def gif(width, height, table_bits=3, pixels=None, background=0, frame=None, interlace=False, extension=True):
    colours = 1 << table_bits
    if pixels is None:
        pixels = [(x + 2 * y) % colours for y in range(height) for x in range(width)]
    fx, fy, fw, fh = frame or (0, 0, width, height)
    data = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | (table_bits - 1), background, 0)
    data += b"".join(bytes((30 * i % 256, 90, 200)) for i in range(colours))
    if extension:
        data += b"\x21\xf9\x04\x00\x00\x00\x00\x00"  # graphic control
    data += b"," + struct.pack("<HHHHB", fx, fy, fw, fh, 0x40 if interlace else 0)
    data += lzw(pixels[:fw * fh], max(2, table_bits))
    return data + b";"


def gif_seeds():
    write("GifReader", "plain.gif", gif(5, 4))
    write("GifReader", "interlaced.gif", gif(3, 9, interlace=True))
    write("GifReader", "past-the-table.gif", gif(5, 4, table_bits=1, pixels=[i % 8 for i in range(20)]))
    write("GifReader", "frame-inside.gif", gif(8, 6, background=9, frame=(2, 1, 3, 3)))
    write("GifReader", "frame-past-the-screen.gif", gif(4, 4, frame=(3, 3, 4, 4)))
    write("GifReader", "256-colours.gif", gif(16, 16, table_bits=8, pixels=list(range(256))))
    write("GifReader", "cut.gif", gif(5, 4)[:-6])


# --- PNG ---------------------------------------------------------------------------------

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(width, height, colours=8, depth=8, colour_type=3, pixels=None, phys=None, interlace=0):
    if pixels is None:
        pixels = [(x + 2 * y) % colours for y in range(height) for x in range(width)]
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        row = pixels[y * width:(y + 1) * width]
        if colour_type == 2:
            for p in row:
                raw += bytes((p, 255 - p, 7))
        elif depth == 8:
            raw += bytes(row)
        else:
            packed = 0
            count = 0
            for p in row:
                packed = packed << depth | p
                count += depth
                if count == 8:
                    raw.append(packed)
                    packed = count = 0
            if count:
                raw.append(packed << (8 - count))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0,
                                                                 interlace))
    if colour_type == 3:
        data += chunk(b"PLTE", b"".join(bytes((30 * i % 256, 90, 200)) for i in range(colours)))
    if phys:
        data += chunk(b"pHYs", struct.pack(">IIB", phys, phys, 1))
    data += chunk(b"IDAT", zlib.compress(bytes(raw)))
    return data + chunk(b"IEND", b"")


def png_seeds():
    write("PngReader", "palette.png", png(5, 4, phys=3780))
    write("PngReader", "past-the-palette.png", png(5, 4, colours=2, pixels=[i % 8 for i in range(20)]))
    write("PngReader", "huge-resolution.png", png(3, 3, phys=0x7FFFFFFF))
    write("PngReader", "four-bit.png", png(5, 3, colours=16, depth=4))
    write("PngReader", "rgb.png", png(3, 2, colour_type=2))
    write("PngReader", "cut.png", png(5, 4)[:-20])


# --- TIFF --------------------------------------------------------------------------------

TIFF_TYPES = {1: "B", 2: "B", 3: "H", 4: "I", 5: "II", 7: "B"}


def tiff(entries, big=False, strips=b"", directory=None):
    """A TIFF structure: the header, the strips from offset 8, the first directory behind them
    (or at `directory`, wherever that points) and behind it the values too long for their entry.
    An entry is (tag, type, [numbers]), or (tag, type, count, field) with the entry's last four
    bytes as given."""
    order = ">" if big else "<"
    at = 8 + len(strips)
    extra = b""
    packed = []
    for entry in sorted(entries):
        if len(entry) == 4:
            tag, kind, count, field = entry
            packed.append(struct.pack(order + "HHI", tag, kind, count) + field)
            continue
        tag, kind, numbers = entry
        value = b"".join(struct.pack(order + TIFF_TYPES[kind], *(n if isinstance(n, tuple) else (n,)))
                         for n in numbers)
        count = len(numbers)
        if len(value) <= 4:
            field = value.ljust(4, b"\0")
        else:
            field = struct.pack(order + "I", at + 2 + 12 * len(entries) + 4 + len(extra))
            extra += value
        packed.append(struct.pack(order + "HHI", tag, kind, count) + field)
    body = struct.pack(order + "H", len(entries)) + b"".join(packed) + struct.pack(order + "I", 0) + extra
    header = (b"MM\0*" if big else b"II*\0") + struct.pack(order + "I", at if directory is None else directory)
    return header + strips + body


def tiff_picture(width, height, kind="rgb", bits=8, big=False, orientation=None, directory=None, extra=(),
                 strips=None):
    """An uncompressed TIFF in one strip, the strip's bytes as given when not every pixel's."""
    samples = 3 if kind == "rgb" else 1
    if strips is None:
        row = (width * samples * bits + 7) // 8
        strips = bytes((17 * i + 5) % 256 for i in range(row * height))
    entries = [(256, 3, [width]), (257, 3, [height]), (258, 3, [bits] * samples), (259, 3, [1]),
               (262, 3, [{"rgb": 2, "grey": 1, "palette": 3}[kind]]), (273, 4, [8]), (277, 3, [samples]),
               (278, 3, [height]), (279, 4, [len(strips)])]
    if kind == "palette":
        entries.append((320, 3, [(i * 4111 + channel * 20000) % 65536 for channel in range(3)
                                 for i in range(1 << bits)]))
    if orientation is not None:
        entries.append((274, 3, [orientation]))
    return tiff(entries + list(extra), big, strips, directory)


# --- JPEG --------------------------------------------------------------------------------

def segment(marker, body):
    return bytes((0xFF, marker)) + struct.pack(">H", len(body) + 2) + body


def jpeg(width, height, components=3, dc=(200, -150, 140), before=b"", claimed=None):
    """A baseline JPEG of flat 8 x 8 blocks: the first block of each component starts at its DC
    value (0 or a magnitude of 128 to 255), every later one repeats it, and no block has AC
    coefficients. `before` goes ahead of the tables (APP segments); `claimed` is the size the
    frame header states, when not the real one."""
    dqt = segment(0xDB, b"\0" + bytes([1] * 64))
    frame_width, frame_height = claimed or (width, height)
    sof = segment(0xC0, struct.pack(">BHHB", 8, frame_height, frame_width, components) +
                  b"".join(bytes((i + 1, 0x11, 0)) for i in range(components)))
    # DC: category 0 is code 00, category 8 code 01; AC: end of block is code 0.
    dht = segment(0xC4, b"\x00" + bytes([0, 2] + [0] * 14) + bytes((0, 8)))
    dht += segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    sos = segment(0xDA, bytes([components]) + b"".join(bytes((i + 1, 0)) for i in range(components)) + b"\x00\x3f\x00")
    bits = ""
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    for block in range(blocks):
        for c in range(components):
            value = dc[c] if block == 0 else 0
            if value == 0:
                bits += "00"
            else:
                bits += "01" + format(value if value > 0 else value + 255, "08b")
            bits += "0"
    bits += "1" * (-len(bits) % 8)
    scan = bytearray()
    for i in range(0, len(bits), 8):
        scan.append(int(bits[i:i + 8], 2))
        if scan[-1] == 0xFF:
            scan.append(0)
    return b"\xff\xd8" + before + dqt + sof + dht + sos + bytes(scan) + b"\xff\xd9"


def exif(orientation=None, big=True, entries=()):
    listed = list(entries) + ([(274, 3, [orientation])] if orientation is not None else [])
    return segment(0xE1, b"Exif\0\0" + tiff(listed, big))


def photo_seeds():
    write("PhotoReader", "colour.jpg", jpeg(16, 8))
    write("PhotoReader", "grey.jpg", jpeg(8, 8, components=1))
    # Four channels: CMYK, and YCCK as Adobe's marker (transform 2) says.
    write("PhotoReader", "cmyk.jpg", jpeg(16, 8, components=4, dc=(200, -150, 140, 180)))
    write("PhotoReader", "ycck.jpg", jpeg(16, 8, components=4, dc=(200, -150, 140, 180),
                                          before=segment(0xEE, b"Adobe\0\x64\0\0\0\0\x02")))
    write("PhotoReader", "exif-6-big-endian.jpg", jpeg(16, 8, before=exif(6)))
    write("PhotoReader", "exif-3-little-endian.jpg", jpeg(16, 16, before=exif(3, big=False)))
    write("PhotoReader", "exif-1.jpg", jpeg(8, 16, before=exif(1)))
    write("PhotoReader", "exif-8-long.jpg", jpeg(16, 8, before=segment(0xE1, b"Exif\0\0" + tiff([(274, 4, [8])]))))
    write("PhotoReader", "exif-value-outside.jpg",
          jpeg(16, 8, before=segment(0xE1, b"Exif\0\0" + tiff([(274, 3, 3, struct.pack(">I", 60000))], True))))
    write("PhotoReader", "exif-after-xmp.jpg",
          jpeg(16, 8, before=segment(0xE1, b"http://ns.adobe.com/xap/1.0/\0<x/>") + b"\xff\xff" + exif(8)))
    write("PhotoReader", "exif-directory-outside.jpg",
          jpeg(16, 8, before=segment(0xE1, b"Exif\0\0MM\0*\xff\xff\xff\xf0")))
    write("PhotoReader", "huge.jpg", jpeg(8, 8, claimed=(60000, 60000)))
    write("PhotoReader", "cut.jpg", jpeg(16, 16, before=exif(6))[:-9])
    write("PhotoReader", "rgb-6.tif", tiff_picture(4, 3, orientation=6))
    write("PhotoReader", "rgb-3-big-endian.tif", tiff_picture(5, 2, big=True, orientation=3))
    write("PhotoReader", "palette.tif", tiff_picture(4, 2, kind="palette"))
    write("PhotoReader", "four-bit-palette.tif", tiff_picture(4, 2, kind="palette", bits=4))
    write("PhotoReader", "grey.tif", tiff_picture(4, 4, kind="grey", orientation=8))
    write("PhotoReader", "orientation-outside.tif",
          tiff_picture(4, 3, extra=[(274, 3, 4, struct.pack("<I", 0xFFFFFF00))]))
    write("PhotoReader", "directory-outside.tif", tiff_picture(4, 3, directory=0x7FFFFFF0))
    write("PhotoReader", "huge.tif", tiff_picture(60000, 60000, strips=bytes(64)))


def palette_seeds():
    write("PaletteExtraction", "strip.gif", gif(20, 4, table_bits=4))
    write("PaletteExtraction", "strip-24.bmp", bmp(20, 4, bits=24))
    write("PaletteExtraction", "strip-rgb.png", png(20, 4, colour_type=2))
    write("PaletteExtraction", "strip.jpg", jpeg(40, 8))
    write("PaletteExtraction", "strip.tif", tiff_picture(10, 2))
    write("PaletteExtraction", "palette.png", png(5, 4, phys=3780))
    write("PaletteExtraction", "four-bit.png", png(5, 3, colours=16, depth=4))
    write("PaletteExtraction", "grey.tif", tiff_picture(10, 2, kind="grey"))
    write("PaletteExtraction", "narrow.png", png(9, 2, colour_type=2))


# --- Saved palette blocks ---------------------------------------------------------------

def saved_block(counter=5, saved=5, next_id=40, count=0, entries=256, clients=()):
    palette = struct.pack("<HH", 0x300, entries) + b"".join(bytes((i, 255 - i, i // 2, 1)) for i in range(256))
    table = b"".join(struct.pack("<IIIHHHH", *c) for c in clients).ljust(25 * 20, b"\0")
    block = struct.pack("<IIIII", 0x7531173A, 2780, 1, saved, counter) + palette + b"\x5a" * 1200
    block += struct.pack("<II", next_id, count) + table + struct.pack("<HHHH", 1, 1, 0, 0)
    block += struct.pack("<IIHHHH", 0, 0, 1, 0, 255, 0)
    assert len(block) == 2780
    return block


def block_seeds():
    write("SavedPaletteBlock", "ordinary.dat", saved_block())
    write("SavedPaletteBlock", "ids-at-their-end.dat", saved_block(next_id=0xFFFFFFFF))
    write("SavedPaletteBlock", "counter-at-its-end.dat", saved_block(counter=0xFFFFFFFF))
    write("SavedPaletteBlock", "no-entries.dat", saved_block(entries=0))
    write("SavedPaletteBlock", "full-table.dat",
          saved_block(count=25, clients=[(i, i + 1, 0, 3, 0, 7, 0xFFFF) for i in range(25)]))
    write("SavedPaletteBlock", "count-past-the-table.dat", saved_block(count=0xFFFFFFFF))
    write("SavedPaletteBlock", "short.dat", saved_block()[:100])


if __name__ == "__main__":
    for target in TARGETS:
        shutil.rmtree(os.path.join(ROOT, target), ignore_errors=True)
    bmp_seeds()
    gif_seeds()
    png_seeds()
    photo_seeds()
    palette_seeds()
    block_seeds()
