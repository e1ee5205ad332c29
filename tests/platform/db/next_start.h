#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/db/repair/program_schema.h"
#include "platform/db/repair/start_up_check.h"

namespace tavora::db::testing {

// What the next start finds of a repair's result, as start-up checks a
// person's file (checkAtStart): nothing to repair again.
inline void expectSoundAtNextStart(const std::filesystem::path& path, const std::string& what,
                                   const ProgramSchema& programSchema) {
    const FileCheck check = checkAtStart(path, programSchema, true);
    EXPECT_FALSE(check.damage.has_value())
        << what << ": the next start finds " << check.damage.value_or("");
}

}  // namespace tavora::db::testing
