/*
 * Attaches a second SQLite file to an open connection and finds out which file is attached there.
 * The link is kept only in the connection's own list of databases, so linkFoodTables asks
 * linkedFoodPath before it keeps, moves or makes the link.
 */
#include "platform/db/food_link.h"

#include <array>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {
constexpr std::array foodTables{"HopDes", "HopNut", "NutDes"};
}

std::filesystem::path linkedFoodPath(Database& db) {
    const auto file =
        db.scalar("SELECT file FROM pragma_database_list WHERE name = ?", {foodSchema});
    return file.isNull() ? std::filesystem::path() : std::filesystem::path(file.toText());
}

void linkFoodTables(Database& db, const std::filesystem::path& foodDbPath) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(foodDbPath, error))
        throw basic::Error(err::CannotOpenFile,
                           "Could not find file '" + foodDbPath.string() + "'");
    const auto wanted = std::filesystem::weakly_canonical(foodDbPath, error);
    const auto current = linkedFoodPath(db);
    if (!current.empty()) {
        // This compares the files themselves, so another spelling of the attached path keeps the
        // link. If the comparison fails it gives false, and the link is moved.
        if (std::filesystem::equivalent(current, wanted, error))
            return;
        db.execute("DETACH DATABASE " + std::string(foodSchema));
    }
    db.execute("ATTACH DATABASE ? AS " + std::string(foodSchema), {wanted.string()});
    try {
        for (const char* table : foodTables) {
            const auto found = db.scalar("SELECT count(*) FROM " + std::string(foodSchema) +
                                             ".sqlite_master WHERE type = 'table' AND name = ? "
                                             "COLLATE NOCASE",
                                         {table});
            if (found.toInteger() == 0)
                throw basic::Error(err::TableNotFound, "The food database '" + wanted.string() +
                                                           "' has no table " + table);
        }
    } catch (...) {
        // Detach before the error goes on; else the next call with this path would find the link
        // in place and return without looking for the tables.
        db.execute("DETACH DATABASE " + std::string(foodSchema));
        throw;
    }
}

}  // namespace tavora::db
