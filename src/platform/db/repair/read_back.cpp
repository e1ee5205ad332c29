#include "platform/db/repair/read_back.h"

#include "platform/db/database.h"
#include "platform/db/like_builder.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

std::string textOf(const std::filesystem::path& original, const std::vector<std::string>& tables) {
    std::string names;
    for (const auto& table : tables)
        names += (names.empty() ? "" : ", ") + table;
    return "The repaired copy of '" + original.string() +
           "' does not hold the rows written into the table" + (tables.size() == 1 ? " " : "s ") +
           names;
}

}  // namespace

TablesNotReadBack::TablesNotReadBack(const std::filesystem::path& original,
                                     std::vector<std::string> tables)
    : basic::Error(err::DatabaseDamaged, textOf(original, tables)), tables_(std::move(tables)) {}

std::vector<std::string> tablesNotReadBack(const std::filesystem::path& result,
                                           const std::map<std::string, std::int64_t>& rows) {
    std::vector<std::string> differing;
    auto db = Database::open(result, {.readOnly = true});
    for (const auto& [table, written] : rows) {
        try {
            if (db.scalar("SELECT count(*) FROM main." + quoteIdentifier(table) + " NOT INDEXED")
                    .toInteger() == written)
                continue;
        } catch (const basic::Error& error) {
            if (error.number() != err::DatabaseDamaged && error.number() != err::TableNotFound)
                throw;
        }
        differing.push_back(table);
    }
    return differing;
}

}  // namespace tavora::db
