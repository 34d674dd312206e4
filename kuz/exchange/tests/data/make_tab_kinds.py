#!/usr/bin/env python3
"""Writes tab_kinds/kinds.{tab,dat,id,map}: one MapInfo table holding an object of every
kind of the .MAP file, for the TAB import's class lines.

ogr2ogr writes symbols, font and custom symbols, texts, polylines, regions, lines and
multiple polylines itself, but arcs, rectangles, rounded rectangles and ellipses only as
polylines and regions, and symbols never compressed. Those features are rewritten here in
the object block as the objects they stand for (the published object layouts), each with
the bounds GDAL wrote for it; `ogrinfo -al` then reads them back as arcs, rectangles,
rounded rectangles and ellipses (the test checks that). Run from this folder with GDAL's
ogr2ogr on the path."""
import os
import struct
import subprocess
import tempfile

MIF = """Version 300
Charset "WindowsLatin1"
Delimiter ","
CoordSys NonEarth Units "m" Bounds (-1000, -1000) (1000, 1000)
Columns 1
  N Char(12)
Data

Point 1 2
    Symbol (35,0,12)
Point 2 3
    Symbol (35,0,12)
Point 3 4
    Symbol (65,255,12,"MapInfo Symbols",0,0)
Point 5 6
    Symbol ("PIN1-32.BMP",0,24,0)
Text
    "Hej"
    10 20 30 22.5
Pline 3
1 1
2 2
3 1
Region 2
  5
0 0
0 10
10 10
10 0
0 0
  5
2 2
4 2
4 4
2 4
2 2
Arc 0 0 10 10
    0 90
Rect 0 0 10 10
Roundrect 0 0 10 5 2
Ellipse 0 0 10 5
Line 0 0 5 5
Pline Multiple 2
  2
0 0
1 1
  3
2 2
3 3
4 2
Arc 0 0 10 10
    0 90
Rect 0 0 10 10
Roundrect 0 0 10 5 2
Ellipse 0 0 10 5
Point 7 8
    Symbol (35,0,12)
"""
NAMES = ["symbol", "symbol_c", "fontsymbol", "customsym", "text", "pline_c", "region_c",
         "arc_c", "rect_c", "roundrect_c", "ellipse_c", "line", "multipline_c", "arc", "rect",
         "roundrect", "ellipse", "ingen"]
# Feature -> the object it becomes (type code); the last feature loses its geometry.
REWRITE = {2: 0x01, 8: 0x0A, 9: 0x13, 10: 0x16, 11: 0x19, 14: 0x0B, 15: 0x14, 16: 0x17,
           17: 0x1A}
BLOCK = 1024


def mbr_of(obj):
    """The absolute bounds of a compressed polyline (0x07) or region (0x0d) object."""
    at = {0x07: 17, 0x0D: 19}[obj[0]]
    ox, oy = struct.unpack_from("<ii", obj, at)
    x0, y0, x1, y1 = struct.unpack_from("<hhhh", obj, at + 8)
    return ox + x0, oy + y0, ox + x1, oy + y1


def coords(values, compressed, cx, cy):
    out = b""
    for i, v in enumerate(values):
        out += struct.pack("<h", v - (cx if i % 2 == 0 else cy)) if compressed else struct.pack("<i", v)
    return out


def rewrite(code, fid, obj, ellipse_box, cx, cy):
    compressed = code in (0x01, 0x0A, 0x13, 0x16, 0x19)
    head = struct.pack("<Bi", code, fid)
    if code == 0x01:
        x, y = struct.unpack_from("<ii", obj, 5)
        return head + coords([x, y], True, cx, cy) + obj[13:14]
    box = mbr_of(obj)
    if code in (0x0A, 0x0B):  # angles in tenths of a degree, the ellipse's box, the arc's
        return (head + struct.pack("<hh", 0, 900) + coords(ellipse_box, compressed, cx, cy)
                + coords(box, compressed, cx, cy) + b"\x01")
    corner = b""
    if code in (0x16, 0x17):  # corner width and height: two units in file integers
        w = (box[2] - box[0]) // 5
        corner = struct.pack("<hh" if compressed else "<ii", w, w)
    return head + corner + coords(box, compressed, cx, cy) + b"\x01\x01"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "tab_kinds")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "k.mif"), "w", encoding="cp1252") as f:
            f.write(MIF)
        with open(os.path.join(tmp, "k.mid"), "w", encoding="cp1252") as f:
            f.write("".join('"%s"\n' % n for n in NAMES))
        for ext in ("tab", "dat", "id", "map"):
            if os.path.exists(os.path.join(out, "kinds." + ext)):
                os.remove(os.path.join(out, "kinds." + ext))
        subprocess.run(["ogr2ogr", "-f", "MapInfo File", "-dsco", "BLOCKSIZE=%d" % BLOCK,
                        os.path.join(out, "kinds.tab"), os.path.join(tmp, "k.mif")], check=True)
    with open(os.path.join(out, "kinds.id"), "rb") as f:
        raw = f.read()
    ids = list(struct.unpack("<%dI" % (len(raw) // 4), raw))
    data = bytearray(open(os.path.join(out, "kinds.map"), "rb").read())
    sizes = data[0:256]
    block = ids[0] // BLOCK * BLOCK
    used = struct.unpack_from("<h", data, block + 2)[0]
    cx, cy = struct.unpack_from("<ii", data, block + 4)
    objects, at = [], block + 20
    while at < block + used:
        n = sizes[data[at]] & 0x7F
        objects.append(bytes(data[at:at + n]))
        at += n
    ellipse_box = mbr_of(objects[8])  # the rectangle over the arc's ellipse
    body = b""
    for i, obj in enumerate(objects):
        fid = struct.unpack_from("<i", obj, 1)[0]
        if fid in REWRITE:
            obj = rewrite(REWRITE[fid], fid, obj, ellipse_box, cx, cy)
            assert len(obj) == sizes[obj[0]] & 0x7F, (fid, len(obj))
        ids[fid - 1] = block + 20 + len(body)
        body += obj
    ids[len(NAMES) - 1] = 0
    assert 20 + len(body) <= BLOCK
    data[block + 20:block + BLOCK] = body + bytes(BLOCK - 20 - len(body))
    struct.pack_into("<h", data, block + 2, 20 + len(body))
    open(os.path.join(out, "kinds.map"), "wb").write(data)
    open(os.path.join(out, "kinds.id"), "wb").write(struct.pack("<%dI" % len(ids), *ids))


main()
