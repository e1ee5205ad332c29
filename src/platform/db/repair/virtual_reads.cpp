#include "platform/db/repair/virtual_reads.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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

    // Steps to the next row, from the first on.
    int next() {
        if (rc == SQLITE_OK || rc == SQLITE_ROW)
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

// Whether a search of the full-text table `name` finds its row `rowid` by
// the first words of one of `values`; true when none can be searched.
std::optional<ObjectError> foundByItsWords(sqlite3* db, const std::string& name,
                                           std::int64_t rowid,
                                           const std::vector<std::string>& phrases) {
    const PhraseSearch search = searchedByPhrases(db, name, rowid, phrases);
    if (search.error)
        return search.error;
    if (!search.searched || search.found)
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

// Whether the row the index of the full-text table `name` (of fts3 or fts4,
// keeping its own content) finds first for its term `term` holds that term:
// the module's offsets() tokenizes the row's text again and places each
// term of the search in it.  A row the index finds that its content lacks
// (an error), or whose text holds none of the term (no offsets), is not the
// row that index was made from.  None where no row is found.
std::optional<ObjectError> termHeldByItsRow(sqlite3* db, const std::string& name,
                                            const std::string& term) {
    ModuleRead search(db, "SELECT rowid, offsets(" + name + ") FROM main." + name + " WHERE " +
                              name + " MATCH ?1 LIMIT 1");
    std::string phrase = "\"";
    for (const char c : term)
        phrase += c != '"' ? c : ' ';
    phrase += "\"";
    sqlite3_bind_text(search.handle, 1, phrase.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = search.step();
    if (const auto error = objectErrorOf(db, rc))
        return error;
    const auto* offsets = sqlite3_column_text(search.handle, 1);
    if (rc != SQLITE_ROW || (offsets && *offsets))
        return std::nullopt;
    return ObjectError{SQLITE_CORRUPT_VTAB,
                       "its row " + std::to_string(sqlite3_column_int64(search.handle, 0)) +
                           " does not hold the term its index finds it by"};
}

// A term of a full-text index and the number of rows holding it.
struct TermCount {
    std::string term;
    std::int64_t documents = 0;
};

// The term and count of rows of a row of a table of terms.
TermCount termCountOf(sqlite3_stmt* row) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 0));
    return {bytes ? std::string(bytes, size) : std::string(), sqlite3_column_int64(row, 1)};
}

// The terms of the table of terms temp.tavora_terms (see everyTermRead)
// looked up alone: its first, its last and the first of the most rows.
struct SampledTerms {
    std::vector<TermCount> terms;

    void take(const TermCount& read) {
        if (terms.empty())
            terms = {read, read, read};
        terms[1] = read;
        if (read.documents > terms[2].documents)
            terms[2] = read;
    }
};

// Every term of the full-text table `name`'s index, read through its
// module's table of terms (fts5vocab, fts4aux) made in the connection's
// temporary schema: a page of its index the module cannot read is found
// wherever it lies, as no one search finds it.  A few of the terms
// (SampledTerms) are then looked up alone, which seeks each segment
// through its own index of pages (fts5's _idx, the interior nodes of an
// fts4 segment): each must count the rows the whole read counted for it,
// or the segments are reached through another's.  With `termInRow` (an
// fts3 or fts4 table keeping its own content), the row its first term
// finds must hold that term (termHeldByItsRow): a content tree of another
// table's rows of as many columns reads whole.  None where every term
// reads, or where the table of terms cannot be made.
std::optional<ObjectError> everyTermRead(sqlite3* db, const std::string& name,
                                         const std::string& module, bool termInRow) {
    const bool fts5 = module == "fts5";
    const std::string terms =
        fts5 ? "fts5vocab(main, " + name + ", 'row')" : "fts4aux(main, " + name + ")";
    if (sqlite3_exec(db, ("CREATE VIRTUAL TABLE temp.tavora_terms USING " + terms).c_str(),
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return std::nullopt;
    const std::string read = fts5 ? "SELECT term, doc FROM temp.tavora_terms"
                                  : "SELECT term, documents FROM temp.tavora_terms WHERE col = '*'";
    std::optional<ObjectError> error;
    SampledTerms sampled;
    {
        ModuleRead every(db, read);
        int rc = SQLITE_ROW;
        while ((rc = every.next()) == SQLITE_ROW)
            sampled.take(termCountOf(every.handle));
        error = objectErrorOf(db, rc);
    }
    for (const TermCount& term : sampled.terms) {
        if (error)
            break;
        ModuleRead alone(db, read + (fts5 ? " WHERE" : " AND") + " term = ?1");
        sqlite3_bind_text(alone.handle, 1, term.term.data(), static_cast<int>(term.term.size()),
                          SQLITE_TRANSIENT);
        const int rc = alone.step();
        error = objectErrorOf(db, rc);
        const std::int64_t counted = rc == SQLITE_ROW ? sqlite3_column_int64(alone.handle, 1) : 0;
        if (!error && counted != term.documents)
            error = ObjectError{SQLITE_CORRUPT_VTAB,
                                "its term '" + term.term + "' looked up alone is in " +
                                    std::to_string(counted) + " rows, read with every term in " +
                                    std::to_string(term.documents)};
    }
    sqlite3_exec(db, "DROP TABLE temp.tavora_terms", nullptr, nullptr, nullptr);
    if (!error && termInRow && !sampled.terms.empty())
        error = termHeldByItsRow(db, name, sampled.terms.front().term);
    return error;
}

// The first id of a page of fts5's segments: a segment's number (from 1)
// shifted past the 37 bits of a page's number, height and flag.
constexpr std::int64_t kFirstSegmentPageId = std::int64_t{1} << 37;

// Whether the fts5 table `name`'s _data holds rows of no id its module
// writes there: its averages (1), its structure (10), and its segments'
// pages, from kFirstSegmentPageId.  Another table's tree listed as its
// _data (a _docsize's, of its documents' rowids) holds such rows and may
// read as an empty index.  A seek of the ids below the pages, past at
// most the two records.  None where every id is one it writes.
std::optional<ObjectError> idsTheModuleWrites(sqlite3* db, const std::string& name) {
    ModuleRead below(db, "SELECT rowid FROM main." + quoteIdentifier(name + "_data") +
                             " WHERE rowid < ?1 AND rowid NOT IN (1, 10) LIMIT 1");
    sqlite3_bind_int64(below.handle, 1, kFirstSegmentPageId);
    const int rc = below.step();
    if (const auto error = objectErrorOf(db, rc))
        return error;
    if (rc != SQLITE_ROW)
        return std::nullopt;
    return ObjectError{SQLITE_CORRUPT_VTAB,
                       "its _data holds row " +
                           std::to_string(sqlite3_column_int64(below.handle, 0)) +
                           ", an id its module writes no record at"};
}

// The entries of the tables of `db`'s list, virtual or not.
std::vector<SchemaEntry> tableEntriesOf(sqlite3* db) {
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
    return entries;
}

}  // namespace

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

PhraseSearch searchedByPhrases(sqlite3* db, const std::string& name, std::int64_t rowid,
                               const std::vector<std::string>& phrases) {
    PhraseSearch search;
    search.searched = !phrases.empty();
    for (const auto& phrase : phrases) {
        ModuleRead read(db, "SELECT 1 FROM main." + name + " WHERE " + name +
                               " MATCH ?1 AND rowid = ?2");
        sqlite3_bind_text(read.handle, 1, phrase.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(read.handle, 2, rowid);
        const int rc = read.step();
        search.found = rc == SQLITE_ROW;
        search.error = objectErrorOf(db, rc);
        if (search.found || search.error)
            break;
    }
    return search;
}

std::optional<std::int64_t> documentsCounted(sqlite3* db, const SchemaEntry& entry) {
    if (moduleOf(entry) != "fts4")
        return std::nullopt;
    const std::string name = quoteIdentifier(entry.name);
    if (sqlite3_exec(db, ("CREATE VIRTUAL TABLE temp.tavora_terms USING fts4aux(main, " + name +
                          ")")
                             .c_str(),
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::string term;
    {
        ModuleRead first(db, "SELECT term FROM temp.tavora_terms WHERE col = '*' LIMIT 1");
        if (first.step() == SQLITE_ROW)
            if (const auto* text = sqlite3_column_text(first.handle, 0))
                term = reinterpret_cast<const char*>(text);
    }
    sqlite3_exec(db, "DROP TABLE temp.tavora_terms", nullptr, nullptr, nullptr);
    if (term.empty())
        return std::nullopt;
    ModuleRead search(db, "SELECT matchinfo(" + name + ", 'n') FROM main." + name + " WHERE " +
                              name + " MATCH ?1 LIMIT 1");
    const std::string phrase = "\"" + term + "\"";
    sqlite3_bind_text(search.handle, 1, phrase.c_str(), -1, SQLITE_TRANSIENT);
    std::uint32_t documents = 0;
    if (search.step() != SQLITE_ROW ||
        sqlite3_column_bytes(search.handle, 0) != static_cast<int>(sizeof documents))
        return std::nullopt;
    std::memcpy(&documents, sqlite3_column_blob(search.handle, 0), sizeof documents);
    return documents;
}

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
    // Phrases of more than one term need the positions fts5's detail=full
    // keeps.  A table keeping its own content indexes each of its rows; one
    // over another table's content may index only some of them, and an fts4
    // table of language ids finds a row only under its own.
    const auto detail = optionOf(entry, "detail");
    const bool searched = text && !content && !optionOf(entry, "languageid") &&
                          (!detail || basic::equalsNoCase(*detail, "full"));
    std::int64_t rowid = 0;
    std::vector<std::string> phrases;
    if (rowsRead) {
        ModuleRead first(db, "SELECT rowid, * FROM main." + name + " LIMIT 1");
        const int rc = first.step();
        if (const auto error = objectErrorOf(db, rc))
            return error;
        const auto unindexed = unindexedColumns(entry);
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
    if (module == "fts5")
        if (const auto error = idsTheModuleWrites(db, entry.name))
            return error;
    // A phrase of one term, as every full-text module reads it.
    ModuleRead term(db, "SELECT 1 FROM main." + name + " WHERE " + name + " MATCH '\"tavora\"' LIMIT 1");
    if (const auto error = objectErrorOf(db, term.step()))
        return error;
    if (everyTerm)
        if (const auto error = everyTermRead(db, name, module, searched && module != "fts5"))
            return error;
    return foundByItsWords(db, name, rowid, phrases);
}

std::vector<std::string> virtualTablesUnread(const std::filesystem::path& file) {
    const auto connection = openSqliteFile(file, SQLITE_OPEN_READONLY);
    sqlite3* db = connection.get();
    std::vector<std::string> lines;
    for (const SchemaEntry& entry : tableEntriesOf(db)) {
        if (!isVirtualTable(entry) || lackedHere(db, entry))
            continue;
        const int load = loads(db, entry.name);
        auto unread = load == SQLITE_OK ? readsThroughModule(db, entry) : objectErrorOf(db, load);
        if ((load & 0xff) == SQLITE_ERROR && !argumentsUnparsed(unread->message)) {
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

std::optional<ObjectError> contentPastItsSizes(sqlite3* db, const std::string& table) {
    if (!isListed(db, table + "_docsize"))
        return std::nullopt;
    const std::string content = "main." + quoteIdentifier(table + "_content");
    const std::string sizes = "main." + quoteIdentifier(table + "_docsize");
    ModuleRead bounds(db, "SELECT (SELECT min(rowid) FROM " + content +
                              ") IS (SELECT min(rowid) FROM " + sizes +
                              ") AND (SELECT max(rowid) FROM " + content +
                              ") IS (SELECT max(rowid) FROM " + sizes + ")");
    const int rc = bounds.step();
    if (const auto error = objectErrorOf(db, rc))
        return error;
    if (rc != SQLITE_ROW || sqlite3_column_int(bounds.handle, 0) == 1)
        return std::nullopt;
    return ObjectError{SQLITE_CORRUPT_VTAB,
                       "its content's first or last row is not one its sizes name"};
}

std::vector<std::string> contentsPastTheirSizes(const std::filesystem::path& file) {
    const auto connection = openSqliteFile(file, SQLITE_OPEN_READONLY);
    sqlite3* db = connection.get();
    std::vector<std::string> lines;
    for (const SchemaEntry& entry : tableEntriesOf(db))
        if (isVirtualTable(entry) && isTextModule(moduleOf(entry)) && !contentTableOf(entry) &&
            !lackedHere(db, entry) && isListed(db, entry.name + "_content"))
            if (const auto past = contentPastItsSizes(db, entry.name))
                lines.push_back(past->message + " in " + entry.name);
    return lines;
}

bool namesUnread(const std::vector<std::string>& lines, const std::string& name) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.ends_with(" in " + name); });
}

}  // namespace tavora::db
