/*
 * Turns the numbered SQL files built into the program into upgrade steps for each kind of database
 * file, and hands them to db::upgradeSchema. A file's place in its folder's list is its version,
 * and its text is cut into statements while the list of steps is built. Each step becomes a
 * function that applies those statements and carries a person's own columns across a rebuilt
 * table. createOrUpgrade goes up to the newest step, createAtVersion stops at a given one.
 */
#include "shell/schema/schema.h"

#include <algorithm>
#include <optional>
#include <regex>
#include <string_view>

#include "platform/basic/error.h"
#include "platform/basic/text.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "shell/schema/embedded_files.h"
#include "shell/schema/rebuilt_tables.h"

namespace tavora::schema {

namespace {

std::string folderOf(DatabaseKind kind) {
    switch (kind) {
        case DatabaseKind::Food:
            return "food";
        case DatabaseKind::Profiles:
            return "profiles";
        case DatabaseKind::Recipes:
            return "recipes";
        case DatabaseKind::MedCheckTemplate:
            return "medcheck";
    }
    throw basic::Error(basic::err::InvalidProcedureCall);
}

// The order of this list numbers the steps: a new file must come after the existing ones, or the
// later steps change their numbers.
std::vector<std::string_view> stepFiles(DatabaseKind kind) {
    return embeddedFileNames("sql/" + folderOf(kind) + "/");
}

// The statements of a step, without its comment lines.
std::vector<std::string> statements(std::string_view ddl) {
    // Blank lines and lines that begin with "--" are left out before the cutting, so a semicolon
    // in such a comment does no harm. A comment behind code on the same line stays in the text.
    std::string code;
    while (!ddl.empty()) {
        const auto end = ddl.find('\n');
        const auto line = ddl.substr(0, end);
        ddl = end == std::string_view::npos ? std::string_view{} : ddl.substr(end + 1);
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && !line.substr(first).starts_with("--"))
            code.append(line).append("\n");
    }
    std::vector<std::string> result;
    std::size_t start = 0;
    // Every semicolon ends a statement, so a step must have none inside a literal or a trigger
    // body, and its last statement needs one too. "CREATE TABLE a (x);\nDROP TABLE b;\n" gives
    // "CREATE TABLE a (x)" and "\nDROP TABLE b"; the line break left at the end is only white
    // space and gives nothing.
    for (auto semicolon = code.find(';'); semicolon != std::string::npos;
         start = semicolon + 1, semicolon = code.find(';', start)) {
        auto statement = code.substr(start, semicolon - start);
        if (statement.find_first_not_of(" \t\r\n") != std::string::npos)
            result.push_back(std::move(statement));
    }
    return result;
}

// The table, column and type of an "ALTER TABLE … ADD COLUMN" statement;
// none for any other statement.
std::optional<std::smatch> addedColumn(const std::string& statement) {
    // The column's type may carry plain clauses ("INTEGER NOT NULL DEFAULT 0").
    static const std::regex addColumn(
        R"(^\s*ALTER\s+TABLE\s+(\w+)\s+ADD\s+COLUMN\s+(\w+)\s+(\w+(?:\s+\w+)*)\s*$)",
        std::regex::icase);
    // The pattern is costly: only an ALTER statement is matched against it.
    const auto first = statement.find_first_not_of(" \t\r\n");
    // A statement after the first begins with the line break behind the previous semicolon, so the
    // word is looked for from the first visible character.
    const bool alter =
        first != std::string::npos && basic::lcase(statement.substr(first, 5)) == "alter";
    // The match keeps iterators into the statement, not copies, so the caller's string must
    // outlive the result. "ALTER TABLE T ADD COLUMN C INTEGER DEFAULT 0" gives "T", "C" and
    // "INTEGER DEFAULT 0"; a quoted name or a default such as -1 does not match, and the statement
    // then counts as an ordinary one.
    std::smatch match;
    if (alter && std::regex_match(statement, match, addColumn))
        return match;
    return std::nullopt;
}

void applyStatement(db::Database& database, const std::string& statement) {
    if (const auto match = addedColumn(statement))
        database.addColumn((*match)[1].str(), (*match)[2].str(), (*match)[3].str());
    else
        database.execute(statement);
}

// The whole list is built before a database is touched, so a version without a file raises
// stepDdl's error first. Version 0 gives an empty list.
std::vector<db::SchemaStep> stepsUpTo(DatabaseKind kind, int version) {
    std::vector<db::SchemaStep> steps;
    for (int step = 1; step <= version; ++step) {
        const std::string ddl = stepDdl(kind, step);
        const auto all = statements(ddl);
        // A step that only adds columns adds each where it is missing, as
        // the upgrade of an older file always has: it runs whatever the
        // file's version says.
        const bool byPresence =
            !all.empty() && std::all_of(all.begin(), all.end(), [](const std::string& statement) {
                return addedColumn(statement).has_value();
            });
        // The function holds its own copy of the statements because it runs after this loop is
        // over. One statement of another sort is enough to make the step depend on the file's
        // version.
        steps.push_back({step,
                         [all](db::Database& database) {
                             // The values must be kept aside before the first statement, since a
                             // drop would take them along, and put back after the last, when the
                             // rebuilt table has its final name.
                             const auto persons = PersonsColumns::before(database, all);
                             for (const auto& statement : all)
                                 applyStatement(database, statement);
                             persons.restore(database);
                         },
                         byPresence});
    }
    return steps;
}

}  // namespace

std::string fileName(DatabaseKind kind) {
    switch (kind) {
        case DatabaseKind::Food:
            return "ZLT10000.db";
        case DatabaseKind::Profiles:
            return "Profiles.db";
        case DatabaseKind::Recipes:
            return "Recipes.db";
        case DatabaseKind::MedCheckTemplate:
            return "MedCheckTemplate.db";
    }
    throw basic::Error(basic::err::InvalidProcedureCall);
}

int currentVersion(DatabaseKind kind) {
    // The number of step files is the version, so adding a file raises it without a change here.
    return static_cast<int>(stepFiles(kind).size());
}

std::string stepDdl(DatabaseKind kind, int version) {
    const auto files = stepFiles(kind);
    if (version < 1 || version > static_cast<int>(files.size()))
        throw basic::Error(basic::err::SubscriptOutOfRange,
                           "No schema step " + std::to_string(version) + " for " + fileName(kind));
    // Versions count from 1 and the list from 0: version 3 is files[2].
    return std::string(embeddedFile(files[static_cast<std::size_t>(version - 1)]));
}

std::vector<db::SchemaStep> schemaSteps(DatabaseKind kind) {
    return stepsUpTo(kind, currentVersion(kind));
}

void refuseNewerRelease(DatabaseKind kind, std::int64_t version) {
    throw basic::Error(basic::err::InvalidProcedureCall,
                       fileName(kind) + " was written by a newer release (schema version " +
                           std::to_string(version) + ")");
}

void createOrUpgrade(db::Database& database, DatabaseKind kind) {
    const int version = database.userVersion();
    // This test comes before any step, so a newer file is refused unchanged. A file already at the
    // current version still goes on, because the steps that only add columns run whatever its
    // version.
    if (version > currentVersion(kind))
        refuseNewerRelease(kind, version);
    db::upgradeSchema(database, schemaSteps(kind));
}

void createAtVersion(db::Database& database, DatabaseKind kind, int version) {
    db::upgradeSchema(database, stepsUpTo(kind, version));
}

}  // namespace tavora::schema
