-- Medical statistics template MedCheckTemplate.db, copied per profile.
-- Each statistic table: a hidden key column first, then Date, Time and the
-- values in chart order.  Rows are read ORDER BY Date, Time.

CREATE TABLE "Blood Pressure" (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Date" DATE,
    "Time" TIME,
    Systolic REAL,
    Diastolic REAL,
    "Pulse Rate" REAL
);
CREATE TABLE "Blood Glucose" (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Date" DATE,
    "Time" TIME,
    Value REAL
);
CREATE TABLE Insulin (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Date" DATE,
    "Time" TIME,
    Value REAL
);
CREATE TABLE Cholesterol (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Date" DATE,
    "Time" TIME,
    Total REAL,
    LDL REAL,
    HDL REAL,
    VLDL REAL
);
CREATE TABLE "CD4 T-Cell Count" (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Date" DATE,
    "Time" TIME,
    Value REAL
);

-- One row per statistic: Name equals the statistic's table name.
CREATE TABLE UOM (
    Name TEXT PRIMARY KEY COLLATE NOCASE,
    UOM TEXT,
    "Reference High" REAL,
    "Reference Low" REAL,
    ScaleMax REAL,
    ScaleMin REAL,
    Delta REAL
);
