#!/usr/bin/python3
"""Writes table.txt, the body-fat tables of the profile screens.

Method: the girth (circumference) method of Katch and McArdle for
estimating percent body fat from three girths, one equation per age and sex
group, each of the form

    percent fat = A(girth 1) + B(girth 2) - C(girth 3) - constant

where A, B and C are "conversion constants" that grow in a straight line
with the girth in inches.  Published in F. I. Katch and W. D. McArdle,
"Prediction of body density from simple anthropometric measurements in
college-age men and women", Human Biology 45 (1973) 445-454, and given as
conversion-constant tables for younger (17 to 26) and older (27 to 50) men
and women in W. D. McArdle, F. I. Katch and V. L. Katch, "Exercise
Physiology: Energy, Nutrition, and Human Performance" (chapter on body
composition).  The straight lines below are our reading of those tables
(the value at a starting girth and the rise per inch); check them against
the published tables before changing them.  The program splits the groups
at 35 / 36 years.

    group                girth 1     girth 2     girth 3     constant
    1 women up to 35     abdomen     thigh       forearm     19.6
    2 women 36 and over  abdomen     thigh       calf        18.4
    3 men up to 35       upper arm   abdomen     forearm     10.2
    4 men 36 and over    buttocks    abdomen     forearm     15.0

Layout of the file (what the profile screens read): 43 rows of five for
girth 1 (row = girth - 7 inches), 34 rows of five for girth 2 (row =
girth - 14), 20 rows of five for girth 3 (row = girth - 6), then the five
constants.  Column 0 is unused (0); columns 1 to 4 are the groups above.
Every number is a whole number (the conversion constants rounded half to
even), one row per line, items separated by commas.

Usage: make_body_fat_table.py <output file>
"""
import sys

# (value at the starting girth, starting girth in inches, rise per inch)
LINES = {
    1: {"A": (26.74, 20.0, 1.34), "B": (29.13, 14.0, 2.08), "C": (25.86, 6.0, 4.31),
        "constant": 19.6},
    2: {"A": (29.69, 25.0, 1.19), "B": (17.31, 14.0, 1.24), "C": (14.46, 10.0, 1.45),
        "constant": 18.4},
    3: {"A": (25.91, 7.0, 3.70), "B": (27.56, 21.0, 1.31), "C": (38.01, 7.0, 5.44),
        "constant": 10.2},
    4: {"A": (29.34, 28.0, 1.05), "B": (22.84, 25.5, 0.90), "C": (21.01, 7.0, 3.00),
        "constant": 15.0},
}

TABLES = (("A", 43, 7), ("B", 34, 14), ("C", 20, 6))


def conversion_constant(group, table, girth):
    start_value, start_girth, rise = LINES[group][table]
    return start_value + (girth - start_girth) * rise


def percent_fat(group, girth1, girth2, girth3):
    """The method itself, unrounded."""
    return (conversion_constant(group, "A", girth1) + conversion_constant(group, "B", girth2)
            - conversion_constant(group, "C", girth3) - LINES[group]["constant"])


def whole(value):
    return int(round(value))  # Python rounds halves to the even neighbour


def table_lines():
    lines = []
    for table, rows, offset in TABLES:
        for row in range(rows):
            girth = row + offset
            cells = [0] + [whole(conversion_constant(group, table, girth)) for group in (1, 2, 3, 4)]
            lines.append(",".join(str(cell) for cell in cells))
    lines.append(",".join(str(cell) for cell in
                          [0] + [whole(LINES[group]["constant"]) for group in (1, 2, 3, 4)]))
    return lines


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_body_fat_table.py <output file>")
    with open(sys.argv[1], "w", newline="\r\n") as out:
        out.write("\n".join(table_lines()) + "\n")


if __name__ == "__main__":
    main()
