#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

#include "shell/medical_files.h"

namespace tavora::shell {

// A table that holds rows of one profile, and the column naming it.  The
// recipe tables live in the attached schema "recipes".
struct ProfileTable {
    std::string_view table;
    std::string_view column;
};

// Every table of the user and recipe databases that carries a profile's
// id.  The foods of the profile's meal plans and recipes go with their plan
// or recipe.
std::span<const ProfileTable> profileTables();

// Deletes a profile that is not the current one: every row of the user and
// recipe databases carrying its id (the recipes it created with their
// ingredients, for everyone), in one transaction over both files, and its
// medical database file.  The medical file is moved aside first and put back
// when anything fails, so a failure raises its error with nothing deleted
// (after a kill, start-up puts it back or removes it, by whether the rows
// were committed).
// Gives the error of removing the moved-aside medical file once the rows are
// gone (no error when it went or there was none).
std::error_code deleteProfile(std::int32_t userId);

}  // namespace tavora::shell
