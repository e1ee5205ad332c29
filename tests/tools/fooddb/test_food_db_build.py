"""Builds a food database from a three-food USDA sample and checks its rows."""

import hashlib
import pathlib
import sqlite3
import sys
import tempfile
import unittest
import zipfile

REPO = pathlib.Path(__file__).resolve().parents[3]
SAMPLE = pathlib.Path(__file__).resolve().parent / "sample"
sys.path.insert(0, str(REPO / "tools/fooddb"))

import build_food_db  # noqa: E402
from fooddb import foods, repository, usda  # noqa: E402

SQUASH, BUTTER, WATER, DEPRECATED_ONLY = 11468, 1001, 14555, 3266


def make_jars(folder, nutrients_xml=None):
    food_jar = folder / "usda_sr24.jar"
    with zipfile.ZipFile(food_jar, "w") as archive:
        for path in sorted((SAMPLE / "usda_sr24").iterdir()):
            archive.write(path, f"usda_sr24/{path.name}")
    app_jar = folder / "app.jar"
    with zipfile.ZipFile(app_jar, "w") as archive:
        archive.writestr("nutrients.xml", nutrients_xml or (SAMPLE / "nutrients.xml").read_text())
    return food_jar, app_jar


def build(folder, nutrients_xml=None, name="ZLT10000.db"):
    food_jar, app_jar = make_jars(folder, nutrients_xml)
    output = folder / name
    status = build_food_db.main(["--usda-jar", str(food_jar), "--app-jar", str(app_jar),
                                 "--output", str(output), "--source-dir", str(REPO)])
    return status, output


class SampleBuild(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        status, cls.path = build(pathlib.Path(cls.folder.name))
        assert status == 0
        cls.db = sqlite3.connect(cls.path)

    @classmethod
    def tearDownClass(cls):
        cls.db.close()
        cls.folder.cleanup()

    def nutrients(self, code):
        return dict(self.db.execute("SELECT NutrCode, NutrVal FROM HopNut WHERE FoodCode = ?", (code,)))

    def test_current_foods_only(self):
        codes = [row[0] for row in self.db.execute("SELECT FoodCode FROM HopDes ORDER BY FoodCode")]
        self.assertEqual(codes, [BUTTER, SQUASH, WATER])

    def test_serving_rows(self):
        cases = [  # code, serving, grams, calories
            (SQUASH, "1 cup, sliced", 180.0, 41.4),
            (BUTTER, '1 pat (1" sq, 1/3" high)', 5.0, 35.85),
            (WATER, "100 grams", 100.0, 0.0),
        ]
        for code, serving, grams, calories in cases:
            with self.subTest(code=code):
                row = self.db.execute("SELECT FoodName, FoodDesc, Serving_sz, Weight_gm, Calories, Deleted "
                                      "FROM HopDes WHERE FoodCode = ?", (code,)).fetchone()
                self.assertTrue(row[0])
                self.assertEqual(row[1], row[0])
                self.assertEqual(row[2:4], (serving, grams))
                self.assertAlmostEqual(row[4], calories, places=6)
                self.assertEqual(row[5], "0")
                self.assertEqual(self.nutrients(code)[208], row[4])

    def test_values_are_scaled_to_the_serving(self):
        squash = self.nutrients(SQUASH)
        expected = {203: 1.872, 205: 6.822, 291: 1.98, 204: 0.702, 318: 2011.0, 417: 41.4, 601: 0.0}
        for code, value in expected.items():
            with self.subTest(code=code):
                self.assertAlmostEqual(squash[code], value, places=6)
        self.assertAlmostEqual(self.nutrients(BUTTER)[307], 32.15, places=6)

    def test_sugars_are_kept_as_241(self):
        squash = self.nutrients(SQUASH)
        self.assertAlmostEqual(squash[241], 4.464, places=6)
        self.assertNotIn(269, squash)

    def test_other_carbohydrate_only_when_its_parts_are_known(self):
        self.assertAlmostEqual(self.nutrients(SQUASH)[299], 0.378, places=6)
        self.assertNotIn(299, self.nutrients(BUTTER))  # no fibre or sugars given

    def test_unknown_and_unmodelled_values_get_no_row(self):
        squash = self.nutrients(SQUASH)
        self.assertNotIn(306, squash)  # potassium not in the file: unknown, not 0
        self.assertNotIn(207, squash)  # ash is not a NutDes nutrient
        nutdes = {row[0] for row in self.db.execute("SELECT NutrCode FROM NutDes")}
        stray = self.db.execute("SELECT count(*) FROM HopNut WHERE NutrCode NOT IN "
                                "(SELECT NutrCode FROM NutDes)").fetchone()[0]
        self.assertEqual(stray, 0)
        self.assertEqual(len(nutdes), 65)

    def test_nutdes_carries_the_bar_glyphs(self):
        glyphs = repository.bar_glyphs(REPO)
        rows = self.db.execute("SELECT NutrCode, Code4, Code3, Code2, Code1 FROM NutDes").fetchall()
        for code, *codes in rows:
            expected = glyphs.get(code)
            with self.subTest(code=code):
                if expected is None:
                    self.assertEqual(codes, [None] * 4)
                else:
                    self.assertEqual(codes, [expected[c] for c in ("Code4", "Code3", "Code2", "Code1")])

    def test_text_operators_and_version(self):
        self.assertEqual([row[0] for row in self.db.execute("SELECT OperID FROM qryTextOpers")],
                         [1, 2, 3, 4])
        steps = repository.schema_steps(REPO, repository.FOOD)
        self.assertEqual(self.db.execute("PRAGMA user_version").fetchone()[0], len(steps))


class BuildBehaviour(unittest.TestCase):
    def test_same_input_gives_the_same_file(self):
        with tempfile.TemporaryDirectory() as name:
            folder = pathlib.Path(name)
            _, first = build(folder, name="first.db")
            _, second = build(folder, name="second.db")
            digest = [hashlib.sha256(path.read_bytes()).hexdigest() for path in (first, second)]
            self.assertEqual(digest[0], digest[1])

    def test_unit_mismatch_fails_and_leaves_no_file(self):
        wrong = (SAMPLE / "nutrients.xml").read_text().replace(
            'name="Vitamin A" unit="IU"', 'name="Vitamin A" unit="&#181;g"')
        with tempfile.TemporaryDirectory() as name:
            status, output = build(pathlib.Path(name), nutrients_xml=wrong)
            self.assertEqual(status, 1)
            self.assertEqual(list(pathlib.Path(name).glob("*.db*")), [])

    def test_missing_jar_is_reported(self):
        with tempfile.TemporaryDirectory() as name:
            status = build_food_db.main(["--usda-jar", f"{name}/none.jar", "--app-jar", f"{name}/none.jar",
                                         "--output", f"{name}/out.db"])
            self.assertEqual(status, 1)


class FoodRows(unittest.TestCase):
    CODES = {"Energy": 208, "Fat": 204}

    def food(self, code=1, measures=(), values=None):
        return usda.Food(code, "Test food", tuple(measures), values or {"Energy": 100.0})

    def test_serving_choice(self):
        cases = [  # measures, expected serving
            ((), ("100 grams", 100.0)),
            ((usda.Measure(0.5, "cup", 120.0),), ("0.5 cup", 120.0)),
            ((usda.Measure(1.0, "slice", 0.0), usda.Measure(2.0, "oz", 56.7)), ("2 oz", 56.7)),
        ]
        for measures, expected in cases:
            with self.subTest(measures=measures):
                self.assertEqual(foods.serving(self.food(measures=measures)), expected)

    def test_user_food_codes_are_refused(self):
        for code in (100000, 100001, 1000000):
            with self.subTest(code=code), self.assertRaises(foods.DataError):
                foods.food_rows(self.food(code=code), self.CODES, {208, 204})
        self.assertIsNotNone(foods.food_rows(self.food(code=99999), self.CODES, {208, 204}))

    def test_names_lose_their_outer_blanks(self):
        # Some USDA names begin with a blank; a list sorted or grouped by the
        # first letter must see the name's first letter.
        for name in (" Cereals ready-to-eat, QUAKER", "Cereals ready-to-eat, QUAKER  ",
                     "\tCereals ready-to-eat, QUAKER"):
            with self.subTest(name=name):
                food = usda.Food(1, name, (), {"Energy": 100.0})
                hopdes, _ = foods.food_rows(food, self.CODES, {208, 204})
                self.assertEqual(hopdes[1:3], ("Cereals ready-to-eat, QUAKER",) * 2)

    def test_food_without_known_values_is_left_out(self):
        self.assertIsNone(foods.food_rows(self.food(values={"Ash": 1.0}), self.CODES, {208, 204}))


if __name__ == "__main__":
    unittest.main()
