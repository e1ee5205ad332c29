"""Reads the USDA SR24 food files straight from their zip (jar) archive.

usda_sr24.jar holds usda_sr24/foods.index ("NNNNN|Name" per current food)
and one XML file per food: its name, household measures with grams, and
nutrient amounts per 100 g by nutrient name.  nutrients.xml (in the
application's own jar) names each nutrient with its unit and USDA number.
"""

import dataclasses
import xml.etree.ElementTree as ElementTree
import zipfile

FOLDER = "usda_sr24/"


@dataclasses.dataclass(frozen=True)
class Measure:
    amount: float
    name: str
    grams: float


@dataclasses.dataclass(frozen=True)
class Food:
    code: int
    name: str
    measures: tuple
    per_100g: dict  # nutrient name -> amount in 100 g


@dataclasses.dataclass(frozen=True)
class Nutrient:
    name: str
    unit: str
    usda: int


def current_food_numbers(archive):
    """The 5-digit numbers of foods.index, in file order (deprecated-only foods are not listed)."""
    text = archive.read(FOLDER + "foods.index").decode("utf-8")
    return [line.split("|", 1)[0].strip() for line in text.splitlines() if line.strip()]


def parse_food(xml_bytes):
    root = ElementTree.fromstring(xml_bytes)
    measures = tuple(
        Measure(float(m.get("amount")), m.get("name"), float(m.get("grams")))
        for m in root.findall("measure"))
    per_100g = {n.get("name"): float(n.get("amount")) for n in root.findall("nutrient")}
    return Food(int(root.get("uid")), root.get("name"), measures, per_100g)


def read_current_foods(jar_path):
    with zipfile.ZipFile(jar_path) as archive:
        return [parse_food(archive.read(f"{FOLDER}{number}.xml"))
                for number in current_food_numbers(archive)]


def read_nutrients(app_jar_path):
    """Nutrients with one USDA number (sums of several numbers are left out), by name."""
    with zipfile.ZipFile(app_jar_path) as archive:
        root = ElementTree.fromstring(archive.read("nutrients.xml"))
    nutrients = {}
    for element in root.iter("nutrient"):
        usda = (element.get("usda") or "").strip()
        if usda.isdigit():
            nutrients[element.get("name")] = Nutrient(
                element.get("name"), element.get("unit"), int(usda))
    return nutrients
