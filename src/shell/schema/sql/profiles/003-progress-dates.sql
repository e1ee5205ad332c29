-- The progress checker's day becomes a real date.  Earlier files kept it as
-- 'm/d/yy' text, which sorted 10/1/02 before 9/30/02; such texts are turned
-- into dates (two-digit years 00-29 in this century, 30-99 in the last), and
-- a text that does not read as a day is kept as it was.  Each row keeps its
-- rowid, so that the step taken again (under a version older than the file)
-- leaves every row as it was.
CREATE TABLE Progress_Dated (
    UserID INTEGER NOT NULL,
    ProgDate DATE NOT NULL,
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
WITH first AS (
    SELECT rowid AS id, ProgDate AS day, instr(ProgDate, '/') AS slash FROM Progress
), second AS (
    SELECT id, day, substr(day, 1, slash - 1) AS m, substr(day, slash + 1) AS rest
    FROM first WHERE slash > 1
), parts AS (
    SELECT id, day, m, substr(rest, 1, instr(rest, '/') - 1) AS d,
           substr(rest, instr(rest, '/') + 1) AS y
    FROM second WHERE instr(rest, '/') > 1
), converted AS (
    SELECT id, printf('%04d-%02d-%02d',
                      CASE WHEN length(y) <= 2 AND CAST(y AS INTEGER) < 30
                                THEN 2000 + CAST(y AS INTEGER)
                           WHEN length(y) <= 2 THEN 1900 + CAST(y AS INTEGER)
                           ELSE CAST(y AS INTEGER) END,
                      CAST(m AS INTEGER), CAST(d AS INTEGER)) AS iso
    FROM parts
    WHERE m NOT GLOB '*[^0-9]*' AND d NOT GLOB '*[^0-9]*' AND y NOT GLOB '*[^0-9]*'
      AND length(y) BETWEEN 1 AND 4
      AND CAST(m AS INTEGER) BETWEEN 1 AND 12 AND CAST(d AS INTEGER) BETWEEN 1 AND 31
)
INSERT INTO Progress_Dated (
    rowid, UserID, ProgDate, Improving, NotImproving, Symptoms, Other, Goal1, Goal2, Goal3,
    Rewards, LastGoal1Achieved, LastGoal2Achieved, LastGoal3Achieved,
    DietTip0, DietTip1, DietTip2, DietTip3, DietTip4, DietTip5, DietTip6, DietTip7, DietTip8,
    DietTip9, DietTip10, DietTip11, DietTip12, DietTip13, DietTip14, DietTip15, DietTip16,
    DietTip17
)
SELECT p.rowid, p.UserID, coalesce(c.iso, p.ProgDate), p.Improving, p.NotImproving, p.Symptoms, p.Other,
       p.Goal1, p.Goal2, p.Goal3, p.Rewards,
       p.LastGoal1Achieved, p.LastGoal2Achieved, p.LastGoal3Achieved,
       p.DietTip0, p.DietTip1, p.DietTip2, p.DietTip3, p.DietTip4, p.DietTip5,
       p.DietTip6, p.DietTip7, p.DietTip8, p.DietTip9, p.DietTip10, p.DietTip11,
       p.DietTip12, p.DietTip13, p.DietTip14, p.DietTip15, p.DietTip16, p.DietTip17
FROM Progress AS p LEFT JOIN converted AS c ON c.id = p.rowid
ORDER BY p.rowid;
DROP TABLE Progress;
ALTER TABLE Progress_Dated RENAME TO Progress;
CREATE INDEX Progress_User_Date ON Progress (UserID, ProgDate);
