#!/usr/bin/python3
"""Generates the three bar fonts of the program folder from the bar glyph table.

QuorlinNormal (ZLTQLN.TTF) draws every bar character as a solid bar,
QuorlinHollow (ZLTQLH.TTF) the same characters as outlined (empty) bars, and
QuorlinWide (ZLTQLW.TTF) solid bars one and a half times as wide for the
single-food panels.

Every bar stands on the baseline and reaches the ascent, so the dot a caller
sets just above the line's top after every fifth bar sits over the gap that
follows each bar.  A full bar's cell is the advance of its width family (wide
or narrow); the three-quarter, half and quarter characters take the same cell
with a bar of that fraction of the full bar's width, so that a partial bar
and the empty bars after it keep the cells of a row in step with a target
line counted per bar.

At 20 points on a letter page scaled to 8500 units across, a wide cell is 55
units, a narrow cell 37, a blank 60 and a line 360.

Usage: make_bar_fonts.py --glyphs data/bar_glyphs.csv --output DIR
"""

import argparse
import csv
import pathlib
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.misc.timeTools import timestampFromString
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1000
ASCENT = 1000
DESCENT = 296
BLANK_ADVANCE = 216
CELL_ADVANCE = {"wide": 198, "narrow": 133}
GAP = 44  # blank space to the right of every full bar
HOLLOW_STROKE = 30
WIDE_FONT_FACTOR = 1.5
FRACTIONS = {"full": 1.0, "three_quarter": 0.75, "half": 0.5, "quarter": 0.25}
FIXED_TIMESTAMP = timestampFromString("Sat Jan  1 00:00:00 2000")
VERSION = "Version 1.000"

FONTS = (
    ("ZLTQLN.TTF", "QuorlinNormal", "solid", 1.0),
    ("ZLTQLH.TTF", "QuorlinHollow", "hollow", 1.0),
    ("ZLTQLW.TTF", "QuorlinWide", "solid", WIDE_FONT_FACTOR),
)


class GlyphTableError(Exception):
    pass


def read_glyph_table(path):
    """Returns {character: (family, fraction)} from the bar glyph table."""
    with open(path, newline="", encoding="utf-8") as table:
        lines = [line for line in table if line.strip() and not line.startswith("#")]
    glyphs = {}
    for row_number, row in enumerate(csv.DictReader(lines), start=1):
        family = (row.get("family") or "").strip()
        if family not in CELL_ADVANCE:
            raise GlyphTableError(f"row {row_number}: unknown width family {family!r}")
        for column, fraction in FRACTIONS.items():
            character = row.get(column) or ""
            if len(character) != 1 or character == " ":
                raise GlyphTableError(f"row {row_number}: {column} must be one character")
            shape = (family, fraction)
            if glyphs.setdefault(character, shape) != shape:
                raise GlyphTableError(
                    f"row {row_number}: {character!r} is already a {glyphs[character][0]} "
                    f"bar of {glyphs[character][1]}")
    if not glyphs:
        raise GlyphTableError("the glyph table has no rows")
    return glyphs


def rectangle(pen, x0, y0, x1, y1, clockwise=True):
    points = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    if not clockwise:
        points.reverse()
    pen.moveTo(points[0])
    for point in points[1:]:
        pen.lineTo(point)
    pen.closePath()


def bar_glyph(width, style):
    pen = TTGlyphPen(None)
    rectangle(pen, 0, 0, width, ASCENT)
    if style == "hollow" and width > 2 * HOLLOW_STROKE:
        rectangle(pen, HOLLOW_STROKE, HOLLOW_STROKE, width - HOLLOW_STROKE,
                  ASCENT - HOLLOW_STROKE, clockwise=False)
    return pen.glyph()


def empty_glyph():
    return TTGlyphPen(None).glyph()


def glyph_name(character):
    return f"uni{ord(character):04X}"


def build_font(glyphs, family_name, style, factor):
    glyph_order = [".notdef", "space"]
    outlines = {".notdef": empty_glyph(), "space": empty_glyph()}
    advances = {".notdef": (BLANK_ADVANCE, 0), "space": (BLANK_ADVANCE, 0)}
    cmap = {ord(" "): "space"}
    for character in sorted(glyphs):
        family, fraction = glyphs[character]
        cell = round(CELL_ADVANCE[family] * factor)
        full_bar = cell - round(GAP * factor)
        width = max(1, int(full_bar * fraction + 0.5))
        name = glyph_name(character)
        glyph_order.append(name)
        outlines[name] = bar_glyph(width, style)
        advances[name] = (cell, 0)
        cmap[ord(character)] = name

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.font.recalcTimestamp = False
    builder.setupGlyphOrder(glyph_order)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(outlines)
    builder.setupHorizontalMetrics(advances)
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    builder.setupNameTable({
        "familyName": family_name,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"{family_name}-Regular {VERSION}",
        "fullName": family_name,
        "psName": f"{family_name}-Regular",
        "version": VERSION,
    })
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                     usWinAscent=ASCENT, usWinDescent=DESCENT, fsType=0,
                     achVendID="NONE")
    builder.setupPost()
    head = builder.font["head"]
    head.created = FIXED_TIMESTAMP
    head.modified = FIXED_TIMESTAMP
    return builder.font


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--glyphs", required=True, type=pathlib.Path)
    parser.add_argument("--output", required=True, type=pathlib.Path)
    arguments = parser.parse_args(argv)
    try:
        glyphs = read_glyph_table(arguments.glyphs)
    except (OSError, GlyphTableError) as error:
        print(f"make_bar_fonts: {arguments.glyphs}: {error}", file=sys.stderr)
        return 1
    arguments.output.mkdir(parents=True, exist_ok=True)
    for file_name, family_name, style, factor in FONTS:
        build_font(glyphs, family_name, style, factor).save(arguments.output / file_name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
