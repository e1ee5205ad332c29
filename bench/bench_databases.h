#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "nutrients/nutrient_table_setup.h"
#include "platform/draw/fonts.h"
#include "shell/bas_rec.h"
#include "shell/schema/database_files.h"
#include "shell/shared_state.h"

namespace tavora::bench {

// The real food database (read-only, TAVORA_FOOD_DB) and a new user database
// in a temporary folder of this run, the nutrient table loaded and the bar
// fonts of the program folder known; the folder goes with the object.
class BenchDatabases {
  public:
    explicit BenchDatabases(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        shell::gFoodDbPath = TAVORA_FOOD_DB;
        shell::gFoodDb = db::Database::open(shell::gFoodDbPath, {.readOnly = true});
        schema::createDatabaseFile(folder_ / "Profiles.db", schema::DatabaseKind::Profiles).close();
        shell::gProfilesDb = shell::basRec::openLinkedDatabase(folder_ / "Profiles.db");
        nutrients::loadNutrientTable(shell::gFoodDb, nutrients::WorkingFields::Clear,
                                     [](const basic::Error&) {});
        const auto fonts = std::filesystem::path(TAVORA_FOOD_DB).parent_path() / "../fonts";
        for (const char* font : {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"})
            draw::Fonts::shared().addFontFile(fonts / font);
    }
    ~BenchDatabases() {
        shell::gFoodRegisterRs.reset();
        shell::gHopNutRs.reset();
        shell::gUserProfile2Rs.reset();
        shell::gProfilesDb.close();
        shell::gFoodDb.close();
        std::filesystem::remove_all(folder_);
    }
    BenchDatabases(const BenchDatabases&) = delete;
    BenchDatabases& operator=(const BenchDatabases&) = delete;

  private:
    std::filesystem::path folder_;
};

}  // namespace tavora::bench
