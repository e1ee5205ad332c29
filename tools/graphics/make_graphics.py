#!/usr/bin/python3
"""Draws the splash picture, the program's window icon, the side-bar pictures of the main window, the
tile icons of the navigators, the picture buttons of the intake screen, the
trackers, the web-account windows and the progress journal, the pictures of
picture buttons (OK, Cancel, Next, Back, Save, Print, Help), the add-food
wizard's nutrition panel, the silhouettes of the profile screens'
measurements page and the hand pointer of the profile screens (a cursor file).

Writes plain PNG (and, for the silhouettes, BMP) files with the standard
library only; the same run always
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
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "?": ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    " ": ["00000"] * 7,
}


class Picture:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.rows = [[background] * width for _ in range(height)]
        self.origin = (0, 0)

    def dot(self, x, y, colour):
        x += self.origin[0]
        y += self.origin[1]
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
        """PNG without transparency."""
        return self.encoded(lambda pixel: pixel, 2)

    def png_rgba(self, transparent):
        """PNG with an alpha channel: pixels of the colour `transparent` are clear."""
        return self.encoded(lambda pixel: pixel + ((0,) if pixel == transparent else (255,)), 6)

    def encoded(self, channels, colour_type):
        raw = b"".join(b"\x00" + bytes(c for pixel in row for c in channels(pixel))
                       for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, colour_type, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def bmp(self):
        """24-bit uncompressed BMP, rows bottom-up, each padded to 4 bytes."""
        padding = b"\x00" * ((4 - (self.width * 3) % 4) % 4)
        rows = b"".join(bytes(c for pixel in row for c in reversed(pixel)) + padding
                        for row in reversed(self.rows))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(rows),
                           2835, 2835, 0, 0)
        return header + info + rows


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


def program_icon():
    """The program's window icon: intake bars against their targets on blue."""
    picture = Picture(64, 64, ACCENT)
    picture.box(6, 6, 57, 57, WHITE)
    for i, (height, colour) in enumerate([(22, GREEN), (34, ORANGE), (28, ACCENT), (40, RED)]):
        left = 11 + i * 11
        picture.box(left, 51 - height, left + 7, 51, colour)
    picture.line(9, 22, 54, 22, INK, 2)
    picture.box(9, 52, 54, 53, INK)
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


BODY = (170, 185, 210)
MARK = (210, 40, 40)


def interpolate(points, y):
    """The value at y of a line through (y, value) points."""
    for (y0, v0), (y1, v1) in zip(points, points[1:]):
        if y0 <= y <= y1:
            return v0 + (v1 - v0) * (y - y0) / max(y1 - y0, 1)
    return None


def silhouette(female):
    """A standing figure seen from the front, 1545 by 4800 twips at 15 twips
    per pixel, with red marks where the girths are measured."""
    picture = Picture(103, 320, WHITE)
    cx = 51
    picture.disc(cx, 22, 13 if female else 14, BODY)
    picture.box(cx - 5, 34, cx + 5, 46, BODY)
    if female:
        torso = [(44, 24), (60, 23), (80, 22), (105, 16), (125, 17), (150, 27), (172, 26)]
    else:
        torso = [(44, 29), (60, 27), (80, 25), (105, 21), (125, 20), (150, 23), (172, 22)]
    for y in range(44, 173):
        half = round(interpolate(torso, y))
        picture.box(cx - half, y, cx + half, y, BODY)
    shoulder = torso[0][1]
    for side in (-1, 1):
        # Upper arm, forearm and hand, hanging beside the body.
        arm = [(48, shoulder + 5, 6), (110, shoulder + 10, 5), (165, shoulder + 13, 4)]
        for (y0, x0, r0), (y1, x1, r1) in zip(arm, arm[1:]):
            for y in range(y0, y1 + 1):
                t = (y - y0) / (y1 - y0)
                x = cx + side * round(x0 + (x1 - x0) * t)
                r = round(r0 + (r1 - r0) * t)
                picture.box(x - r, y, x + r, y, BODY)
        picture.disc(cx + side * (shoulder + 13), 172, 5, BODY)
        # Leg: thigh, knee, calf, ankle.
        leg = [(168, 12 if female else 11), (235, 7), (262, 8), (300, 4)]
        centre = cx + side * 13
        for y in range(168, 301):
            half = round(interpolate(leg, y))
            picture.box(centre - half, y, centre + half, y, BODY)
        picture.box(centre - 5 + side * 2, 301, centre + 5 + side * 2, 306, BODY)
    # The person's right side is on the viewer's left.
    upper_arm = cx - (shoulder + 8)
    forearm = cx - (shoulder + 11)
    right_leg = cx - 13
    marks = [
        (upper_arm - 8, upper_arm + 8, 82),            # R. Bicep
        (forearm - 7, forearm + 7, 132),               # R. Forearm
        (cx - torso[2][1] - 2, cx + torso[2][1] + 2, 78),   # Chest
        (cx - 20, cx + 20, 118),                      # Waist, at the navel
        (cx - 30, cx + 30, 155),                      # Buttocks
        (right_leg - 14, right_leg + 14, 180),        # R. Thigh
        (right_leg - 10, right_leg + 10, 258),        # R. Calf
    ]
    for left, right, y in marks:
        picture.box(max(left, 0), y, min(right, 102), y + 1, MARK)
    return picture


BUTTON_FACE = (192, 192, 192)


# --- picture buttons with a word: a sign drawn in a 32 by 32 box and a word
# in letters 21 pixels high, on a 148 by 40 picture in the grey of the
# buttons.  A button shows its picture at about half that size (its height
# less a margin), so that the word stays some ten pixels high and readable.

WORDED_WIDTH, WORDED_HEIGHT, WORD_SCALE = 148, 40, 3


def worded_button(sign, word):
    picture = Picture(WORDED_WIDTH, WORDED_HEIGHT, BUTTON_FACE)
    picture.origin = (2, (WORDED_HEIGHT - 32) // 2)
    sign(picture)
    picture.origin = (0, 0)
    left = 38
    assert left + text_width(word, WORD_SCALE) <= WORDED_WIDTH, word
    picture.text(left, (WORDED_HEIGHT - 7 * WORD_SCALE) // 2, word, WORD_SCALE, INK)
    return picture


def sign_ok(p):
    # A green check mark.
    p.line(6, 16, 13, 24, GREEN, 4)
    p.line(13, 24, 27, 6, GREEN, 4)


def sign_cancel(p):
    # A red cross.
    p.line(4, 7, 20, 23, RED, 4)
    p.line(20, 7, 4, 23, RED, 4)


def sign_arrow(pointing_right):
    # A blue arrow: the wizards' Next and Back.
    def draw(p):
        tip, tail = (26, 4) if pointing_right else (4, 26)
        p.line(tail, 16, tip, 16, ACCENT, 4)
        p.line(tip, 16, (tip + tail) // 2, 7, ACCENT, 4)
        p.line(tip, 16, (tip + tail) // 2, 25, ACCENT, 4)
    return draw


def sign_disk(p):
    # A floppy disk.
    p.box(4, 5, 24, 27, INK)
    p.box(8, 6, 20, 13, WHITE)
    p.box(9, 19, 19, 26, GREY)


def sign_printer(p):
    # A printer with its sheet.
    p.box(9, 4, 21, 12, WHITE)
    p.box(4, 12, 26, 22, INK)
    p.box(9, 19, 21, 28, WHITE)
    p.line(11, 23, 19, 23, GREY)


def sign_question(p):
    # A question mark on a blue disc.
    p.disc(14, 16, 11, ACCENT)
    p.text(10, 9, "?", 2, WHITE)


def sign_plus(p):
    # A green plus.
    p.box(10, 5, 14, 25, GREEN)
    p.box(2, 13, 22, 17, GREEN)


def sign_bin(p):
    # A waste bin.
    p.box(6, 10, 18, 27, INK)
    p.box(8, 12, 16, 25, (230, 230, 230))
    p.box(4, 7, 20, 9, INK)
    p.box(10, 4, 14, 7, INK)
    for x in (10, 12, 14):
        p.line(x, 14, x, 23, INK)


def food_label_picture():
    # A package's nutrition panel: the heading, a few rules and rows of figures.
    picture = Picture(173, 133, (132, 165, 230))
    picture.box(40, 6, 132, 126, WHITE)
    picture.box(40, 6, 132, 7, INK)
    picture.box(40, 125, 132, 126, INK)
    picture.box(40, 6, 41, 126, INK)
    picture.box(131, 6, 132, 126, INK)
    picture.text(46, 11, "FOOD", 2, INK)
    picture.box(44, 30, 128, 33, INK)
    for row in range(9):
        y = 40 + row * 9
        picture.box(46, y, 46 + 30 + (row * 7) % 25, y + 2, GREY)
        picture.box(112, y, 124, y + 2, RED if row % 3 == 0 else GREY)
        picture.box(44, y + 5, 128, y + 5, INK)
    for bar in range(6):
        picture.box(46 + bar * 13, 118, 55 + bar * 13, 121, (GREEN, ORANGE, ACCENT)[bar % 3])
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


# --- navigator tiles: the side bar's pictures with a small sign, and a few
# pictures of their own, all 32 by 32 on white.

def badge_plus(p):
    p.disc(25, 25, 6, GREEN)
    p.box(22, 24, 28, 26, WHITE)
    p.box(24, 22, 26, 28, WHITE)


def badge_pencil(p):
    p.line(18, 29, 29, 18, ORANGE, 3)
    p.box(16, 28, 18, 30, INK)


def badge_cross(p):
    p.disc(25, 25, 6, RED)
    p.line(22, 22, 28, 28, WHITE, 2)
    p.line(28, 22, 22, 28, WHITE, 2)


def badge_graph(p):
    p.box(17, 17, 30, 30, WHITE)
    p.line(17, 30, 30, 30, INK)
    p.line(17, 17, 17, 30, INK)
    p.line(18, 28, 22, 23, RED, 2)
    p.line(22, 23, 25, 26, RED, 2)
    p.line(25, 26, 30, 19, RED, 2)


def badge_printer(p):
    p.box(16, 22, 31, 29, INK)
    p.box(19, 17, 28, 22, WHITE)
    p.line(19, 17, 28, 17, INK)
    p.line(19, 17, 19, 22, INK)
    p.line(28, 17, 28, 22, INK)
    p.box(19, 26, 28, 31, WHITE)
    p.line(19, 31, 28, 31, INK)


def badge_arrow(p):
    p.line(17, 25, 29, 25, GREEN, 3)
    p.line(24, 20, 29, 25, GREEN, 3)
    p.line(24, 30, 29, 25, GREEN, 3)


def with_badge(base, badge):
    def draw(p):
        base(p)
        badge(p)
    return draw


def icon_help(p):
    p.disc(16, 16, 14, ACCENT)
    # A question mark: hook, stem and dot.
    p.ring(16, 11, 6, 2, WHITE)
    p.box(10, 11, 13, 16, ACCENT)
    p.box(15, 15, 17, 20, WHITE)
    p.box(15, 23, 17, 25, WHITE)


def icon_compare(p):
    for i, height in enumerate((18, 12)):
        left = 5 + i * 12
        p.box(left, 28 - height, left + 8, 28, (GREEN, ORANGE)[i])
    p.line(3, 29, 28, 29, INK, 2)


def icon_summary(p):
    p.box(6, 3, 25, 29, INK)
    p.box(8, 5, 23, 27, WHITE)
    for y in (9, 13, 17, 21):
        p.line(10, y, 21, y, GREY)
    p.box(10, 23, 14, 25, GREEN)


def icon_journal(p):
    p.box(7, 3, 26, 29, ORANGE)
    p.box(10, 5, 24, 27, WHITE)
    for y in (10, 15, 20):
        p.line(12, y, 22, y, GREY)
    badge_pencil(p)


def icon_goals(p):
    p.ring(16, 16, 13, 3, RED)
    p.ring(16, 16, 8, 3, RED)
    p.disc(16, 16, 3, RED)


def icon_observations(p):
    p.ring(13, 13, 9, 3, INK)
    p.line(19, 19, 28, 28, INK, 4)


def icon_diet_analysis(p):
    icon_intake(p)
    p.disc(25, 25, 6, GREEN)
    p.line(21, 25, 24, 28, WHITE, 2)
    p.line(24, 28, 29, 21, WHITE, 2)


NAVIGATOR = [
    ("NavRecordIntake.png", with_badge(icon_intake, badge_pencil)),
    ("NavPlanMeal.png", icon_meal_plan),
    ("NavCompareFoods.png", icon_compare),
    ("NavGraphIntake.png", with_badge(icon_intake, badge_graph)),
    ("NavHelp.png", icon_help),
    ("NavNewRecipe.png", with_badge(icon_recipe, badge_plus)),
    ("NavEditRecipe.png", with_badge(icon_recipe, badge_pencil)),
    ("NavPrintRecipe.png", with_badge(icon_recipe, badge_printer)),
    ("NavRecordExercise.png", with_badge(icon_exercise, badge_pencil)),
    ("NavPrintExercise.png", with_badge(icon_exercise, badge_printer)),
    ("NavEnterMedical.png", with_badge(icon_medical, badge_plus)),
    ("NavEditMedical.png", with_badge(icon_medical, badge_pencil)),
    ("NavGraphMedical.png", with_badge(icon_medical, badge_graph)),
    ("NavObservations.png", icon_observations),
    ("NavGoals.png", icon_goals),
    ("NavDietAnalysis.png", icon_diet_analysis),
    ("NavGraphResults.png", icon_progress),
    ("NavSummaryReports.png", icon_summary),
    ("NavJournal.png", icon_journal),
    ("NavViewEntries.png", with_badge(icon_summary, badge_arrow)),
    ("NavLoadProfile.png", with_badge(icon_profiles, badge_arrow)),
    ("NavEditProfile.png", with_badge(icon_profiles, badge_pencil)),
    ("NavNewProfile.png", with_badge(icon_profiles, badge_plus)),
    ("NavDeleteProfile.png", with_badge(icon_profiles, badge_cross)),
]


WATER = (70, 140, 230)
COFFEE = (110, 70, 40)


def button_find(p):
    p.ring(7, 7, 6, 2, INK)
    p.disc(7, 7, 4, (200, 225, 255))
    p.line(11, 11, 16, 16, INK, 3)


def button_speed_record(p):
    for x0, y0, x1, y1 in ((10, 1, 4, 9), (4, 9, 12, 9), (12, 9, 6, 17)):
        p.line(x0, y0, x1, y1, ORANGE, 2)


def button_add_food(p):
    p.disc(7, 10, 6, RED)
    p.line(7, 4, 9, 1, GREEN, 2)
    p.box(12, 3, 17, 4, INK)
    p.box(14, 1, 15, 6, INK)


def button_water(p):
    p.line(4, 2, 6, 16, INK)
    p.line(14, 2, 12, 16, INK)
    p.line(6, 16, 12, 16, INK)
    p.box(6, 7, 12, 15, WATER)


def button_coffee(p):
    p.box(3, 6, 12, 15, COFFEE)
    p.ring(14, 10, 3, 1, COFFEE)
    p.line(6, 1, 6, 4, GREY)
    p.line(9, 1, 9, 4, GREY)


# The trackers' picture buttons: a dumbbell or a medical cross with a badge,
# a clock and a printer.
def small_dumbbell(p):
    p.box(4, 8, 13, 9, GREY)
    for left in (2, 12):
        p.box(left, 5, left + 3, 12, INK)


def small_plus(p):
    p.disc(14, 14, 4, GREEN)
    p.box(12, 13, 16, 14, WHITE)
    p.box(13, 12, 14, 16, WHITE)


def small_cross(p):
    p.disc(14, 14, 4, RED)
    p.line(12, 12, 16, 16, WHITE)
    p.line(16, 12, 12, 16, WHITE)


def button_add_exercise(p):
    small_dumbbell(p)
    small_plus(p)


def button_delete_exercise(p):
    small_dumbbell(p)
    small_cross(p)


def button_add_reading(p):
    p.box(5, 1, 9, 13, RED)
    p.box(1, 5, 13, 9, RED)
    small_plus(p)


def button_set_time(p):
    p.ring(9, 9, 7, 1, INK)
    p.disc(9, 9, 6, WHITE)
    p.line(9, 9, 9, 4, INK, 2)
    p.line(9, 9, 13, 9, INK, 2)


def button_print_report(p):
    p.box(2, 7, 16, 13, INK)
    p.box(5, 2, 13, 7, WHITE)
    p.line(5, 2, 13, 2, INK)
    p.box(5, 11, 13, 16, WHITE)
    p.line(5, 16, 13, 16, INK)


# The progress journal's picture buttons: a disk to save, a disk with an
# arrow to save and leave, arrows to step back and forward, a door to leave.
def button_save(p):
    p.box(2, 2, 16, 16, INK)
    p.box(5, 2, 13, 7, WHITE)
    p.box(10, 3, 12, 6, INK)
    p.box(4, 10, 14, 16, (230, 220, 190))


def button_save_exit(p):
    button_save(p)
    p.line(10, 13, 17, 13, GREEN, 2)
    p.line(14, 10, 17, 13, GREEN, 2)
    p.line(14, 16, 17, 13, GREEN, 2)


def button_back(p):
    p.line(15, 9, 3, 9, INK, 3)
    p.line(3, 9, 9, 3, INK, 3)
    p.line(3, 9, 9, 15, INK, 3)


def button_forward(p):
    p.line(3, 9, 15, 9, INK, 3)
    p.line(15, 9, 9, 3, INK, 3)
    p.line(15, 9, 9, 15, INK, 3)


def button_exit(p):
    p.box(3, 1, 11, 17, INK)
    p.box(5, 3, 9, 17, (230, 220, 190))
    p.line(10, 9, 17, 9, GREEN, 2)
    p.line(14, 6, 17, 9, GREEN, 2)
    p.line(14, 12, 17, 9, GREEN, 2)


# The recipe builder's small new-recipe button: a green plus.
def button_plus(p):
    p.box(7, 2, 10, 15, GREEN)
    p.box(2, 7, 15, 10, GREEN)


BUTTONS = [
    ("NewRecipe.png", button_plus),
    ("JournalSave.png", button_save),
    ("JournalSaveExit.png", button_save_exit),
    ("JournalBack.png", button_back),
    ("JournalForward.png", button_forward),
    ("JournalExit.png", button_exit),
    ("AddExercise.png", button_add_exercise),
    ("DeleteExercise.png", button_delete_exercise),
    ("AddReading.png", button_add_reading),
    ("SetTime.png", button_set_time),
    ("PrintReport.png", button_print_report),
    ("FindFood.png", button_find),
    ("SpeedRecord.png", button_speed_record),
    ("AddNewFood.png", button_add_food),
    ("Water.png", button_water),
    ("Coffee.png", button_coffee),
]


# --- picture buttons of the web-account windows, 32 by 32 on white.

def button_accept(p):
    p.disc(16, 16, 14, GREEN)
    p.line(9, 16, 14, 22, WHITE, 4)
    p.line(14, 22, 24, 10, WHITE, 4)


def button_cancel(p):
    p.disc(16, 16, 14, RED)
    p.line(10, 10, 22, 22, WHITE, 4)
    p.line(22, 10, 10, 22, WHITE, 4)


def button_done(p):
    # A door with an arrow leaving through it.
    p.box(6, 3, 19, 29, INK)
    p.box(8, 5, 17, 29, (230, 220, 190))
    p.disc(15, 17, 1, INK)
    p.line(17, 16, 29, 16, GREEN, 3)
    p.line(24, 11, 29, 16, GREEN, 3)
    p.line(24, 21, 29, 16, GREEN, 3)


WEB_BUTTONS = [
    ("WebAccept.png", button_accept),
    ("WebCancel.png", button_cancel),
    ("WebDone.png", button_done),
]


# The worded buttons of the dialogs: the add-food wizard's, the intake
# tracker's small dialogs' (Dlg...) and the OK and Cancel of many.
WORDED_BUTTONS = [
    ("OK.png", sign_ok, "OK"),
    ("Cancel.png", sign_cancel, "CANCEL"),
    ("Next.png", sign_arrow(True), "NEXT"),
    ("Back.png", sign_arrow(False), "BACK"),
    ("SaveExit.png", sign_disk, "SAVE"),
    ("Print.png", sign_printer, "PRINT"),
    ("Help.png", sign_question, "HELP"),
    ("DeletePlan.png", sign_bin, "DELETE"),
    ("DlgSave.png", sign_disk, "SAVE"),
    ("DlgExit.png", sign_cancel, "EXIT"),
    ("DlgAdd.png", sign_plus, "ADD"),
    ("DlgDelete.png", sign_bin, "DELETE"),
    ("DlgPrint.png", sign_printer, "PRINT"),
    ("DlgHelp.png", sign_question, "HELP"),
]


CLEAR = (255, 0, 255)
BLACK = (0, 0, 0)


def hand_cursor():
    """A 32 x 32 pointing hand as a Windows cursor file: one PNG image, the
    hot spot at the tip of the index finger."""
    hand = Picture(32, 32, CLEAR)
    outline = [(9, 1), (12, 1), (13, 2), (13, 11), (16, 10), (19, 11), (22, 12), (25, 14),
               (26, 16), (26, 23), (24, 28), (22, 30), (11, 30), (9, 28), (3, 20), (2, 17),
               (3, 15), (6, 15), (8, 18), (8, 2)]
    for y in range(32):
        crossings = []
        for (x0, y0), (x1, y1) in zip(outline, outline[1:] + outline[:1]):
            if (y0 <= y < y1) or (y1 <= y < y0):
                crossings.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        crossings.sort()
        for left, right in zip(crossings[::2], crossings[1::2]):
            hand.box(round(left), y, round(right), y, WHITE)
    for (x0, y0), (x1, y1) in zip(outline, outline[1:] + outline[:1]):
        hand.line(x0, y0, x1, y1, BLACK)
    for x in (16, 19, 22):  # the folded fingers
        hand.line(x, 12, x, 17, BLACK)
    image = hand.png_rgba(CLEAR)
    hot_x, hot_y = 10, 1
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    return header + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_graphics.py <output folder>")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    pictures = [("Splash.png", splash()), ("Tavora.png", program_icon()),
                ("AddFoodLeft.png", food_label_picture())]
    for name, draw in SIDE_BAR + NAVIGATOR + WEB_BUTTONS:
        icon = Picture(32, 32, WHITE)
        draw(icon)
        pictures.append((name, icon))
    for name, draw in BUTTONS:
        icon = Picture(18, 18, BUTTON_FACE)
        draw(icon)
        pictures.append((name, icon))
    for name, sign, word in WORDED_BUTTONS:
        pictures.append((name, worded_button(sign, word)))
    for name, picture in pictures:
        with open(os.path.join(folder, name), "wb") as out:
            out.write(picture.png())
    with open(os.path.join(folder, "hand32.cur"), "wb") as out:
        out.write(hand_cursor())
    for name, female in (("SilMan2.bmp", False), ("wmnsma2.bmp", True)):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(silhouette(female).bmp())


if __name__ == "__main__":
    main()
