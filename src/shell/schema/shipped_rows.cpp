/*
 * Reads the CSV files built into the program and inserts their rows into a new database. The file
 * names under a kind's folder give the tables, each file's header gives the columns, and its rows
 * become the parameters of one INSERT statement. The nutrient table first gets four more columns,
 * joined from the bar glyph file by nutrient code. The tables must exist before insertShippedRows
 * is called.
 */
#include "shell/schema/shipped_rows.h"

#include <array>
#include <map>

#include "platform/basic/variant.h"
#include "platform/db/database.h"
#include "platform/db/like_builder.h"
#include "platform/db/transaction.h"
#include "shell/schema/embedded_files.h"

namespace tavora::schema {

namespace {

constexpr std::string_view kNutDes = "NutDes";

std::string rowsFolder(DatabaseKind kind) {
    switch (kind) {
        case DatabaseKind::Food:
            return "data/rows/food/";
        case DatabaseKind::Profiles:
            return "data/rows/profiles/";
        case DatabaseKind::Recipes:
            return "data/rows/recipes/";
        case DatabaseKind::MedCheckTemplate:
            return "data/rows/medcheck/";
    }
    return {};
}

// bar_glyphs.csv column -> NutDes column.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kGlyphColumns{{
    {"full", "Code4"},
    {"three_quarter", "Code3"},
    {"half", "Code2"},
    {"quarter", "Code1"},
}};

void addGlyphs(CsvTable& nutdes) {
    const auto glyphs = parseCsv(embeddedFile("data/bar_glyphs.csv"));
    // The map points into glyphs.rows, so glyphs must stay alive and unchanged while it is used.
    // When a code occurs twice, the later row counts.
    std::map<std::string, const std::vector<std::optional<std::string>>*> byCode;
    for (const auto& row : glyphs.rows)
        byCode[row[glyphs.column("code")].value_or("")] = &row;

    const auto codeColumn = nutdes.column("NutrCode");
    // The header and each row are extended in the same order of kGlyphColumns; insertTable pairs
    // names and values by position alone.
    for (const auto& [glyphColumn, nutdesColumn] : kGlyphColumns)
        nutdes.header.emplace_back(nutdesColumn);
    for (auto& row : nutdes.rows) {
        const auto found = byCode.find(row[codeColumn].value_or(""));
        // A nutrient without a glyph row still gets its four fields, as Null, so that every row
        // stays as long as the header.
        for (const auto& [glyphColumn, nutdesColumn] : kGlyphColumns)
            row.push_back(found == byCode.end() ? std::nullopt
                                                : (*found->second)[glyphs.column(glyphColumn)]);
    }
}

void insertTable(db::Database& database, std::string_view table, const CsvTable& rows) {
    std::string columns;
    std::string marks;
    for (const auto& name : rows.header) {
        columns += (columns.empty() ? "" : ", ") + db::quoteIdentifier(name);
        marks += marks.empty() ? "?" : ", ?";
    }
    const auto sql =
        "INSERT INTO " + db::quoteIdentifier(table) + " (" + columns + ") VALUES (" + marks + ")";
    // Two columns give "VALUES (?, ?)", so each row must supply as many fields as the header has
    // names. A missing field is stored as Null.
    for (const auto& row : rows.rows) {
        db::Params params;
        for (const auto& field : row)
            params.add(field ? basic::Variant(*field) : basic::Variant::null());
        database.execute(sql, params);
    }
}

}  // namespace

std::vector<std::string> shippedTables(DatabaseKind kind) {
    const auto folder = rowsFolder(kind);
    std::vector<std::string> tables;
    for (const auto name : embeddedFileNames(folder)) {
        // "data/rows/food/NutDes.csv" becomes "NutDes": the folder is cut from the front and the
        // ending from the back.
        auto table = name.substr(folder.size());
        table.remove_suffix(std::string_view(".csv").size());
        tables.emplace_back(table);
    }
    return tables;
}

CsvTable shippedRows(DatabaseKind kind, std::string_view table) {
    auto rows = parseCsv(embeddedFile(rowsFolder(kind) + std::string(table) + ".csv"));
    if (table == kNutDes)
        addGlyphs(rows);
    return rows;
}

void insertShippedRows(db::Database& database, DatabaseKind kind) {
    // Rows already in the tables are not looked for, so a second call would insert them again. An
    // error in any table leaves before the commit.
    auto transaction = database.transaction();
    for (const auto& table : shippedTables(kind))
        insertTable(database, table, shippedRows(kind, table));
    transaction.commit();
}

}  // namespace tavora::schema
