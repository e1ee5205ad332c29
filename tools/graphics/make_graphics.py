#!/usr/bin/python3
"""Draws the splash picture, the side-bar pictures of the main window and the
OK and Cancel pictures of picture buttons.

Writes plain PNG files with the standard library only; the same run always
gives the same bytes.  Usage: make_graphics.py <output folder>
"""
import math
import os
import struct
import sys
import zlib

WHITE = (255, 255, 255)
INK = (40, 40, 110)
ACCENT = (107, 107, 230)
GREEN = (60, 150, 80)
ORANGE = (230, 140, 40)
RED = (200, 50, 50)
GREY = (120, 120, 120)

# 5 x 7 capital letters for the splash texts.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    " ": ["00000"] * 7,
}


class Picture:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.rows = [[background] * width for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def box(self, left, top, right, bottom, colour):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.dot(x, y, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(cy - radius, cy + radius + 1):
            for x in range(cx - radius, cx + radius + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    self.dot(x, y, colour)

    def ring(self, cx, cy, radius, thickness, colour):
        for y in range(cy - radius, cy + radius + 1):
            for x in range(cx - radius, cx + radius + 1):
                d = math.hypot(x - cx, y - cy)
                if radius - thickness < d <= radius:
                    self.dot(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, thickness=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            half = thickness // 2
            self.box(x - half, y - half, x - half + thickness - 1, y - half + thickness - 1, colour)

    def text(self, left, top, words, scale, colour):
        x = left
        for letter in words:
            glyph = GLYPHS[letter]
            for row, bits in enumerate(glyph):
                for column, bit in enumerate(bits):
                    if bit == "1":
                        self.box(x + column * scale, top + row * scale,
                                 x + (column + 1) * scale - 1, top + (row + 1) * scale - 1, colour)
            x += 6 * scale

    def png(self):
        raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def text_width(words, scale):
    return len(words) * 6 * scale - scale


def splash():
    # 5865 by 3630 twips at 15 twips per pixel.
    picture = Picture(391, 242, WHITE)
    for y in range(0, 70):
        shade = tuple(round(c + (255 - c) * y / 70) for c in ACCENT)
        picture.box(0, y, 390, y, shade)
    title = "TAVORA"
    picture.text((391 - text_width(title, 8)) // 2, 84, title, 8, INK)
    subtitle = "DIET AND NUTRITION MANAGER"
    picture.text((391 - text_width(subtitle, 2)) // 2, 156, subtitle, 2, GREY)
    # A row of bars, as the program draws intake against targets.
    for i, (height, colour) in enumerate([(18, GREEN), (28, ORANGE), (22, ACCENT), (34, RED),
                                          (26, GREEN), (30, ORANGE), (20, ACCENT)]):
        left = 120 + i * 22
        picture.box(left, 222 - height, left + 15, 222, colour)
    loading = "LOADING..."
    picture.text((391 - text_width(loading, 1)) // 2, 230, loading, 1, GREY)
    return picture


def icon_profiles(p):
    p.disc(16, 10, 6, INK)
    p.disc(16, 28, 11, INK)
    p.box(0, 29, 31, 31, WHITE)


def icon_exercise(p):
    p.box(6, 14, 25, 17, GREY)
    for left in (3, 23):
        p.box(left, 8, left + 5, 23, INK)


def icon_intake(p):
    p.ring(16, 16, 13, 2, INK)
    p.disc(16, 16, 7, GREEN)
    p.line(4, 4, 4, 27, GREY, 2)


def icon_meal_plan(p):
    p.box(4, 6, 27, 27, INK)
    p.box(6, 11, 25, 25, WHITE)
    for row in range(3):
        for column in range(4):
            p.box(7 + column * 5, 12 + row * 5, 9 + column * 5, 14 + row * 5, ACCENT)


def icon_recipe(p):
    p.box(6, 4, 25, 28, ORANGE)
    p.box(9, 7, 25, 25, WHITE)
    for y in (10, 14, 18, 22):
        p.line(11, y, 23, y, GREY)


def icon_medical(p):
    p.box(12, 4, 19, 27, RED)
    p.box(4, 12, 27, 19, RED)


def icon_progress(p):
    for i, height in enumerate((6, 11, 16, 22)):
        left = 4 + i * 7
        p.box(left, 27 - height, left + 4, 27, GREEN)
    p.line(3, 20, 28, 4, INK, 2)


BUTTON_FACE = (192, 192, 192)


def ok_picture():
    # A green check mark and the word OK, on the grey of the buttons.
    picture = Picture(64, 32, BUTTON_FACE)
    picture.line(6, 16, 13, 24, GREEN, 4)
    picture.line(13, 24, 27, 6, GREEN, 4)
    picture.text(34, 9, "OK", 2, INK)
    return picture


def cancel_picture():
    # A red cross and the word CANCEL.
    picture = Picture(80, 32, BUTTON_FACE)
    picture.line(4, 7, 20, 23, RED, 4)
    picture.line(20, 7, 4, 23, RED, 4)
    picture.text(28, 12, "CANCEL", 1, INK)
    return picture


SIDE_BAR = [
    ("SideBarProfiles.png", icon_profiles),
    ("SideBarExercise.png", icon_exercise),
    ("SideBarIntake.png", icon_intake),
    ("SideBarMealPlan.png", icon_meal_plan),
    ("SideBarRecipe.png", icon_recipe),
    ("SideBarMedical.png", icon_medical),
    ("SideBarProgress.png", icon_progress),
]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_graphics.py <output folder>")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    pictures = [("Splash.png", splash()), ("OK.png", ok_picture()),
                ("Cancel.png", cancel_picture())]
    for name, draw in SIDE_BAR:
        icon = Picture(32, 32, WHITE)
        draw(icon)
        pictures.append((name, icon))
    for name, picture in pictures:
        with open(os.path.join(folder, name), "wb") as out:
            out.write(picture.png())


if __name__ == "__main__":
    main()
