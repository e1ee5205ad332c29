#include "shell/bas_rec.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/basic/text.h"
#include "platform/db/food_link.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/repair.h"
#include "platform/db/repair/start_up_check.h"
#include "platform/db/result_codes.h"
#include "platform/ui/host.h"
#include "shell/bas_err_handler.h"
#include "shell/medical_files.h"
#include "shell/schema/data_folder.h"
#include "shell/schema/schema.h"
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

namespace {

// Names on standard error, at each start, what of the file this SQLite
// cannot compute and its check took stand-ins for.
void tellStandIns(const std::filesystem::path& path, const db::FileCheck& check) {
    if (check.standIns.empty())
        return;
    const auto listed = [](const std::vector<std::string>& items) {
        std::string text;
        for (const auto& item : items)
            text += (text.empty() ? "" : ", ") + item;
        return text;
    };
    std::cerr << "Tavora: '" << path.string() << "' uses what this SQLite lacks ("
              << listed(check.standIns) << "); its check took stand-ins for them in: "
              << listed(check.usingStandIns) << ".\n";
}

}  // namespace

void testOpen(const std::filesystem::path& path, const db::OpenOptions& options) {
    bool damaged = true;
    try {
        db::Database::open(path, options).close();
        // The engine reads pages only when they are used: the check reads
        // them all, so a damaged page shows now and not in the middle of work.
        // The person's own files are checked whole, each index entry against
        // its row: a page written where another belongs, or an older copy of
        // it, reads as a sound page, and only the indexes tell.  The shipped
        // food database has its pages checked.  A schema version its list of
        // tables gainsays is damaged too, and so is one of the person's own
        // files where a table's tree holds another table's records (see
        // checkAtStart).
        const db::FileCheck check =
            db::checkAtStart(path, programSchemaOf(path), path != gFoodDbPath);
        tellStandIns(path, check);
        damaged = check.damage.has_value();
    } catch (const basic::Error& error) {
        if (error.number() != basic::err::DatabaseDamaged) {
            throw;
        }
    }
    if (damaged) {
        dbRepair(path);
    }
}

namespace {

// Said once, after a repair that could not read every row or could not
// tell the table of some.
void reportLostRows(const std::filesystem::path& path, const db::RepairResult& result) {
    std::string text = "'";
    text += path.string();
    text += "' was damaged and has been repaired";
    if (!result.lost.empty()) {
        text += ", but rows that could not be read are lost:\r\n";
        for (const auto& table : result.lost) {
            text += "    ";
            text += table.table;
            text += ": ";
            text += table.before < 0 ? std::string("an unknown number of rows")
                                     : std::to_string(table.before - table.after) + " of " +
                                           std::to_string(table.before) + " rows";
            text += "\r\n";
        }
    } else {
        text += ".\r\n";
    }
    const auto rowsText = [](std::int64_t rows) {
        return std::to_string(rows) + (rows == 1 ? " row" : " rows");
    };
    for (const auto& [table, rows] : result.setAsideFrom) {
        text += "    ";
        text += table;
        text += ": ";
        text += rowsText(rows);
        text +=
            std::find(result.emptied.begin(), result.emptied.end(), table) != result.emptied.end()
                ? " set aside, every row it held: its repaired copy did not read back as "
                  "written\r\n"
                : " set aside that it may never have held or may no longer hold\r\n";
    }
    if (result.ownedByNoTable > 0) {
        text += "    ";
        text += rowsText(result.ownedByNoTable);
        text += " set aside that no table can be shown to own\r\n";
    }
    for (const auto& object : result.notMade) {
        text += "    ";
        text += object.name;
        text += ": ";
        text += object.what;
        text += "\r\n";
    }
    if (result.tablesMissing)
        text +=
            "Some of the list of tables could not be read: tables it named may be missing, "
            "their rows among those kept apart.\r\n";
    if (result.unplacedRows > 0) {
        text += rowsText(result.unplacedRows);
        text += " that could not be placed in a table with certainty are kept apart in '";
        text += result.unplacedFile.string();
        text += "'.\r\n";
    }
    text += "The damaged file is kept as '";
    text += result.keptOriginal.string();
    text += "'.";
    ui::msgBox(text, ui::Buttons::OK, ui::Icon::Exclamation, ui::ProgramTitle);
}

// The shipped food database is laid out afresh rather than kept with rows
// missing: the damaged file goes aside and the user is told how to get a new
// one.
std::string foodDbSetAside(const std::filesystem::path& path, const std::string& reason) {
    const auto aside = db::setAside(path);
    return reason + ".  The food database has been moved to '" + aside.string() +
           "'; your own data is untouched.  Lay out a fresh copy of it with the data-folder "
           "installer, tavora-setup-data (it never overwrites a file), then start Tavora again.";
}

// Said once, after a file of which no row could be read was replaced by a
// new one.
void reportNewFile(const std::filesystem::path& path, const db::RepairResult& result) {
    ui::msgBox('\'' + path.string() +
                   "' was damaged and none of its rows could be read: a new, empty file has "
                   "been made in its place.\r\nThe damaged file is kept as '" +
                   result.keptOriginal.string() + "'.",
               ui::Buttons::OK, ui::Icon::Exclamation, ui::ProgramTitle);
}

// The kind of database the program makes the file at `path`: the food,
// user and recipe databases and each profile's medical file (made from the
// template); none for any other file.
std::optional<schema::DatabaseKind> kindOf(const std::filesystem::path& path) {
    if (path == gFoodDbPath)
        return schema::DatabaseKind::Food;
    if (path == gProfilesDbPath)
        return schema::DatabaseKind::Profiles;
    if (path == gRecipesDbPath)
        return schema::DatabaseKind::Recipes;
    if (isMedCheckFile(path))
        return schema::DatabaseKind::MedCheckTemplate;
    return std::nullopt;
}

}  // namespace

db::ProgramSchema programSchemaOf(const std::filesystem::path& path) {
    const auto kind = kindOf(path);
    if (!kind)
        return {};
    return {schema::currentVersion(*kind),
            [kind = *kind](db::Database& database, int version) {
                schema::createAtVersion(database, kind, version);
            },
            [kind = *kind](std::int64_t headerVersion) {
                schema::refuseNewerRelease(kind, headerVersion);
            },
            [kind = *kind, folder = path.parent_path()](const std::filesystem::path& file) {
                schema::createDataFolderFile(file, kind, folder).close();
            }};
}

namespace {

// A repair whose result does not read back is the repair's own fault, not
// the file's, and the file is as it was: repaired again at once with every
// row of the tables named set aside, those of each earlier try as well,
// until it reads back, so that the file opens and the next start finds it
// sound.  One that names no table not already emptied is raised.
db::RepairResult repairReadBack(const std::filesystem::path& path, db::RepairScope scope,
                                const db::ProgramSchema& programSchema) {
    std::vector<std::string> emptied;
    for (;;) {
        try {
            return db::repairAndCompact(path, scope, programSchema, emptied);
        } catch (const db::TablesNotReadBack& error) {
            const std::size_t before = emptied.size();
            for (const auto& table : error.tables())
                if (std::find(emptied.begin(), emptied.end(), table) == emptied.end())
                    emptied.push_back(table);
            if (emptied.size() == before)
                throw;
        }
    }
}

}  // namespace

bool dbRepair(const std::filesystem::path& path) {
    basErrHandler::TracedScope trace("dbRepair");
    const bool food = path == gFoodDbPath;
    try {
        const auto scope = food ? db::RepairScope::KeepEveryRow : db::RepairScope::SalvageRows;
        const auto programSchema = programSchemaOf(path);
        const db::RepairResult result = repairReadBack(path, scope, programSchema);
        if (result.madeAfresh) {
            reportNewFile(path, result);
        } else if (!result.lost.empty() || result.unplacedRows > 0 || result.tablesMissing ||
                   !result.notMade.empty()) {
            reportLostRows(path, result);
        }
    } catch (const std::exception&) {
        basic::Error error = currentError();
        std::string text = error.description();
        if (food && error.number() == basic::err::DatabaseDamaged) {
            try {
                text = foodDbSetAside(path, text);
            } catch (const std::exception&) {
                // Left in place: the box still names it.
            }
        }
        basErrHandler::f_ShowError(error.number(), text, basErrHandler::ErrorMode::Fatal);
    }
    return true;
}

void subRelinkTables() {
    for (const auto& path : {gProfilesDbPath, gRecipesDbPath}) {
        openLinkedDatabase(path).close();
    }
}

void subUpgradeProfilesDb(db::Database& profilesDb) {
    schema::createOrUpgrade(profilesDb, schema::DatabaseKind::Profiles);
}

int RSOpen(std::string_view dbPath, std::string_view source, int rsType, db::Database& db,
           std::optional<db::Recordset>& rs, const db::Params& params) {
    basErrHandler::TracedScope trace("RecLib.RSOpen");
    try {
        const std::string path = basic::trim(dbPath);
        if (!path.empty()) {
            db = openLinkedDatabase(path);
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
