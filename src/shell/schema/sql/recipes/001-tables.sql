-- Recipe database Recipes.db, shared by all profiles.

-- Exactly seven columns: RecipeID first and RecipeName second, because the
-- recipe lists hide and show columns by position.  Ids are never reused.
CREATE TABLE Recipe (
    RecipeID INTEGER PRIMARY KEY AUTOINCREMENT,
    RecipeName TEXT COLLATE NOCASE,
    RecipeDesc TEXT COLLATE NOCASE,
    Servings REAL,
    Preparation TEXT,
    ProfileID INTEGER,
    RecipeNotes TEXT
);
CREATE INDEX Recipe_Profile ON Recipe (ProfileID);

-- One row per ingredient; a recipe holds a food at most once, so a second
-- insert of the same food fails as a duplicate key.
CREATE TABLE RecipeFood (
    RecipeID INTEGER NOT NULL,
    FoodCode INTEGER NOT NULL,
    FoodName TEXT COLLATE NOCASE,
    Serving_sz TEXT COLLATE NOCASE,
    Servings REAL,
    Calories REAL,
    Grams REAL,
    GI TEXT COLLATE NOCASE,
    FatGrams INTEGER,
    CarbGrams INTEGER,
    ProteinGrams INTEGER,
    AlcGrams INTEGER
);
CREATE UNIQUE INDEX RecipeFood_Recipe_Food ON RecipeFood (RecipeID, FoodCode);
CREATE INDEX RecipeFood_Food ON RecipeFood (FoodCode);
