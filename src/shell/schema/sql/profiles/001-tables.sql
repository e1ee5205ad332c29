-- User database Profiles.db: profiles and everything recorded per profile.
-- Text compared or sorted by SQL ignores letter case (COLLATE NOCASE).  Tables
-- are rowid tables: several readers take rows in the order they were stored.
-- Dates (DATE) are stored as 'YYYY-MM-DD', times (TIME) as 'HH:MM:SS'; yes/no is -1
-- or 0.

-- Column order is fixed: the profile grids hide columns 0 and 4.  Ids are
-- never reused, since rows of a deleted profile may survive elsewhere.
CREATE TABLE Users (
    UserID INTEGER PRIMARY KEY AUTOINCREMENT,
    FirstName TEXT COLLATE NOCASE,
    LastName TEXT COLLATE NOCASE,
    Gender TEXT COLLATE NOCASE,
    Password TEXT
);

-- Dated targets of a profile; the newest ProfDate is current.  PRTarget is
-- added by a later schema step (older files lack it).
CREATE TABLE UserProfile (
    UserID INTEGER NOT NULL,
    Weight REAL,
    WeightRate REAL,
    WeightGoal REAL,
    ActivityLvl INTEGER,
    Age INTEGER,
    TargetHR REAL,
    DietType TEXT COLLATE NOCASE,
    DietProgram INTEGER,
    TargetBF REAL,
    SustainCalories REAL,
    TargetCal REAL,
    ProfDate DATE,
    ProfTime TIME
);
CREATE INDEX UserProfile_User_Date ON UserProfile (UserID, ProfDate);

-- Nutrient targets of a profile, eighteen rows, read in stored order.
CREATE TABLE UserNutrLvl (
    "Date" DATE,
    UserID INTEGER NOT NULL,
    NutrCode INTEGER NOT NULL,
    InputValue REAL,
    Percent REAL,
    NutrLvl REAL
);
CREATE INDEX UserNutrLvl_NutrCode ON UserNutrLvl (NutrCode);
CREATE INDEX UserNutrLvl_User ON UserNutrLvl (UserID, NutrCode);

-- Dated body measures in inches; 0 means not measured.
CREATE TABLE Measurements (
    MeasureDate DATE,
    UserID INTEGER NOT NULL,
    RBicep REAL,
    RForearm REAL,
    RThigh REAL,
    RCalf REAL,
    Chest REAL,
    Waist REAL,
    Abdomen REAL,
    Buttocks REAL,
    Height REAL,
    CurrentBMI REAL,
    TargetBMI REAL,
    BodyFat REAL
);
CREATE INDEX Measurements_User_Date ON Measurements (UserID, MeasureDate);

-- The intake log: one row per recorded food.
CREATE TABLE UserRecorder (
    UserID INTEGER NOT NULL,
    RecDate DATE,
    RecTime TIME,
    ConDate DATE,
    MealID INTEGER,
    MealDesc TEXT COLLATE NOCASE,
    Calories REAL,
    Grams REAL,
    FoodCode INTEGER,
    Servings REAL,
    "Serving Size" TEXT COLLATE NOCASE,
    Notes TEXT COLLATE NOCASE,
    GlycemicRating TEXT COLLATE NOCASE,
    ProteinGrams REAL,
    FatGrams REAL,
    CarbGrams REAL,
    AlcoholGrams REAL
);
CREATE INDEX UserRecorder_User_Day ON UserRecorder (UserID, ConDate);
CREATE INDEX UserRecorder_Food ON UserRecorder (FoodCode);

-- Meal plan headers; plan numbers are unique over all profiles, never reused.
CREATE TABLE UserMealPlanIndex (
    MealPlanNumber INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID INTEGER NOT NULL,
    MealPlanName TEXT COLLATE NOCASE,
    RecDate DATE
);
CREATE INDEX UserMealPlanIndex_User ON UserMealPlanIndex (UserID);

-- The foods of a meal plan, read in stored order.
CREATE TABLE UserMealPlan (
    MealPlanNumber INTEGER NOT NULL,
    UserID INTEGER,
    MealID INTEGER,
    MealDesc TEXT COLLATE NOCASE,
    FoodCode INTEGER,
    Servings REAL,
    Serving_sz TEXT COLLATE NOCASE,
    Calories REAL,
    Weight_gm REAL,
    Notes TEXT COLLATE NOCASE,
    FoodName TEXT COLLATE NOCASE,
    FoodDesc TEXT COLLATE NOCASE,
    GI TEXT COLLATE NOCASE,
    FatGrams REAL,
    CarbGrams REAL,
    ProteinGrams REAL,
    AlcoholGrams REAL
);
CREATE INDEX UserMealPlan_Plan ON UserMealPlan (MealPlanNumber);
CREATE INDEX UserMealPlan_Food ON UserMealPlan (FoodCode);

-- At most one favourite per profile and food: a second one is a duplicate key.
CREATE TABLE Favorites (
    UserID INTEGER NOT NULL,
    FoodName TEXT COLLATE NOCASE,
    FoodCode INTEGER NOT NULL,
    FoodDesc TEXT COLLATE NOCASE,
    Serving_sz TEXT COLLATE NOCASE,
    Weight_gm REAL,
    Calories REAL,
    Deleted TEXT COLLATE NOCASE DEFAULT '0'
);
CREATE UNIQUE INDEX Favorites_User_Food ON Favorites (UserID, FoodCode);

-- Column order is fixed: rows are inserted by position.
CREATE TABLE GlycemicUserRate (
    UserID INTEGER NOT NULL,
    FoodCode INTEGER NOT NULL,
    UserRate TEXT COLLATE NOCASE
);
CREATE INDEX GlycemicUserRate_User_Food ON GlycemicUserRate (UserID, FoodCode);

CREATE TABLE WaterCoffee (
    UserID INTEGER NOT NULL,
    ConDate DATE,
    Glasses INTEGER,
    Cups INTEGER
);
CREATE INDEX WaterCoffee_User_Day ON WaterCoffee (UserID, ConDate);

CREATE TABLE MPWaterCoffee (
    UserID INTEGER NOT NULL,
    MealPlanNum INTEGER NOT NULL,
    Glasses INTEGER,
    Cups INTEGER
);

-- Duplicates allowed; items are deleted by their text.
CREATE TABLE ShoppingList (
    UserID INTEGER NOT NULL,
    FoodItem TEXT COLLATE NOCASE
);
CREATE INDEX ShoppingList_User ON ShoppingList (UserID);

-- The meal times, read in MealID order; at most eight names of 20 characters.
CREATE TABLE Meals (
    MealID INTEGER PRIMARY KEY,
    MealDesc TEXT COLLATE NOCASE
);
CREATE INDEX Meals_MealID ON Meals (MealID);

-- The user's own foods, shared by all profiles: codes 100001..1000000.
CREATE TABLE NewFoodDes (
    FoodCode INTEGER PRIMARY KEY,
    FoodName TEXT COLLATE NOCASE,
    FoodDesc TEXT COLLATE NOCASE,
    Mfg TEXT COLLATE NOCASE,
    SrcCode INTEGER,
    Deleted TEXT COLLATE NOCASE DEFAULT '0',
    Serving_sz TEXT COLLATE NOCASE,
    Weight_gm REAL,
    Serv_Container REAL,
    Calories REAL,
    Calories_Fat REAL,
    Ingredients TEXT,
    AddDate DATE,
    ModDate DATE
);
CREATE INDEX NewFoodDes_FoodName ON NewFoodDes (FoodName);

-- At most one value per user food and nutrient.
CREATE TABLE NewFoodNutr (
    FoodCode INTEGER NOT NULL,
    NutrCode INTEGER NOT NULL,
    NutrVal REAL,
    NutrDV REAL,
    PRIMARY KEY (FoodCode, NutrCode)
);
CREATE INDEX NewFoodNutr_FoodCode ON NewFoodNutr (FoodCode);

CREATE TABLE PrintQueue (
    UserID INTEGER,
    FoodCode INTEGER,
    FoodDesc TEXT COLLATE NOCASE,
    FoodName TEXT COLLATE NOCASE,
    Serving_sz TEXT COLLATE NOCASE,
    Weight_gm REAL,
    Calories REAL,
    RegSource TEXT COLLATE NOCASE
);

-- Foods picked for comparison; the same food may be listed twice.
CREATE TABLE FairCompare (
    ProfileID INTEGER NOT NULL,
    FoodCode INTEGER,
    FoodName TEXT COLLATE NOCASE,
    Serving_sz TEXT COLLATE NOCASE,
    Weight_gm REAL,
    Calories REAL,
    GI TEXT COLLATE NOCASE,
    FatGrams REAL,
    CarbGrams REAL,
    ProGrams REAL,
    AlcGrams REAL
);
CREATE INDEX FairCompare_Profile ON FairCompare (ProfileID);

-- Exercise types, shared by all profiles.  The exercise list hides the second
-- and third columns, so it shows the name and the calories per hour.  New
-- types get the highest number + 1; names beginning "*" have no burn rule.
CREATE TABLE Exercises (
    ExerciseName TEXT COLLATE NOCASE,
    ExerciseNumber INTEGER PRIMARY KEY,
    Delta REAL,
    BaseCalories REAL
);
CREATE INDEX Exercises_Name ON Exercises (ExerciseName);

-- The exercise log; its grid shows the columns in this order.  TargetDuration
-- is added last by a later schema step (older files lack it).
CREATE TABLE UserExerLog (
    UserID INTEGER NOT NULL,
    ExerciseID INTEGER,
    ExerciseName TEXT COLLATE NOCASE,
    ExerDate DATE,
    "Present Weight" REAL,
    Duration TEXT,
    TargetCalories REAL,
    HeartRate REAL,
    Sets INTEGER,
    W INTEGER NOT NULL DEFAULT 0,
    C INTEGER NOT NULL DEFAULT 0,
    Distance TEXT,
    Repetitions REAL,
    Calories INTEGER
);
CREATE INDEX UserExerLog_User_Date ON UserExerLog (UserID, ExerDate);

-- Exactly three columns in this order: rows are inserted by position.
CREATE TABLE Journal (
    UserID INTEGER NOT NULL,
    "Date" DATE NOT NULL,
    Journal TEXT
);
CREATE INDEX Journal_User_Date ON Journal (UserID, "Date");

-- One row per profile and day (ProgDate 'm/d/yy', compared as text).
CREATE TABLE Progress (
    UserID INTEGER NOT NULL,
    ProgDate TEXT NOT NULL,
    Improving TEXT,
    NotImproving TEXT,
    Symptoms TEXT,
    Other TEXT,
    Goal1 TEXT,
    Goal2 TEXT,
    Goal3 TEXT,
    Rewards TEXT,
    LastGoal1Achieved TEXT,
    LastGoal2Achieved TEXT,
    LastGoal3Achieved TEXT,
    DietTip0 INTEGER DEFAULT 0,
    DietTip1 INTEGER DEFAULT 0,
    DietTip2 INTEGER DEFAULT 0,
    DietTip3 INTEGER DEFAULT 0,
    DietTip4 INTEGER DEFAULT 0,
    DietTip5 INTEGER DEFAULT 0,
    DietTip6 INTEGER DEFAULT 0,
    DietTip7 INTEGER DEFAULT 0,
    DietTip8 INTEGER DEFAULT 0,
    DietTip9 INTEGER DEFAULT 0,
    DietTip10 INTEGER DEFAULT 0,
    DietTip11 INTEGER DEFAULT 0,
    DietTip12 INTEGER DEFAULT 0,
    DietTip13 INTEGER DEFAULT 0,
    DietTip14 INTEGER DEFAULT 0,
    DietTip15 INTEGER DEFAULT 0,
    DietTip16 INTEGER DEFAULT 0,
    DietTip17 INTEGER DEFAULT 0
);
CREATE INDEX Progress_User_Date ON Progress (UserID, ProgDate);

-- Web account of a profile; the password is stored protected.
CREATE TABLE Sync (
    UserId INTEGER NOT NULL,
    SyncUsername TEXT COLLATE NOCASE,
    SyncPassword TEXT
);
CREATE INDEX Sync_User ON Sync (UserId);
