#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/db/database.h"

// The medical database of each profile, MedCheck<id>.db in the data folder,
// and the names it has while a new profile is saved or a profile deleted.
namespace tavora::shell {

std::filesystem::path medCheckPath(const std::filesystem::path& dataFolder, std::int32_t userId);
// In gDataFolder.
std::filesystem::path medCheckPath(std::int32_t userId);

// Whether `path` names a profile's medical file ("MedCheck<id>.db").
bool isMedCheckFile(const std::filesystem::path& path);

// The new profile's copy of the template until its rows are committed.
std::filesystem::path newMedCheckPath(const std::filesystem::path& medCheck);
// A deleted profile's file until the deletion is committed.
std::filesystem::path deletingMedCheckPath(const std::filesystem::path& medCheck);

// Finishes what a save or a deletion that never ended (the program killed,
// the power gone) left of the medical files in the data folder.  A file set
// aside by a deletion goes back when its profile is still there and is
// removed when the profile is gone.  A new profile's copy is put in place
// when the profile's rows were committed, and removed when they were not or
// the profile has its file already.  For start-up, under the single-copy
// lock and before any screen opens a medical file.
void finishMedicalFileMoves(const std::filesystem::path& dataFolder, db::Database& profiles);

}  // namespace tavora::shell
