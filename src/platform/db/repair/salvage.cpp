#include "platform/db/repair/salvage.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/text.h"
#include "platform/db/fault_injection.h"
#include "platform/db/like_builder.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/row_inserter.h"
#include "platform/db/repair/row_verdicts.h"
#include "platform/db/repair/schema_claims.h"
#include "platform/db/repair/unplaced_rows.h"
#include "platform/db/repair/write_back.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

using file_format::PageRow;

bool isInternal(const std::string& name) {
    return name.starts_with("sqlite_");
}

// The entries of `expected` whose names `schema` lacks.
std::vector<SchemaEntry> entriesLost(const std::vector<SchemaEntry>& schema,
                                     const std::vector<SchemaEntry>& expected) {
    std::set<std::string> names;
    for (const auto& entry : schema)
        names.insert(basic::lcase(entry.name));
    std::vector<SchemaEntry> lost;
    for (const auto& entry : expected)
        if (!isInternal(entry.name) && !names.contains(basic::lcase(entry.name)))
            lost.push_back(entry);
    return lost;
}

// The trees of `schema`, each table's records held to the fewest fields
// the program's schema (`expected`) shows its rows hold.
std::vector<SalvageTree> treesOf(SalvageSource& source, const std::vector<SchemaEntry>& schema,
                                 const std::vector<SchemaEntry>& expected) {
    auto trees = source.trees(schema);
    for (auto& tree : trees)
        for (const auto& entry : expected)
            if (entry.type == "table" && basic::equalsNoCase(entry.name, tree.name))
                tree.shape.fewestFields = entry.fewestFields;
    return trees;
}

// The entries of the list of tables: as SQLite or the pages read them, or,
// when not one can be read, the program's schema (`expected`), each table's
// pages to be found by the shape of their rows.  Sets `unreadable` then.
std::vector<SchemaEntry> listOf(SalvageSource& source, const std::vector<SchemaEntry>& expected,
                                bool& unreadable) {
    try {
        return source.schema();
    } catch (const basic::Error& error) {
        if (expected.empty() || error.number() != err::DatabaseDamaged)
            throw;
    }
    unreadable = true;
    std::vector<SchemaEntry> entries;
    for (const auto& entry : expected)
        if (!isInternal(entry.name)) {
            entries.push_back(entry);
            entries.back().root = 0;
        }
    source.describe(entries);
    return entries;
}

// The entries of the list with those it lost of the program's, their roots
// not known: a lost table's rows are then among the pages no tree reaches,
// where an index of it whose entry the list kept can name them.
std::vector<SchemaEntry> withRootsUnknown(const std::vector<SchemaEntry>& schema,
                                          const std::vector<SchemaEntry>& lost) {
    std::vector<SchemaEntry> entries = schema;
    for (const auto& entry : lost) {
        entries.push_back(entry);
        entries.back().root = 0;
    }
    return entries;
}

// Entries of an index are no rows: the indexes are made again from the
// rows.  A cell of a page of index entries is set aside only when it may be
// a row of a table without rowids: one of the file's fits it, or the list of
// tables may have lost one (it is not whole, and no program's schema tells
// what it held).
void keepIndexEntriesOut(file_format::LargeVector<AsideRow>& aside,
                         const std::vector<SalvageTree>& trees, file_format::PageCache& pages,
                         bool mayHaveLostOne) {
    if (mayHaveLostOne)
        return;
    std::vector<const SalvageTree*> withoutRowids;
    for (const auto& tree : trees)
        if (tree.copied && tree.shape.kind == file_format::TreeKind::Index)
            withoutRowids.push_back(&tree);
    file_format::Record record;
    std::erase_if(aside, [&](const AsideRow& row) {
        const auto* page = pages.read(row.row.page);
        if (!page || file_format::kindOf(page->page.type) != file_format::TreeKind::Index)
            return false;
        return !file_format::decodeRecordInto(row.row.cell->payload, record) ||
               std::none_of(
                   withoutRowids.begin(), withoutRowids.end(),
                   [&](const SalvageTree* tree) { return file_format::fits(tree->shape, record); });
    });
}

// The bytes a record of `payload` bytes takes in a file SQLite writes
// afresh: its cell (the record, the rowid, their sizes and the pointer to
// it), and the slack of pages not quite full.
std::uintmax_t cellBytes(std::uintmax_t payload) {
    constexpr std::uintmax_t kCellHead = 8;
    return (payload + kCellHead) * 9 / 8;
}

}  // namespace

struct DamagedFile::Read {
    Read(const std::filesystem::path& path, std::unique_ptr<MappedFile> bytes,
         const std::vector<SchemaEntry>& expectedEntries,
         const std::optional<SchemaPages>& pagesRead)
        : file(path),
          expected(expectedEntries),
          source(path),
          mapped(std::move(bytes)),
          pageFile(mapped->bytes()),
          pages(pageFile) {
        source.usePagesRead(pagesRead);
        schema = listOf(source, expected, unreadable);
        if (!entriesLost(schema, expected).empty())
            schema = source.withEveryLeaf(std::move(schema));
        // The list is a claim: the program's own entries are made as the
        // program makes them.
        auto claimed = asTheProgramMakes(schema, expected, source.described());
        if (claimed.changed) {
            schema = std::move(claimed.entries);
            source.describe(schema);
            remade = true;
        }
        lost = entriesLost(schema, expected);
        const auto known = withRootsUnknown(schema, lost);
        if (!lost.empty())
            source.describe(known);
        trees = treesOf(source, known, expected);
        std::vector<file_format::PlacementTree> shapes;
        for (const SalvageTree& tree : trees)
            shapes.push_back({tree.root, tree.shape,
                              tree.copied || tree.shape.kind == file_format::TreeKind::Table});
        placement = file_format::placeRows(pages, shapes);
        for (std::size_t i = 0; i < trees.size(); ++i)
            if (trees[i].name == "sqlite_master")
                listWhole = placement.trees[i].whole && placement.trees[i].damagedCells == 0;
        // Rows of pages no tree reaches may be those of a table the list
        // lost, unless the program's schema shows it lost none.
        const bool complete = expected.empty() ? listWhole : lost.empty();
        verdicts = judgeRows(trees, placement, complete);
        keepIndexEntriesOut(verdicts.aside, trees, pages, expected.empty() && !listWhole);
    }

    std::filesystem::path file;
    const std::vector<SchemaEntry>& expected;
    SalvageSource source;
    std::unique_ptr<MappedFile> mapped;
    file_format::PageFile pageFile;
    file_format::PageCache pages;
    std::vector<SchemaEntry> schema;
    // Not one entry of the list could be read: the program's schema stands
    // in for it.
    bool unreadable = false;
    // Some entry of the list was made as the program makes it.
    bool remade = false;
    std::vector<SchemaEntry> lost;
    std::vector<SalvageTree> trees;
    file_format::Placement placement;
    bool listWhole = true;
    RowVerdicts verdicts;
};

namespace {

// Writes the salvage into a new file through SQLite.
class SalvageWriter {
  public:
    SalvageWriter(DamagedFile::Read& read, const std::filesystem::path& target,
                  const std::filesystem::path& unplaced)
        : read_(read),
          target_(target),
          unplacedPath_(unplaced),
          db_(openSqliteFile(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {}

    SalvageReport run(std::optional<int> version) {
        const auto& schema = read_.schema;
        const auto& lost = read_.lost;
        if (const auto pageSize = read_.source.integer("PRAGMA page_size"))
            exec("PRAGMA main.page_size = " + std::to_string(*pageSize));
        // A file of the repair's own, replaced whole on any failure: its
        // journal in memory (kept only so that a statement a constraint
        // stops, an index the rows break, is undone whole), and no waits for
        // the disk until it is synced.
        exec("PRAGMA main.journal_mode = MEMORY");
        exec("PRAGMA main.synchronous = OFF");
        exec("BEGIN");
        // A table of an entry SQLite no longer takes (a person's own: the
        // program's are made as the program makes them) is left out, its
        // rows set aside.
        std::size_t tables = 0;
        std::optional<std::string> refused;
        for (const auto& entry : schema) {
            if (entry.type == "table" && !isInternal(entry.name) && !entry.sql.empty()) {
                if (const auto problem = makeTable(entry.sql))
                    refused = problem;
                else
                    ++tables;
            }
        }
        // A schema whose entries are none of the four kinds, or whose tables
        // SQLite takes none of, was read wrongly (with the wrong text
        // encoding, say): nothing would be kept.
        if (tables == 0 &&
            (refused || std::none_of(schema.begin(), schema.end(), [](const SchemaEntry& entry) {
                 return entry.type == "table" || entry.type == "index" || entry.type == "view" ||
                        entry.type == "trigger";
             })))
            throw basic::Error(err::DatabaseDamaged, "The list of tables cannot be read" +
                                                         (refused ? " (" + *refused + ")" : ""));
        for (const auto& entry : lost)
            if (entry.type == "table")
                if (const auto problem = makeTable(entry.sql))
                    refused = problem;
        SalvageReport report = copyRows();
        // The disk writes the rows while the indexes are made.
        startWritingBack(target_);
        report.tablesMissing = report.tablesMissing || refused.has_value();
        // How many rows a lost table had only a whole index of it tells.
        for (const auto& entry : lost)
            if (entry.type == "table")
                report.rowsBefore.try_emplace(entry.name, -1);
        for (const char* type : {"index", "view", "trigger"})
            for (const auto* entries : {&schema, &lost})
                for (const auto& entry : *entries)
                    if (entry.type == type && !entry.sql.empty())
                        makeIndexOrView(entry.sql);
        if (!version)
            version = read_.source.integer("PRAGMA user_version");
        if (version)
            exec("PRAGMA main.user_version = " + std::to_string(*version));
        detail::noteWrite("salvage committed");
        exec("COMMIT");
        return report;
    }

  private:
    void exec(const std::string& sql) {
        const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            raiseSqliteError(rc, db_.get(), target_.string());
    }

    // Makes a table; the schema's own text may be damaged: what SQLite
    // says of a statement it refuses.
    std::optional<std::string> makeTable(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message);
        const std::string text = message ? message : "";
        sqlite3_free(message);
        if (rc == SQLITE_OK)
            return std::nullopt;
        if ((rc & 0xff) == SQLITE_ERROR)
            return text;
        raiseSqliteError(rc, db_.get(), target_.string());
    }

    // An index that the rows break (a UNIQUE index made over rows that
    // were never the table's), or a view or trigger whose text is damaged,
    // is left out rather than losing the rows.
    void makeIndexOrView(const std::string& sql) {
        exec("SAVEPOINT entry");
        const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
        const int primary = rc & 0xff;
        if (rc != SQLITE_OK && primary != SQLITE_ERROR && primary != SQLITE_CONSTRAINT)
            raiseSqliteError(rc, db_.get(), target_.string());
        exec(rc == SQLITE_OK ? "RELEASE entry" : "ROLLBACK TO entry; RELEASE entry");
    }

    // Writes the rows placed, each table's, and sets aside the others and
    // any a table refuses.
    SalvageReport copyRows() {
        const auto& trees = read_.trees;
        const auto& verdicts = read_.verdicts;
        const std::uint32_t encoding = read_.pageFile.textEncoding();
        UnplacedRows unplaced(unplacedPath_, encoding);
        SalvageReport report;
        report.rowsBefore = verdicts.rowsBefore;
        report.setAsideFrom = verdicts.setAsideFrom;
        for (std::size_t i = 0; i < trees.size(); ++i) {
            if (verdicts.placed[i].empty())
                continue;
            RowInserter inserter(db_.get(), target_, trees[i], encoding, verdicts.placed[i].size());
            for (const PageRow& row : verdicts.placed[i])
                inserter.add(row);
            inserter.finish();
            report.rowsAfter[trees[i].name] = inserter.written();
            for (const PageRow& row : inserter.refused())
                unplaced.add(row.page, row.cell->rowid,
                             *file_format::decodeRecord(row.cell->payload), why::kRefused);
            // A table that refuses a row may have a page of another table
            // among its own: how many rows it held is not known, unless its
            // indexes tell.
            if (!inserter.refused().empty() && !verdicts.witnessed[i])
                report.rowsBefore[trees[i].name] = -1;
        }
        for (const AsideRow& aside : verdicts.aside)
            unplaced.add(aside.row.page, aside.row.cell->rowid,
                         *file_format::decodeRecord(aside.row.cell->payload), aside.reason);
        unplaced.finish();
        for (std::size_t i = 0; i < trees.size(); ++i)
            if (trees[i].name == "sqlite_sequence")
                copySequences(read_.placement.trees[i].rows, sqliteEncoding(encoding));
        report.unplacedRows = unplaced.count();
        report.tablesMissing = read_.expected.empty() && !read_.listWhole;
        return report;
    }

    // AUTOINCREMENT counters never go back below what the damaged file knew:
    // the rows of its sqlite_sequence, read from its pages.
    void copySequences(const file_format::PageRows& rows, int textEncoding) {
        auto prepare = [&](const char* sql) { return prepareOn(db_.get(), sql, target_); };
        const auto lookUp =
            prepare("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'");
        const int found = sqlite3_step(lookUp.get());
        if (found != SQLITE_ROW && found != SQLITE_DONE)
            raiseSqliteError(found, db_.get(), target_.string());
        if (found == SQLITE_DONE)
            return;
        detail::noteWrite("autoincrement counters");
        const auto keepHigher =
            prepare("UPDATE main.sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1");
        const auto add = prepare(
            "INSERT INTO main.sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
            "(SELECT 1 FROM main.sqlite_sequence WHERE name = ?1)");
        for (const PageRow& row : rows) {
            const auto record = file_format::decodeRecord(row.cell->payload);
            if (!record || record->size() != 2)
                continue;
            for (auto* statement : {keepHigher.get(), add.get()}) {
                sqlite3_reset(statement);
                bindFieldValue(statement, 1, (*record)[0], textEncoding);
                bindFieldValue(statement, 2, (*record)[1], textEncoding);
                const int rc = sqlite3_step(statement);
                if (rc != SQLITE_DONE)
                    raiseSqliteError(rc, db_.get(), target_.string());
            }
        }
    }

    DamagedFile::Read& read_;
    std::filesystem::path target_;
    std::filesystem::path unplacedPath_;
    detail::ConnectionHandle db_;
};

}  // namespace

DamagedFile::DamagedFile(const std::filesystem::path& file, std::unique_ptr<MappedFile> bytes,
                         const std::vector<SchemaEntry>& expected,
                         const std::optional<SchemaPages>& pagesRead)
    : read_(std::make_unique<Read>(file, std::move(bytes), expected, pagesRead)) {}

DamagedFile::~DamagedFile() = default;

bool DamagedFile::agrees() const {
    return read_->verdicts.agree && read_->lost.empty() && !read_->remade && !read_->unreadable;
}

std::map<std::string, std::int64_t> DamagedFile::treeRows() const {
    std::map<std::string, std::int64_t> rows;
    for (std::size_t i = 0; i < read_->trees.size(); ++i)
        if (read_->trees[i].copied)
            rows[read_->trees[i].name] =
                static_cast<std::int64_t>(read_->placement.trees[i].rows.size());
    return rows;
}

std::uintmax_t DamagedFile::salvageBytes() const {
    const auto& trees = read_->trees;
    // Each table's index entries, made again for each row placed: as long
    // as those its index's own pages hold, or, none read, as its rows.
    std::map<std::string, std::vector<std::optional<std::uintmax_t>>> entries;  // by table
    for (std::size_t i = 0; i < trees.size(); ++i) {
        if (trees[i].shape.kind != file_format::TreeKind::Index || trees[i].copied)
            continue;
        const auto& read = read_->placement.trees[i].rows;
        std::uintmax_t bytes = 0;
        for (const PageRow& entry : read)
            bytes += entry.cell->payload.size();
        entries[basic::lcase(trees[i].countsRowsOf)].push_back(
            read.empty() ? std::nullopt : std::optional(bytes / read.size()));
    }
    std::uintmax_t bytes = 0;
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const auto& indexes = entries[basic::lcase(trees[i].name)];
        for (const PageRow& row : read_->verdicts.placed[i]) {
            const std::uintmax_t payload = row.cell->payload.size();
            bytes += cellBytes(payload);
            for (const auto& entry : indexes)
                bytes += cellBytes(entry.value_or(payload));
        }
    }
    // A row set aside: its reason and numbers, and each of its fields.
    constexpr std::uintmax_t kAsideHead = 96;
    constexpr std::uintmax_t kAsideField = 16;
    file_format::Record record;  // its fields' kinds: their count is asked for
    for (const AsideRow& aside : read_->verdicts.aside) {
        const bool read = file_format::decodeFieldKindsInto(aside.row.cell->payload, record);
        bytes += cellBytes(aside.row.cell->payload.size()) + kAsideHead +
                 kAsideField * (read ? record.size() : 0);
    }
    // Each table and index starts a page of its own, the unplaced rows' file
    // has two, and each file its first page.
    return bytes + (trees.size() + 4) * std::uintmax_t{read_->pageFile.usableSize() + 256};
}

SalvageReport DamagedFile::salvageInto(const std::filesystem::path& target,
                                       const std::filesystem::path& unplaced,
                                       std::optional<int> version) {
    return SalvageWriter(*read_, target, unplaced).run(version);
}

std::map<std::string, std::int64_t> rowCounts(const std::filesystem::path& file) {
    std::map<std::string, std::int64_t> counts;
    try {
        SalvageSource source(file);
        std::vector<std::string> names;
        source.forEachRow(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND "
            "substr(name, 1, 7) <> 'sqlite_'",
            [&](sqlite3_stmt* row) {
                if (const auto* name = sqlite3_column_text(row, 0))
                    names.emplace_back(reinterpret_cast<const char*>(name));
            });
        for (const auto& table : names) {
            std::int64_t rows = -1;
            for (const char* how : {"", " NOT INDEXED"}) {
                const auto found =
                    source.integer("SELECT count(*) FROM " + quoteIdentifier(table) + how);
                rows = std::max(rows, found.value_or(-1));
            }
            counts[table] = rows;
        }
    } catch (const basic::Error&) {
        // Not even openable: nothing can be counted.
    }
    return counts;
}

}  // namespace tavora::db
