"""The schema steps and shipped rows kept in the repository.

The DDL lives in src/shell/schema/sql/<database>/NNN-*.sql (the C++ schema
library embeds the same files) and the shipped rows in
data/rows/<database>/<Table>.csv: '#' lines say where the rows come from,
the header names the table's columns, an empty field is Null.
"""

import csv
import pathlib

FOOD = "food"


def schema_steps(source_dir, database):
    """The DDL steps of a database in version order; version = their count."""
    folder = pathlib.Path(source_dir) / "src/shell/schema/sql" / database
    steps = sorted(folder.glob("[0-9][0-9][0-9]-*.sql"))
    if not steps:
        raise FileNotFoundError(f"no schema steps in {folder}")
    return [path.read_text(encoding="utf-8") for path in steps]


def read_csv_rows(path):
    """The header and the rows of a data file, without its '#' lines."""
    with open(path, encoding="utf-8", newline="") as handle:
        lines = [line for line in handle if not line.startswith("#")]
    reader = csv.reader(lines)
    header = next(reader)
    rows = [[field if field != "" else None for field in row] for row in reader if row]
    for row in rows:
        if len(row) != len(header):
            raise ValueError(f"{path}: row {row} does not match header {header}")
    return header, rows


def shipped_tables(source_dir, database):
    """(table, header, rows) for every shipped-rows file of a database, by table name."""
    folder = pathlib.Path(source_dir) / "data/rows" / database
    return [(path.stem, *read_csv_rows(path)) for path in sorted(folder.glob("*.csv"))]


# Columns of data/bar_glyphs.csv (shared with the bar font generator) -> NutDes columns.
GLYPH_COLUMNS = {"full": "Code4", "three_quarter": "Code3", "half": "Code2", "quarter": "Code1"}


def bar_glyphs(source_dir):
    """NutrCode -> {"Code4": full, "Code3": ..., "Code1": quarter} from data/bar_glyphs.csv."""
    header, rows = read_csv_rows(pathlib.Path(source_dir) / "data/bar_glyphs.csv")
    glyphs = {}
    for row in rows:
        fields = dict(zip(header, row))
        glyphs[int(fields["code"])] = {column: fields[name] for name, column in GLYPH_COLUMNS.items()}
    return glyphs
