"""Turns USDA foods (amounts per 100 g) into HopDes and HopNut rows.

The values of a main food are given for one serving: the food's first
household measure (text and grams), or "100 grams" when it has none.  Only
the nutrients of NutDes are kept; a nutrient the food file does not list is
unknown and gets no row (it is not 0).
"""

ENERGY = 208
CARBOHYDRATE = 205
FIBRE = 291
SUGARS = 241
OTHER_CARBOHYDRATE = 299

# USDA numbers that NutDes keeps under another code.
RENUMBERED = {269: SUGARS}
# Unit spellings of the source that NutDes writes otherwise.
UNIT_SPELLING = {"\u00b5g": "mcg"}

USER_FOOD_CODES = range(100000, 1000000 + 1)


class DataError(Exception):
    """The source data does not fit the nutrient model."""


def nutrient_codes(nutrients, nutdes_units):
    """Source nutrient name -> NutDes code, for the nutrients NutDes models.

    nutrients: name -> usda.Nutrient; nutdes_units: NutrCode -> NutrUOM.
    A unit that differs from the NutDes unit is an error, never converted
    silently.
    """
    codes = {}
    for nutrient in sorted(nutrients.values(), key=lambda n: n.name):
        code = RENUMBERED.get(nutrient.usda, nutrient.usda)
        if code not in nutdes_units:
            continue
        unit = UNIT_SPELLING.get(nutrient.unit, nutrient.unit)
        if unit != nutdes_units[code]:
            raise DataError(f"{nutrient.name} ({nutrient.usda}) is given in {nutrient.unit}, "
                            f"NutDes {code} is in {nutdes_units[code]}")
        if code in codes.values():
            raise DataError(f"two source nutrients map to NutDes {code}")
        codes[nutrient.name] = code
    return codes


def amount_text(amount):
    """1.0 -> "1", 0.5 -> "0.5"."""
    return f"{amount:g}"


def serving(food):
    """(Serving_sz, Weight_gm) of the food's values."""
    for measure in food.measures:
        if measure.amount > 0 and measure.grams > 0:
            return f"{amount_text(measure.amount)} {measure.name}", measure.grams
    return "100 grams", 100.0


def rounded(value):
    """Four significant digits: enough for any bar, and stable text in the file."""
    return float(f"{value:.4g}")


def values_per_100g(food, codes):
    values = {codes[name]: amount for name, amount in food.per_100g.items() if name in codes}
    parts = (CARBOHYDRATE, FIBRE, SUGARS)
    if all(code in values for code in parts):
        other = values[CARBOHYDRATE] - values[FIBRE] - values[SUGARS]
        values[OTHER_CARBOHYDRATE] = max(0.0, other)
    return values


def food_rows(food, codes, modelled_codes):
    """(HopDes row, HopNut rows) of one food, or None when no value of it is known."""
    if food.code in USER_FOOD_CODES:
        raise DataError(f"food {food.code} lies in the user-food range")
    serving_text, grams = serving(food)
    factor = grams / 100.0
    per_100g = values_per_100g(food, codes)
    values = {code: rounded(amount * factor)
              for code, amount in per_100g.items() if code in modelled_codes}
    if not values:
        return None
    calories = values.get(ENERGY)
    name = food.name.strip()  # a few USDA names begin with a blank
    hopdes = (food.code, name, name, serving_text, grams, calories, "0")
    hopnut = [(food.code, code, value) for code, value in sorted(values.items())]
    return hopdes, hopnut
