#include "platform/db/repair/persons_columns.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/basic/text.h"
#include "platform/db/repair/table_statement.h"
#include "platform/db/repair/text_damage.h"

namespace tavora::db {

namespace {

// SQLite's word against `sql` made on an empty database; none when it takes it.
std::optional<std::string> refusal(const std::string& sql) {
    const auto db = openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (takesStatement(db.get(), sql))
        return std::nullopt;
    return std::string(sqlite3_errmsg(db.get()));
}

// A person's column of the file's statement, and the program's column it
// stands before (the program's count of columns: after them all).
struct PersonsColumn {
    std::size_t before;
    const ColumnDefinition* column;
};

// Whether the file's column `columns[at]` is the program's `own`: named as
// it, or a damaged byte or two off when no later column of the file is.
bool isProgramsColumn(const std::vector<ColumnDefinition>& columns, std::size_t at,
                      const ColumnDefinition& own) {
    if (basic::equalsNoCase(columns[at].name, own.name))
        return true;
    return fewBytesOff(basic::lcase(columns[at].name), basic::lcase(own.name)) &&
           std::none_of(columns.begin() + static_cast<std::ptrdiff_t>(at) + 1, columns.end(),
                        [&](const ColumnDefinition& later) {
                            return basic::equalsNoCase(later.name, own.name);
                        });
}

// The program's statement with `definitions` (one for each person's column,
// empty for one left out) written in.
std::string withDefinitions(const std::string& ownSql, const TableStatement& own,
                            const std::vector<PersonsColumn>& persons,
                            const std::vector<std::string>& definitions) {
    std::string sql = ownSql;
    for (std::size_t i = persons.size(); i-- > 0;) {
        if (definitions[i].empty())
            continue;
        if (persons[i].before == own.columns.size())
            sql.insert(own.addedColumnsAt, ", " + definitions[i]);
        else
            sql.insert(own.columns[persons[i].before].begin, definitions[i] + ", ");
    }
    return sql;
}

// The definition of a person's column SQLite refuses that keeps what its
// rows hold: a plain column of its type; none for a generated column no
// record holds.
std::string plainDefinition(const ColumnDefinition& column) {
    if (column.generated && !column.stored)
        return {};
    return column.writtenName + (column.type.empty() ? "" : " " + column.type);
}

// The table constraints of the file's statement that the program's does
// not hold: a person's own clauses.
std::vector<const TableConstraint*> personsClauses(const TableStatement& own,
                                                   const TableStatement& file) {
    std::vector<const TableConstraint*> clauses;
    for (const auto& clause : file.constraints)
        if (std::none_of(own.constraints.begin(), own.constraints.end(),
                         [&](const TableConstraint& its) { return its.words == clause.words; }))
            clauses.push_back(&clause);
    return clauses;
}

// `sql`, the program's statement with the person's columns written in
// (all before its closing parenthesis, `closing` bytes from its end), with
// `clauses` after its own constraints.
std::string withClauses(std::string sql, std::size_t closing,
                        const std::vector<const TableConstraint*>& clauses) {
    std::string added;
    for (const TableConstraint* clause : clauses)
        added += ", " + clause->text;
    return sql.insert(sql.size() - closing, added);
}

}  // namespace

ProgramTableMade withPersonsColumns(const SchemaEntry& own, const std::string& fileSql,
                                    std::size_t fileColumns) {
    const auto program = readTableStatement(own.sql);
    const auto file = readTableStatement(fileSql);
    if (!program || !file || (fileColumns != 0 && file->columns.size() != fileColumns))
        return {own.sql, {}};
    std::vector<PersonsColumn> persons;
    std::size_t next = 0;  // the program's column the file's is to hold next
    for (std::size_t i = 0; i < file->columns.size(); ++i) {
        if (next < program->columns.size() &&
            isProgramsColumn(file->columns, i, program->columns[next]))
            ++next;
        else
            persons.push_back({next, &file->columns[i]});
    }
    const auto clauses = personsClauses(*program, *file);
    if (next < program->columns.size() || (persons.empty() && clauses.empty()))
        return {own.sql, {}};
    const std::size_t closing = own.sql.size() - program->closesAt;
    std::vector<std::string> whole;
    std::vector<std::string> plain;
    for (const auto& person : persons) {
        whole.push_back(person.column->text);
        plain.push_back(plainDefinition(*person.column));
    }
    if (const auto sql = withClauses(withDefinitions(own.sql, *program, persons, whole), closing,
                                     clauses);
        !refusal(sql))
        return {sql, {}};
    // Each column's whole definition kept where SQLite takes it among the
    // others made plain.
    ProgramTableMade made;
    std::vector<std::string> chosen = plain;
    for (std::size_t i = 0; i < persons.size(); ++i) {
        std::vector<std::string> trial = plain;
        trial[i] = whole[i];
        const auto refused = refusal(withDefinitions(own.sql, *program, persons, trial));
        if (!refused) {
            chosen[i] = whole[i];
            continue;
        }
        const auto& column = *persons[i].column;
        made.notMade.push_back(
            {own.name + "." + column.name,
             "its definition could not be made again (" + *refused + "): " +
                 (plain[i].empty() ? "left out, as no row held a value of it"
                                   : "made a plain column" +
                                         (column.type.empty() ? "" : " of type " + column.type) +
                                         ", holding the values the file held")});
    }
    const std::string columns = withDefinitions(own.sql, *program, persons, chosen);
    // Each of the person's clauses kept where SQLite takes it on those
    // columns; one it refuses is left out and named.
    std::vector<const TableConstraint*> kept;
    for (const TableConstraint* clause : clauses) {
        const auto refused = refusal(withClauses(columns, closing, {clause}));
        if (!refused)
            kept.push_back(clause);
        else
            made.notMade.push_back(
                {own.name, "its constraint " + clause->text + " was not kept: " + *refused});
    }
    made.sql = withClauses(columns, closing, kept);
    if (refusal(made.sql))
        return {own.sql, {}};
    return made;
}

}  // namespace tavora::db
