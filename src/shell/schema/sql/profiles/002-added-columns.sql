-- Columns added after the first release; appended last, as the start-up
-- upgrade of an older file appends them.  A column that is already there is
-- left alone.
ALTER TABLE UserProfile ADD COLUMN PRTarget INTEGER;
ALTER TABLE UserExerLog ADD COLUMN TargetDuration INTEGER;
