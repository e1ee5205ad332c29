#include "platform/db/repair/read_back.h"

#include <set>
#include <utility>

#include "platform/basic/text.h"
#include "platform/db/database.h"
#include "platform/db/like_builder.h"
#include "platform/db/result_codes.h"
#include "platform/db/stand_ins.h"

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
    auto db = Database::open(result, {.readOnly = true});
    // A table whose key is of a collation this SQLite lacks is read as the
    // check reads it.
    StandIns standIns;
    giveStandInsOfFile(db, standIns);
    // Every table of the result, and every table given rows: a table given
    // none holds none.  By name, letter case ignored, as SQLite names them.
    // A virtual table's rows are those of its shadow tables, read back as
    // any table.
    std::map<std::string, std::pair<std::string, std::int64_t>> expected;
    for (const auto& [table, written] : rows)
        expected.try_emplace(basic::lcase(table), table, written);
    try {
        std::set<std::string> virtuals;
        db.forEachRow("SELECT lower(name) FROM sqlite_master WHERE type = 'table' AND rootpage = 0",
                      {}, [&](const RowView& row) { virtuals.insert(row.text(0)); });
        for (const auto& table : db.tableNames())
            if (!virtuals.contains(basic::lcase(table)))
                expected.try_emplace(basic::lcase(table), table, 0);
    } catch (const basic::Error& error) {
        if (error.number() != err::DatabaseDamaged)
            throw;
    }
    std::vector<std::string> differing;
    for (const auto& [key, table] : expected) {
        const auto& [name, written] = table;
        try {
            if (db.scalar("SELECT count(*) FROM main." + quoteIdentifier(name) + " NOT INDEXED")
                    .toInteger() == written)
                continue;
        } catch (const basic::Error& error) {
            if (error.number() != err::DatabaseDamaged && error.number() != err::TableNotFound)
                throw;
        }
        differing.push_back(name);
    }
    return differing;
}

}  // namespace tavora::db
