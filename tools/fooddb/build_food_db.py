#!/usr/bin/python3
"""Builds the main food database ZLT10000.db from the USDA SR24 food files.

  build_food_db.py --usda-jar usda_sr24.jar --app-jar cronometer.jar --output ZLT10000.db

The same input always gives the same file.
"""

import argparse
import pathlib
import sys
import time

from fooddb import database, foods, usda

SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--usda-jar", required=True, help="usda_sr24.jar (food files)")
    parser.add_argument("--app-jar", required=True, help="the jar holding nutrients.xml")
    parser.add_argument("--output", required=True, help="database file to write")
    parser.add_argument("--source-dir", default=SOURCE_DIR,
                        help="repository root (schema and shipped rows)")
    args = parser.parse_args(argv)

    for jar in (args.usda_jar, args.app_jar):
        if not pathlib.Path(jar).is_file():
            print(f"build_food_db: {jar} is missing; run scripts/setup first", file=sys.stderr)
            return 1
    started = time.monotonic()
    try:
        count = database.build(args.output, args.source_dir, usda.read_current_foods(args.usda_jar),
                               usda.read_nutrients(args.app_jar))
    except foods.DataError as error:
        print(f"build_food_db: {error}", file=sys.stderr)
        return 1
    size = pathlib.Path(args.output).stat().st_size
    print(f"build_food_db: {count} foods, {size} bytes, {time.monotonic() - started:.1f} s "
          f"-> {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
