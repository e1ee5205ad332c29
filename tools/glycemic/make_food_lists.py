#!/usr/bin/python3
"""Writes the glycemic food lists: one rich-text document per food category
and list, from data/rows/glycemic/categories.csv and foods.csv.

The documents use the rich-text subset the program reads: a title, an intro
line and one food a line.  Usage:
    make_food_lists.py <rows folder> <output folder> <stamp file>
"""
import csv
import os
import sys

BANDS = {"low": (None, 55), "medium": (56, 69), "high": (70, None)}
NOT_APPLICABLE = "not applicable"

HEADER = ("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
          "{\\colortbl ;\\red0\\green0\\blue128;\\red128\\green0\\blue0;}\n"
          "{\\*\\generator Tavora;}\\viewkind4\\uc1\n")

INTRO = {
    "acceptable": "Glycemically acceptable: foods with a low glycemic index (GI 55 or less, "
                  "glucose = 100) and foods with little available carbohydrate.",
    "unacceptable": "Glycemically unacceptable: foods with a medium (GI 56 to 69) or high "
                    "(GI 70 or more) glycemic index, glucose = 100; the band is shown.",
}

NOTICE = "No foods of this category are on the glycemically {} list."

SWEETENERS = [
    "Sugars such as sucrose (table sugar), glucose, fructose, lactose and maltose are "
    "carbohydrates that the body absorbs and burns for energy.  How fast they raise blood "
    "glucose differs a great deal: fructose and lactose do it slowly, glucose and maltose "
    "quickly, and table sugar, half glucose and half fructose, lies between.",
    "Sugar alcohols (polyols) such as erythritol, sorbitol, xylitol and maltitol are only "
    "partly absorbed.  They give fewer calories than sugar and raise blood glucose little; "
    "eaten in quantity they can cause wind or loosen the bowels.",
    "Non-nutritive sweeteners such as aspartame, sucralose, saccharin, acesulfame potassium "
    "and stevia are used in tiny amounts.  They supply no available carbohydrate, so a "
    "glycemic index does not apply to them.",
]


def read_rows(path):
    with open(path, encoding="utf-8") as source:
        lines = [line for line in source if not line.startswith("#")]
    return list(csv.DictReader(lines))


def escaped(text):
    out = []
    for char in text:
        if char in "\\{}":
            out.append("\\" + char)
        elif ord(char) < 128:
            out.append(char)
        else:
            out.append("\\'%02x" % char.encode("cp1252")[0])
    return "".join(out)


def check_band(row):
    band = row["band"]
    if row["gi"] == "":
        if band != NOT_APPLICABLE:
            sys.exit("%s: no value but band %s" % (row["food"], band))
        return
    low, high = BANDS[band]
    value = int(row["gi"])
    if (low is not None and value < low) or (high is not None and value > high):
        sys.exit("%s: GI %d is not %s" % (row["food"], value, band))
    wanted = ("low",) if row["list"] == "acceptable" else ("medium", "high")
    if band not in wanted:
        sys.exit("%s: a %s food on the %s list" % (row["food"], band, row["list"]))


def food_line(row):
    if row["gi"] == "":
        rating = "GI not applicable (little available carbohydrate)"
    else:
        rating = "GI %s, %s" % (row["gi"], row["band"])
    line = "%s \\emdash  %s" % (escaped(row["food"]), rating)
    if row["note"]:
        line += " \\i (%s)\\i0 " % escaped(row["note"])
    return line + "\\par\n"


def title_lines(title):
    return "\\pard\\cf1\\b\\f0\\fs28 %s\\par\n\\pard\\cf0\\b0\\fs20 " % escaped(title)


def list_document(category, list_name, foods):
    title = "%s: Glycemically %s Foods" % (category["title"], list_name.capitalize())
    text = HEADER + title_lines(title) + escaped(INTRO[list_name]) + "\\par\n\\par\n"
    if foods:
        text += "".join(food_line(row) for row in foods)
    else:
        text += escaped(NOTICE.format(list_name)) + "\\par\n"
    return text + "}\n"


def sweetener_document(category, foods):
    text = HEADER + title_lines(category["title"])
    text += "".join(escaped(paragraph) + "\\par\n\\par\n" for paragraph in SWEETENERS)
    for list_name in ("acceptable", "unacceptable"):
        text += "\\b %s\\b0\\par\n" % escaped(INTRO[list_name])
        text += "".join(food_line(row) for row in foods if row["list"] == list_name)
        text += "\\par\n"
    return text + "}\n"


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_food_lists.py <rows folder> <output folder> <stamp file>")
    rows_folder, folder, stamp = sys.argv[1:]
    categories = read_rows(os.path.join(rows_folder, "categories.csv"))
    foods = read_rows(os.path.join(rows_folder, "foods.csv"))
    codes = {category["code"] for category in categories}
    for row in foods:
        if row["code"] not in codes:
            sys.exit("%s: unknown category %s" % (row["food"], row["code"]))
        check_band(row)

    documents = {}
    for category in categories:
        mine = [row for row in foods if row["code"] == category["code"]]
        if category["acceptable"] == category["unacceptable"]:
            documents[category["acceptable"]] = sweetener_document(category, mine)
            continue
        for list_name, columns in (("acceptable", ("acceptable",)),
                                   ("unacceptable", ("unacceptable", "unacceptable_switching"))):
            text = list_document(category, list_name,
                                 [row for row in mine if row["list"] == list_name])
            for column in columns:
                documents[category[column]] = text

    os.makedirs(folder, exist_ok=True)
    for name, text in sorted(documents.items()):
        with open(os.path.join(folder, name), "w", encoding="ascii", newline="\r\n") as out:
            out.write(text)
    with open(stamp, "w", encoding="ascii") as out:
        out.write("%d documents\n" % len(documents))


if __name__ == "__main__":
    main()
