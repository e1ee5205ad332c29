-- Main food database ZLT10000.db: main foods, their nutrient values, the
-- nutrient definitions and the operators of the advanced food finder.
-- Text compared or sorted by SQL ignores letter case (COLLATE NOCASE).

-- One row per main food; codes lie outside the user-food range 100000..1000000.
-- Deleted '1' hides a food (the pantry writes it, so the file stays writable).
CREATE TABLE HopDes (
    FoodCode INTEGER PRIMARY KEY,
    FoodName TEXT COLLATE NOCASE,
    FoodDesc TEXT COLLATE NOCASE,
    Serving_sz TEXT COLLATE NOCASE,
    Weight_gm REAL,
    Calories REAL,
    Deleted TEXT COLLATE NOCASE DEFAULT '0'
);
CREATE INDEX HopDes_FoodName ON HopDes (FoodName);

-- Nutrient amounts in one serving of the food (the serving of HopDes),
-- stored in key order so that one food's rows lie together.
CREATE TABLE HopNut (
    FoodCode INTEGER NOT NULL,
    NutrCode INTEGER NOT NULL,
    NutrVal REAL,
    PRIMARY KEY (FoodCode, NutrCode)
) WITHOUT ROWID;

-- Nutrient definitions, loaded in NutrOrder order: position 1 is energy.
-- Color is a 24-bit value with red in the low byte.  Code4..Code1 are the
-- full, three-quarter, half and quarter glyphs of the bar fonts.
CREATE TABLE NutDes (
    NutrCode INTEGER NOT NULL,
    NutrDesc TEXT COLLATE NOCASE,
    NutrName TEXT COLLATE NOCASE,
    MyGroup INTEGER NOT NULL,
    "Group" TEXT,
    NutrOrder INTEGER NOT NULL,
    Val_Bar REAL,
    NutrUOM TEXT,
    Code4 TEXT,
    Code3 TEXT,
    Code2 TEXT,
    Code1 TEXT,
    Color INTEGER NOT NULL,
    USRDI REAL
);
CREATE INDEX NutDes_NutrCode ON NutDes (NutrCode);
CREATE INDEX NutDes_NutrOrder ON NutDes (NutrOrder);

-- Text operators of the advanced food finder, read through qryTextOpers.
CREATE TABLE TextOpers (
    OperID INTEGER PRIMARY KEY,
    Operator TEXT
);
CREATE VIEW qryTextOpers AS SELECT OperID, Operator FROM TextOpers ORDER BY OperID;
