#include "platform/db/repair/virtual_reads.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>

#include "platform/basic/text.h"
#include "platform/db/like_builder.h"
#include "platform/db/repair/virtual_entries.h"
#include "platform/db/repair/virtual_use.h"
#include "platform/db/result_codes.h"
#include "platform/db/sql_scanner.h"

namespace tavora::db {

namespace {

// The most bytes of a value a search takes its words from.
constexpr std::size_t kSearchedBytes = 200;

// A statement of `db`, finalized when it goes.
struct ModuleRead {
    ModuleRead(sqlite3* db, const std::string& sql)
        : rc(sqlite3_prepare_v2(db, sql.c_str(), -1, &handle, nullptr)) {}
    ~ModuleRead() { sqlite3_finalize(handle); }
    ModuleRead(const ModuleRead&) = delete;
    ModuleRead& operator=(const ModuleRead&) = delete;

    // Steps to the first row: SQLITE_ROW, SQLITE_DONE or the error.
    int step() {
        if (rc == SQLITE_OK)
            rc = sqlite3_step(handle);
        return rc;
    }

    sqlite3_stmt* handle = nullptr;
    int rc;
};

// The error `rc` of `db` as the object's, or raised where it ends more.
std::optional<ObjectError> objectErrorOf(sqlite3* db, int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return std::nullopt;
    if (!endsOnlyTheObject(rc))
        raiseSqliteError(rc, db, sqlite3_db_filename(db, "main"));
    return ObjectError{rc, sqlite3_errmsg(db)};
}

// The columns, in lower case, a full-text table's statement says it does
// not index (fts5's UNINDEXED, fts4's notindexed=).
std::set<std::string> unindexedColumns(const SchemaEntry& entry) {
    const auto tokens = detail::tokenizeSql(entry.sql);
    std::set<std::string> columns;
    const auto name = [](std::string text) {
        if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'' ||
                                 text.front() == '`' || text.front() == '['))
            text = text.substr(1, text.size() - 2);
        return basic::lcase(text);
    };
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i + 1].isWord("UNINDEXED"))
            columns.insert(name(tokens[i].text));
        if (tokens[i].isWord("notindexed") && i + 2 < tokens.size() && tokens[i + 1].text == "=")
            columns.insert(name(tokens[i + 2].text));
    }
    return columns;
}

// A search of the first words of `value` as one phrase, as the module reads
// one: the value up to its last blank within kSearchedBytes, or the whole
// of a shorter one; none when it has no blank there.
std::optional<std::string> phraseOf(std::string_view value, bool fts5) {
    if (value.size() > kSearchedBytes) {
        const auto blank = value.substr(0, kSearchedBytes).find_last_of(" \t\r\n");
        if (blank == std::string_view::npos || blank == 0)
            return std::nullopt;
        value = value.substr(0, blank);
    }
    if (std::none_of(value.begin(), value.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    std::string phrase = "\"";
    for (const char c : value)
        phrase += c != '"' ? std::string(1, c) : fts5 ? "\"\"" : " ";
    return phrase + "\"";
}

// Whether a search of the full-text table `name` finds its row `rowid` by
// the first words of one of `values`; true when none can be searched.
std::optional<ObjectError> foundByItsWords(sqlite3* db, const std::string& name,
                                           std::int64_t rowid,
                                           const std::vector<std::string>& phrases) {
    for (const auto& phrase : phrases) {
        ModuleRead search(db, "SELECT 1 FROM main." + name + " WHERE " + name +
                                 " MATCH ?1 AND rowid = ?2");
        sqlite3_bind_text(search.handle, 1, phrase.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(search.handle, 2, rowid);
        const int rc = search.step();
        if (rc == SQLITE_ROW)
            return std::nullopt;
        if (const auto error = objectErrorOf(db, rc))
            return error;
    }
    if (phrases.empty())
        return std::nullopt;
    return ObjectError{SQLITE_CORRUPT_VTAB, "its index does not find its row " +
                                                std::to_string(rowid) +
                                                " by the row's own words"};
}

// The rtree module's own check of the table `name`: its nodes, their
// parents and its rows' nodes agree.  None when it reports 'ok'; else the
// first line of its report, as its error.
std::optional<ObjectError> rtreeChecked(sqlite3* db, const std::string& name) {
    ModuleRead check(db, kRtreeCheck);
    sqlite3_bind_text(check.handle, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (const auto error = objectErrorOf(db, check.step()))
        return error;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
    const std::string report = text ? text : "";
    if (report == "ok")
        return std::nullopt;
    return ObjectError{SQLITE_CORRUPT_VTAB,
                       "its check reports: " + report.substr(0, report.find('\n'))};
}

// Every term of the full-text table `name`'s index, read through its
// module's table of terms (fts5vocab, fts4aux) made in the connection's
// temporary schema: a page of its index the module cannot read is found
// wherever it lies, as no one search finds it.  None where every term
// reads, or where the table of terms cannot be made.
std::optional<ObjectError> everyTermRead(sqlite3* db, const std::string& name,
                                         const std::string& module) {
    const std::string terms = module == "fts5" ? "fts5vocab(main, " + name + ", 'row')"
                                               : "fts4aux(main, " + name + ")";
    if (sqlite3_exec(db, ("CREATE VIRTUAL TABLE temp.tavora_terms USING " + terms).c_str(),
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<ObjectError> error;
    {
        ModuleRead every(db, "SELECT count(*) FROM temp.tavora_terms");
        error = objectErrorOf(db, every.step());
    }
    sqlite3_exec(db, "DROP TABLE temp.tavora_terms", nullptr, nullptr, nullptr);
    return error;
}

}  // namespace

bool isListed(sqlite3* db, const std::string& table) {
    ModuleRead listed(db, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1");
    sqlite3_bind_text(listed.handle, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    return listed.step() == SQLITE_ROW;
}

std::optional<ObjectError> readsThroughModule(sqlite3* db, const SchemaEntry& entry,
                                              bool everyTerm) {
    const std::string name = quoteIdentifier(entry.name);
    const std::string module = moduleOf(entry);
    const bool text = isTextModule(module);
    const auto content = contentTableOf(entry);
    // An external content table that is not there holds no row to read.
    const bool rowsRead = !(text && content && !content->empty() && !isListed(db, *content));
    std::int64_t rowid = 0;
    std::vector<std::string> phrases;
    if (rowsRead) {
        ModuleRead first(db, "SELECT rowid, * FROM main." + name + " LIMIT 1");
        const int rc = first.step();
        if (const auto error = objectErrorOf(db, rc))
            return error;
        const auto unindexed = unindexedColumns(entry);
        // Phrases of more than one term need the positions fts5's
        // detail=full keeps.  A table keeping its own content indexes each
        // of its rows; one over another table's content may index only some
        // of them, and an fts4 table of language ids finds a row only under
        // its own.
        const auto detail = optionOf(entry, "detail");
        const bool searched = text && !content && !optionOf(entry, "languageid") &&
                              (!detail || basic::equalsNoCase(*detail, "full"));
        for (int column = 1; searched && rc == SQLITE_ROW &&
                             column < sqlite3_column_count(first.handle);
             ++column) {
            rowid = sqlite3_column_int64(first.handle, 0);
            if (sqlite3_column_type(first.handle, column) != SQLITE_TEXT ||
                unindexed.contains(basic::lcase(sqlite3_column_name(first.handle, column))))
                continue;
            const auto* value =
                reinterpret_cast<const char*>(sqlite3_column_text(first.handle, column));
            if (const auto phrase = phraseOf(value ? value : "", module == "fts5"))
                phrases.push_back(*phrase);
        }
    }
    if (isRtreeModule(module))
        return rtreeChecked(db, entry.name);
    if (!text)
        return std::nullopt;
    // A phrase of one term, as every full-text module reads it.
    ModuleRead term(db, "SELECT 1 FROM main." + name + " WHERE " + name + " MATCH '\"tavora\"' LIMIT 1");
    if (const auto error = objectErrorOf(db, term.step()))
        return error;
    if (everyTerm)
        if (const auto error = everyTermRead(db, name, module))
            return error;
    return foundByItsWords(db, name, rowid, phrases);
}

std::vector<std::string> virtualTablesUnread(const std::filesystem::path& file) {
    const auto connection = openSqliteFile(file, SQLITE_OPEN_READONLY);
    sqlite3* db = connection.get();
    std::vector<SchemaEntry> entries;
    forEachRowOn(db, "SELECT name, sql FROM main.sqlite_master WHERE type = 'table'",
                 [&](sqlite3_stmt* row) {
                     SchemaEntry entry;
                     entry.type = "table";
                     if (const auto* name = sqlite3_column_text(row, 0))
                         entry.name = reinterpret_cast<const char*>(name);
                     if (const auto* sql = sqlite3_column_text(row, 1))
                         entry.sql = reinterpret_cast<const char*>(sql);
                     entries.push_back(std::move(entry));
                 });
    std::vector<std::string> lines;
    for (const SchemaEntry& entry : entries) {
        if (!isVirtualTable(entry) || lackedHere(db, entry))
            continue;
        const int load = loads(db, entry.name);
        auto unread = load == SQLITE_OK ? readsThroughModule(db, entry) : objectErrorOf(db, load);
        if ((load & 0xff) == SQLITE_ERROR) {
            const auto unlike = shadowTableUnlike(db, entry);
            if (!unlike)
                continue;
            unread->message += "; " + *unlike;
        }
        if (unread)
            lines.push_back("its module could not read the virtual table (" + unread->message +
                            ") in " + entry.name);
    }
    return lines;
}

bool namesUnread(const std::vector<std::string>& lines, const std::string& name) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.ends_with(" in " + name); });
}

}  // namespace tavora::db
