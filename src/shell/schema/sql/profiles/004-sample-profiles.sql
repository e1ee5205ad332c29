-- Sample profiles: a new data folder ships a few made-up profiles that the
-- user can review and take over.  Sample is -1 for such a profile and 0 for
-- the user's own; every profile of an older file is the user's own.
ALTER TABLE Users ADD COLUMN Sample INTEGER NOT NULL DEFAULT 0;
