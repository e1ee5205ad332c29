#include "shell/bas_rec.h"

#include "platform/basic/text.h"
#include "platform/db/food_link.h"
#include "platform/db/maintenance.h"
#include "platform/db/result_codes.h"
#include "platform/ui/host.h"
#include "shell/bas_err_handler.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::shell::basRec {

db::OpenOptions foodDbOptions() {
    db::OpenOptions options;
    options.connect = ";pwd=" + gFoodDbPassword;
    return options;
}

db::Database openLinkedDatabase(const std::filesystem::path& path) {
    db::Database database = db::Database::open(path);
    db::linkFoodTables(database, gFoodDbPath);
    return database;
}

void testOpen(const std::filesystem::path& path, const db::OpenOptions& options) {
    try {
        auto database = db::Database::open(path, options);
        // The engine reads pages only when they are used: the check reads
        // them all, so a damaged page shows now and not in the middle of work.
        const bool damaged = !db::integrityProblems(database).empty();
        database.close();
        if (!damaged) {
            return;
        }
    } catch (const basic::Error& error) {
        if (error.number() != basic::err::DatabaseDamaged) {
            throw;
        }
    }
    dbRepair(path);
}

bool dbRepair(const std::filesystem::path& path) {
    basErrHandler::TracedScope trace("dbRepair");
    try {
        db::repairAndCompact(path);
    } catch (const std::exception&) {
        basic::Error error = currentError();
        basErrHandler::f_ShowError(error.number(), error.description(),
                                   basErrHandler::ErrorMode::Fatal);
    }
    return true;
}

void subRelinkTables() {
    for (const auto& path : {gProfilesDbPath, gRecipesDbPath}) {
        openLinkedDatabase(path).close();
    }
}

void subUpgradeProfilesDb(db::Database& profilesDb) {
    if (!profilesDb.columnExists("UserProfile", "PRTarget")) {
        profilesDb.execute("ALTER TABLE UserProfile ADD COLUMN PRTarget INTEGER");
    }
    if (!profilesDb.columnExists("UserExerLog", "TargetDuration")) {
        profilesDb.execute("ALTER TABLE UserExerLog ADD COLUMN TargetDuration INTEGER");
    }
}

int RSOpen(std::string_view dbPath, std::string_view source, int rsType, db::Database& db,
           std::optional<db::Recordset>& rs, const db::Params& params) {
    basErrHandler::TracedScope trace("RecLib.RSOpen");
    try {
        const std::string path = basic::trim(dbPath);
        if (!path.empty()) {
            db = db::Database::open(path);
        }
        rs.emplace(db.openRecordset(source, static_cast<db::RecordsetType>(rsType), params));
        return 0;
    } catch (const std::exception&) {
        if (!db.isOpen()) {
            throw;
        }
        basic::Error error = currentError();
        ui::msgBox(basErrHandler::errorBoxText(error.number(), error.description()) +
                       "\r\nDatabase:\t" + db.path().string() + "\r\n",
                   ui::Buttons::OK, ui::Icon::Critical,
                   std::string(ui::ProgramTitle) + " - Exiting Program");
        return error.number();
    }
}

}  // namespace tavora::shell::basRec
