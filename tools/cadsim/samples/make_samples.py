#!/usr/bin/env python3
"""Writes the sample sheets of a small building set as ASCII DXF files (AC1027, UTF-8).

Seven A3 sheets (limits 0,0 - 420,297) with a border and, on all but one, a title block: an
INSERT of block "TITLE" whose attributes carry the sheet number ("ZSHEET"), the page number
("ZITEM9") and the sheet title ("ZTITLE"). The page numbers sort differently as text and as
numbers; one sheet number is Japanese. Run it again to rebuild the files next to it:

    python3 make_samples.py [output folder]
"""
import math
import os
import sys

LAYERS = {  # name: ACI colour
    "0": 7, "BORDER": 7, "TITLE": 2, "GRID": 8, "WALL": 7, "DOOR": 3, "WINDOW": 4,
    "TEXT": 2, "SITE": 3, "TREE": 94, "ROOF": 30, "STRUCT": 1, "DIM": 6, "FURN": 140,
}


class Dxf:
    def __init__(self):
        self.out = []
        self.handle = 0x100

    def pair(self, code, value):
        self.out.append("%3d" % code)
        self.out.append(str(value))

    def real(self, code, value):
        self.pair(code, repr(float(round(value, 6))))

    def next_handle(self):
        self.handle += 1
        return "%X" % self.handle

    def head(self, kind, layer, subclass, color=None):
        self.pair(0, kind)
        self.pair(5, self.next_handle())
        self.pair(100, "AcDbEntity")
        self.pair(8, layer)
        if color is not None:
            self.pair(62, color)
        self.pair(100, subclass)

    def line(self, layer, x1, y1, x2, y2, color=None):
        self.head("LINE", layer, "AcDbLine", color)
        for code, v in ((10, x1), (20, y1), (30, 0), (11, x2), (21, y2), (31, 0)):
            self.real(code, v)

    def poly(self, layer, points, closed=False, bulges=None, color=None):
        self.head("LWPOLYLINE", layer, "AcDbPolyline", color)
        self.pair(90, len(points))
        self.pair(70, 1 if closed else 0)
        for i, (x, y) in enumerate(points):
            self.real(10, x)
            self.real(20, y)
            if bulges and bulges[i]:
                self.real(42, bulges[i])

    def rect(self, layer, x1, y1, x2, y2, color=None):
        self.poly(layer, [(x1, y1), (x2, y1), (x2, y2), (x1, y2)], True, color=color)

    def circle(self, layer, x, y, r, color=None):
        self.head("CIRCLE", layer, "AcDbCircle", color)
        self.real(10, x)
        self.real(20, y)
        self.real(30, 0)
        self.real(40, r)

    def arc(self, layer, x, y, r, a1, a2, color=None):
        self.head("ARC", layer, "AcDbCircle", color)
        self.real(10, x)
        self.real(20, y)
        self.real(30, 0)
        self.real(40, r)
        self.pair(100, "AcDbArc")
        self.real(50, a1)
        self.real(51, a2)

    def text(self, layer, x, y, h, s, rot=0, color=None):
        self.head("TEXT", layer, "AcDbText", color)
        self.real(10, x)
        self.real(20, y)
        self.real(30, 0)
        self.real(40, h)
        self.pair(1, s)
        if rot:
            self.real(50, rot)
        self.pair(100, "AcDbText")

    def mtext(self, layer, x, y, h, s):
        self.head("MTEXT", layer, "AcDbMText")
        self.real(10, x)
        self.real(20, y)
        self.real(30, 0)
        self.real(40, h)
        self.pair(71, 1)
        self.pair(1, s)

    def insert(self, layer, block, x, y, sx=1, sy=1, rot=0, attribs=()):
        self.head("INSERT", layer, "AcDbBlockReference")
        if attribs:
            self.pair(66, "     1")
        self.pair(2, block)
        self.real(10, x)
        self.real(20, y)
        self.real(30, 0)
        if sx != 1:
            self.real(41, sx)
        if sy != 1:
            self.real(42, sy)
        if rot:
            self.real(50, rot)
        for tag, value, ax, ay, h in attribs:
            self.head("ATTRIB", "TITLE", "AcDbText")
            self.real(10, x + ax)
            self.real(20, y + ay)
            self.real(30, 0)
            self.real(40, h)
            self.pair(1, value)
            self.pair(100, "AcDbAttribute")
            self.pair(2, tag)
            self.pair(70, 0)
        if attribs:
            self.pair(0, "SEQEND")
            self.pair(5, self.next_handle())
            self.pair(100, "AcDbEntity")
            self.pair(8, layer)

    def attdef(self, tag, prompt, x, y, h):
        self.head("ATTDEF", "TITLE", "AcDbText")
        self.real(10, x)
        self.real(20, y)
        self.real(30, 0)
        self.real(40, h)
        self.pair(1, "")
        self.pair(100, "AcDbAttributeDefinition")
        self.pair(3, prompt)
        self.pair(2, tag)
        self.pair(70, 0)


TITLE_ATTRS = [  # tag, offset x, offset y, height (relative to the block's insertion point)
    ("ZTITLE", 4, 30, 4.0),
    ("ZSHEET", 4, 8, 6.0),
    ("ZITEM9", 90, 8, 6.0),
]


def blocks(d):
    d.pair(0, "SECTION")
    d.pair(2, "BLOCKS")

    def begin(name):
        d.pair(0, "BLOCK")
        d.pair(5, d.next_handle())
        d.pair(100, "AcDbEntity")
        d.pair(8, "0")
        d.pair(100, "AcDbBlockBegin")
        d.pair(2, name)
        d.pair(70, 2 if name == "TITLE" else 0)
        d.real(10, 0)
        d.real(20, 0)
        d.real(30, 0)
        d.pair(3, name)
        d.pair(1, "")

    def end():
        d.pair(0, "ENDBLK")
        d.pair(5, d.next_handle())
        d.pair(100, "AcDbEntity")
        d.pair(8, "0")
        d.pair(100, "AcDbBlockEnd")

    begin("TITLE")
    d.rect("TITLE", 0, 0, 120, 50)
    d.line("TITLE", 0, 22, 120, 22)
    d.line("TITLE", 0, 38, 120, 38)
    d.line("TITLE", 85, 0, 85, 22)
    d.text("TITLE", 4, 42, 4.5, "RIVERSIDE HOUSE")
    d.text("TITLE", 80, 42, 2.0, "LMS ARCHITECTS", color=8)
    d.text("TITLE", 4, 17, 2.0, "SHEET", color=8)
    d.text("TITLE", 88, 17, 2.0, "PAGE", color=8)
    for tag, x, y, h in TITLE_ATTRS:
        d.attdef(tag, tag, x, y, h)
    end()

    begin("DOOR")  # a 1 m leaf drawn at 1:100 in sheet millimetres: 9 units wide
    d.line("0", 0, 0, 0, 9)
    d.arc("0", 0, 0, 9, 0, 90)
    end()

    begin("WINDOW")
    d.rect("0", 0, -1.5, 12, 1.5)
    d.line("0", 0, 0, 12, 0)
    end()

    begin("TREE")
    d.circle("0", 0, 0, 4)
    for k in range(6):
        a = math.radians(k * 60)
        d.line("0", 0, 0, 4 * math.cos(a), 4 * math.sin(a))
    end()

    begin("TREEROW")  # nested: a row of TREE references
    for k in range(4):
        d.insert("TREE", "TREE", k * 14, 0, 1 + 0.15 * (k % 2), 1 + 0.15 * (k % 2))
    end()

    begin("BUBBLE")
    d.circle("0", 0, 0, 4)
    end()

    d.pair(0, "ENDSEC")


def header(d, extmax=(420, 297)):
    d.pair(0, "SECTION")
    d.pair(2, "HEADER")
    for name, code, value in (("$ACADVER", 1, "AC1027"), ("$DWGCODEPAGE", 3, "ANSI_1252")):
        d.pair(9, name)
        d.pair(code, value)
    for name, (x, y) in (("$EXTMIN", (0, 0)), ("$EXTMAX", extmax), ("$LIMMIN", (0, 0)), ("$LIMMAX", (420, 297))):
        d.pair(9, name)
        d.real(10, x)
        d.real(20, y)
        if name.startswith("$EXT"):
            d.real(30, 0)
    d.pair(0, "ENDSEC")
    d.pair(0, "SECTION")
    d.pair(2, "TABLES")
    d.pair(0, "TABLE")
    d.pair(2, "LAYER")
    d.pair(5, d.next_handle())
    d.pair(100, "AcDbSymbolTable")
    d.pair(70, len(LAYERS))
    for name, color in LAYERS.items():
        d.pair(0, "LAYER")
        d.pair(5, d.next_handle())
        d.pair(100, "AcDbSymbolTableRecord")
        d.pair(100, "AcDbLayerTableRecord")
        d.pair(2, name)
        d.pair(70, 0)
        d.pair(62, color)
        d.pair(6, "Continuous")
    d.pair(0, "ENDTAB")
    d.pair(0, "ENDSEC")


def border(d):
    d.rect("BORDER", 0, 0, 420, 297, color=8)
    d.rect("BORDER", 10, 10, 410, 287)
    for k in range(1, 8):
        d.line("BORDER", 10 + k * 50, 287, 10 + k * 50, 292, color=8)
        d.text("BORDER", 33 + (k - 1) * 50, 289, 2.5, str(k), color=8)


def title_block(d, sheet, page, title):
    values = {"ZTITLE": title, "ZSHEET": sheet, "ZITEM9": page}
    d.insert("TITLE", "TITLE", 285, 15,
             attribs=[(tag, values[tag], x, y, h) for tag, x, y, h in TITLE_ATTRS])


def grid(d, xs, ys, labels_x, labels_y):
    for x, lab in zip(xs, labels_x):
        d.line("GRID", x, ys[0] - 12, x, ys[-1] + 12)
        d.insert("GRID", "BUBBLE", x, ys[-1] + 16)
        d.text("GRID", x - 1.5, ys[-1] + 14.5, 3, lab)
    for y, lab in zip(ys, labels_y):
        d.line("GRID", xs[0] - 12, y, xs[-1] + 12, y)
        d.insert("GRID", "BUBBLE", xs[0] - 16, y)
        d.text("GRID", xs[0] - 17.5, y - 1.5, 3, lab)


def walls(d, x1, y1, x2, y2, t=3):
    d.rect("WALL", x1, y1, x2, y2)
    d.rect("WALL", x1 + t, y1 + t, x2 - t, y2 - t)


def floor_plan(d, rooms):
    xs, ys = [60, 120, 180, 240], [60, 120, 180, 230]
    grid(d, xs, ys, "1234", "ABCD")
    walls(d, 60, 60, 240, 230)
    d.line("WALL", 150, 63, 150, 227)
    d.line("WALL", 153, 63, 153, 227)
    d.line("WALL", 63, 150, 150, 150)
    d.line("WALL", 63, 147, 150, 147)
    d.line("WALL", 153, 170, 237, 170)
    d.insert("DOOR", "DOOR", 100, 60, rot=0)
    d.insert("DOOR", "DOOR", 150, 100, rot=90)
    d.insert("DOOR", "DOOR", 120, 147, -1, 1, 0)  # mirrored leaf
    d.insert("DOOR", "DOOR", 200, 170, rot=180)
    for wx, wy, rot in ((70, 230, 0), (200, 230, 0), (240, 80, 90), (240, 190, 90), (60, 100, 90)):
        d.insert("WINDOW", "WINDOW", wx, wy, rot=rot)
    for name, x, y in rooms:
        d.text("TEXT", x, y, 4, name)
    # furniture: a table with chairs and a bed
    d.circle("FURN", 105, 190, 10)
    for k in range(4):
        a = math.radians(45 + k * 90)
        d.rect("FURN", 105 + 14 * math.cos(a) - 2.5, 190 + 14 * math.sin(a) - 2.5,
               105 + 14 * math.cos(a) + 2.5, 190 + 14 * math.sin(a) + 2.5)
    d.rect("FURN", 185, 185, 225, 215)
    d.rect("FURN", 188, 207, 222, 213)
    d.poly("DIM", [(60, 45), (240, 45)])
    d.text("DIM", 140, 47, 2.5, "18000")


def site_plan(d):
    d.poly("SITE", [(30, 40), (260, 30), (270, 260), (40, 270)], True)
    d.poly("SITE", [(20, 20), (280, 12)], color=8)
    d.poly("SITE", [(20, 28), (280, 20)], color=8)
    d.rect("WALL", 100, 100, 190, 190)
    d.poly("ROOF", [(100, 100), (145, 145), (190, 100)])
    d.poly("ROOF", [(100, 190), (145, 145), (190, 190)])
    d.poly("SITE", [(140, 30), (140, 100)], bulges=[0.2, 0])
    d.insert("TREE", "TREEROW", 60, 220)
    d.insert("TREE", "TREEROW", 210, 60, rot=90)
    d.insert("TREE", "TREEROW", 120, 240, 0.8, 0.8, 15)
    d.circle("SITE", 250, 240, 10)  # north arrow
    d.poly("SITE", [(250, 230), (255, 250), (250, 246), (245, 250)], True)
    d.text("TEXT", 247, 253, 5, "N")
    d.text("TEXT", 120, 200, 5, "EXISTING GARDEN")
    d.mtext("TEXT", 40, 80, 3, "SITE AREA 1250 m2\\PBUILDING 405 m2")


def roof_plan(d):
    d.rect("ROOF", 60, 60, 240, 230)
    d.poly("ROOF", [(60, 60), (110, 145), (190, 145), (240, 60)])
    d.poly("ROOF", [(60, 230), (110, 145)])
    d.poly("ROOF", [(240, 230), (190, 145)])
    for k in range(1, 12):
        d.line("ROOF", 60 + k * 15, 60, 60 + k * 15, 62)
    d.text("TEXT", 110, 40, 6, "ROOF PLAN - NO TITLE BLOCK")


def elevations(d):
    for base, label in ((170, "NORTH ELEVATION"), (40, "SOUTH ELEVATION")):
        d.line("SITE", 30, base, 270, base)
        d.rect("WALL", 60, base, 240, base + 60)
        d.poly("ROOF", [(50, base + 60), (150, base + 100), (250, base + 60)], True)
        for k in range(5):
            d.rect("WINDOW", 72 + k * 34, base + 25, 92 + k * 34, base + 50)
            d.line("WINDOW", 82 + k * 34, base + 25, 82 + k * 34, base + 50)
        d.text("TEXT", 60, base - 10, 5, label)
        d.text("DIM", 245, base + 60, 2.5, "+3.000")


def section(d):
    d.line("SITE", 30, 60, 270, 60)
    for level, y in (("GL", 60), ("1FL", 64), ("2FL", 134), ("RFL", 204)):
        d.rect("STRUCT", 60, y, 240, y + 4)
        d.text("DIM", 245, y, 3, level)
    d.rect("WALL", 60, 64, 66, 204)
    d.rect("WALL", 234, 64, 240, 204)
    pts = [(100, 68)]
    for k in range(10):
        x, y = pts[-1]
        pts += [(x, y + 6.6), (x + 8, y + 6.6)]
    d.poly("STRUCT", pts)
    d.poly("ROOF", [(50, 208), (150, 250), (250, 208)])
    for k in range(20):
        d.line("STRUCT", 60 + k * 9, 56, 66 + k * 9, 60)
    d.text("TEXT", 60, 30, 5, "SECTION A-A")


def structure(d):
    xs, ys = [60, 120, 180, 240], [60, 120, 180, 230]
    grid(d, xs, ys, "1234", "ABCD")
    for x in xs:
        for y in ys:
            d.rect("STRUCT", x - 4, y - 4, x + 4, y + 4)
    for y in ys:
        d.line("STRUCT", xs[0], y + 1, xs[-1], y + 1)
        d.line("STRUCT", xs[0], y - 1, xs[-1], y - 1)
    for x in xs:
        d.line("STRUCT", x + 1, ys[0], x + 1, ys[-1])
        d.line("STRUCT", x - 1, ys[0], x - 1, ys[-1])
    d.text("TEXT", 60, 35, 5, "FOUNDATION AND FRAME")


SHEETS = [
    # file, drawing, title block (sheet, page, title) or None
    ("A-101", site_plan, ("A-101", "9", "SITE PLAN")),
    ("A-102", lambda d: floor_plan(d, [("LIVING", 80, 190), ("KITCHEN", 80, 100), ("BEDROOM", 180, 200),
                                        ("HALL", 170, 120)]), ("A-102", "10", "GROUND FLOOR PLAN")),
    ("A-103", roof_plan, None),
    ("A-201", elevations, ("A-201", "11", "ELEVATIONS")),
    ("A-301", section, ("A-301", "100", "SECTION")),
    ("S-101", structure, ("S-101", "2", "STRUCTURAL FRAME")),
    ("J-101", lambda d: floor_plan(d, [("居間", 80, 190), ("台所", 80, 100), ("寝室", 180, 200),
                                        ("玄関", 170, 120)]), ("意匠-1", "12", "1階平面図")),
]


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, draw, title in SHEETS:
        d = Dxf()
        header(d)
        blocks(d)
        d.pair(0, "SECTION")
        d.pair(2, "ENTITIES")
        border(d)
        draw(d)
        if title:
            title_block(d, *title)
        else:
            d.text("TEXT", 300, 20, 6, name)
        d.pair(0, "ENDSEC")
        d.pair(0, "EOF")
        with open(os.path.join(out_dir, name + ".dxf"), "w", encoding="utf-8", newline="") as f:
            f.write("\r\n".join(d.out) + "\r\n")


if __name__ == "__main__":
    main()
