"""Writes a food database file: schema, shipped rows, foods."""

import os
import pathlib
import sqlite3

from . import foods, repository

NUTDES = "NutDes"
GLYPH_COLUMNS = tuple(repository.GLYPH_COLUMNS.values())


def with_glyphs(header, rows, glyphs):
    """NutDes rows with the glyph characters of their nutrient added."""
    code_index = header.index("NutrCode")
    merged = []
    for row in rows:
        glyph = glyphs.get(int(row[code_index]), {})
        merged.append(row + [glyph.get(column) for column in GLYPH_COLUMNS])
    return header + list(GLYPH_COLUMNS), merged


def quoted(name):
    return '"' + name.replace('"', '""') + '"'


def insert_rows(connection, table, header, rows):
    columns = ", ".join(quoted(name) for name in header)
    marks = ", ".join("?" for _ in header)
    connection.executemany(f"INSERT INTO {quoted(table)} ({columns}) VALUES ({marks})", rows)


def begin_with_schema(connection, source_dir):
    """Opens the build's one transaction with the tables and the schema version."""
    steps = repository.schema_steps(source_dir, repository.FOOD)
    connection.executescript("BEGIN;\n" + "\n".join(steps) +
                             f"\nPRAGMA user_version = {len(steps)};")


def insert_shipped_rows(connection, source_dir):
    glyphs = repository.bar_glyphs(source_dir)
    for table, header, rows in repository.shipped_tables(source_dir, repository.FOOD):
        if table == NUTDES:
            header, rows = with_glyphs(header, rows, glyphs)
        insert_rows(connection, table, header, rows)


def nutdes_units(connection):
    return dict(connection.execute("SELECT NutrCode, NutrUOM FROM NutDes"))


def insert_foods(connection, food_list, nutrients):
    units = nutdes_units(connection)
    codes = foods.nutrient_codes(nutrients, units)
    count = 0
    for food in sorted(food_list, key=lambda f: f.code):
        rows = foods.food_rows(food, codes, units.keys())
        if rows is None:
            continue
        hopdes, hopnut = rows
        connection.execute("INSERT INTO HopDes (FoodCode, FoodName, FoodDesc, Serving_sz, "
                           "Weight_gm, Calories, Deleted) VALUES (?, ?, ?, ?, ?, ?, ?)", hopdes)
        connection.executemany("INSERT INTO HopNut (FoodCode, NutrCode, NutrVal) VALUES (?, ?, ?)",
                               hopnut)
        count += 1
    return count


def build(output, source_dir, food_list, nutrients):
    """Writes the database to output (replaced only once complete); returns the food count."""
    output = pathlib.Path(output)
    output.parent.mkdir(parents=True, exist_ok=True)
    partial = output.with_name(output.name + ".partial")
    partial.unlink(missing_ok=True)
    connection = sqlite3.connect(partial, isolation_level=None)
    try:
        begin_with_schema(connection, source_dir)
        insert_shipped_rows(connection, source_dir)
        count = insert_foods(connection, food_list, nutrients)
        connection.execute("COMMIT")
        connection.execute("VACUUM")
        connection.close()
        os.replace(partial, output)
    except BaseException:
        connection.close()
        partial.unlink(missing_ok=True)
        raise
    return count
