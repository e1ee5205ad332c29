#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "nutrients/nutrient_table_setup.h"
#include "platform/draw/fonts.h"
#include "shell/bas_rec.h"
#include "shell/shared_state.h"
#include "support/test_data_folder.h"

namespace tavora::nutrients::testing {

// Foods of the real database the screens are shown with.
constexpr std::int32_t kCheddar = 1009;
constexpr std::int32_t kRawApple = 9003;

// The program's real bar fonts and food database (read-only) with the
// nutrient table loaded, and the test folder's user database.
inline void openRealFoods(const testsupport::TestDataFolder& data) {
    const auto bin = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
    for (const char* font : {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"})
        draw::Fonts::shared().addFontFile(bin / "fonts" / font);
    shell::gFoodDbPath = bin / "data/ZLT10000.db";
    shell::gFoodDb = db::Database::open(shell::gFoodDbPath, {.readOnly = true});
    shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
    loadNutrientTable(shell::gFoodDb, WorkingFields::Clear,
                      [](const basic::Error& error) { ADD_FAILURE() << error.description(); });
}

}  // namespace tavora::nutrients::testing
