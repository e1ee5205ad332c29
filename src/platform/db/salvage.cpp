#include "platform/db/salvage.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/text.h"
#include "platform/db/like_builder.h"
#include "platform/db/mapped_file.h"
#include "platform/db/page_placement.h"
#include "platform/db/result_codes.h"
#include "platform/db/row_inserter.h"
#include "platform/db/salvage_source.h"
#include "platform/db/unplaced_rows.h"

namespace tavora::db {

namespace {

using file_format::Cell;
using file_format::PageRow;
using file_format::Placement;
using file_format::Record;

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

// The pages of the file at `path`, placed among the trees of its schema.
class PlacedFile {
  public:
    PlacedFile(const std::filesystem::path& path, const std::vector<SalvageTree>& trees)
        : mapped_(path), file_(mapped_.bytes()), pages_(file_) {
        std::vector<file_format::PlacementTree> shapes;
        for (const SalvageTree& tree : trees)
            shapes.push_back({tree.root, tree.shape,
                              tree.copied || tree.shape.kind == file_format::TreeKind::Table});
        placement_ = file_format::placeRows(pages_, shapes);
    }

    const file_format::PageFile& file() const { return file_; }
    const Placement& placement() const { return placement_; }

  private:
    MappedFile mapped_;
    file_format::PageFile file_;
    file_format::PageCache pages_;
    Placement placement_;
};

// The rows a table held, where the pages tell: an index of it read whole
// has an entry for each; else its own tree read whole has them all.
std::map<std::string, std::int64_t> rowsBefore(const std::vector<SalvageTree>& trees,
                                               const Placement& placement) {
    std::map<std::string, std::int64_t> rows;
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const auto& tree = placement.trees[i];
        if (trees[i].copied && !rows.contains(trees[i].name))
            rows[trees[i].name] =
                tree.whole ? static_cast<std::int64_t>(tree.rows.size() + tree.damagedCells) : -1;
    }
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const auto& index = placement.trees[i];
        const auto table = rows.find(trees[i].countsRowsOf);
        if (table != rows.end() && index.whole && index.damagedCells == 0)
            table->second = std::max(table->second, static_cast<std::int64_t>(index.rows.size()));
    }
    return rows;
}

// A row and its rowid, to know a copy of it.
std::string fingerprint(const PageRow& row) {
    std::string print(reinterpret_cast<const char*>(&row.cell->rowid), sizeof row.cell->rowid);
    print.append(reinterpret_cast<const char*>(row.cell->payload.data()), row.cell->payload.size());
    return print;
}

class Salvage {
  public:
    Salvage(const std::filesystem::path& source, const std::filesystem::path& target,
            const std::filesystem::path& unplaced, const std::vector<SchemaEntry>& expected)
        : sourcePath_(source),
          target_(target),
          unplacedPath_(unplaced),
          expected_(expected),
          source_(source),
          db_(openSqliteFile(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {}

    SalvageReport run() {
        const auto schema = [&] {
            auto entries = source_.schema();
            return entriesLost(entries, expected_).empty()
                       ? entries
                       : source_.withEveryLeaf(std::move(entries));
        }();
        if (const auto pageSize = source_.integer("PRAGMA page_size"))
            exec("PRAGMA main.page_size = " + std::to_string(*pageSize));
        exec("BEGIN");
        std::size_t tables = 0;
        for (const auto& entry : schema) {
            if (entry.type == "table" && !isInternal(entry.name) && !entry.sql.empty()) {
                makeTable(entry.sql);
                ++tables;
            }
        }
        // A schema whose entries are none of the four kinds was read wrongly
        // (with the wrong text encoding, say): nothing would be kept.
        if (tables == 0 && std::none_of(schema.begin(), schema.end(), [](const SchemaEntry& entry) {
                return entry.type == "table" || entry.type == "index" || entry.type == "view" ||
                       entry.type == "trigger";
            }))
            throw basic::Error(err::DatabaseDamaged, "The list of tables cannot be read");
        const auto lost = entriesLost(schema, expected_);
        for (const auto& entry : lost)
            if (entry.type == "table")
                makeTable(entry.sql);
        const auto trees = treesOf(source_, schema, expected_);
        SalvageReport report = copyRows(trees, lost.empty());
        for (const auto& entry : lost)
            if (entry.type == "table")
                report.rowsBefore[entry.name] = -1;
        for (const char* type : {"index", "view", "trigger"})
            for (const auto* entries : {&schema, &lost})
                for (const auto& entry : *entries)
                    if (entry.type == type && !entry.sql.empty())
                        makeIndexOrView(entry.sql);
        if (const auto version = source_.integer("PRAGMA user_version"))
            exec("PRAGMA main.user_version = " + std::to_string(*version));
        exec("COMMIT");
        return report;
    }

  private:
    void exec(const std::string& sql) {
        const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            raiseSqliteError(rc, db_.get(), target_.string());
    }

    // The schema's own text may be damaged: a table that cannot be made
    // again leaves the file beyond salvage.
    void makeTable(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message);
        const std::string text = message ? message : "";
        sqlite3_free(message);
        if (rc == SQLITE_OK)
            return;
        if ((rc & 0xff) == SQLITE_ERROR)
            throw basic::Error(err::DatabaseDamaged,
                               "The list of tables cannot be read (" + text + ")");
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

    // Reads the rows from the pages themselves and writes each where the
    // pages show it belongs: first the rows of each table's own tree, then
    // those of the pages no tree reaches, unless the list of tables may lack
    // a table (`noneLost` false, or, without the program's schema, the list
    // not read whole), which may be the one they are of.
    SalvageReport copyRows(const std::vector<SalvageTree>& trees, bool noneLost) {
        const PlacedFile placed(sourcePath_, trees);
        const Placement& placement = placed.placement();
        bool listWhole = true;
        for (std::size_t i = 0; i < trees.size(); ++i)
            if (trees[i].name == "sqlite_master")
                listWhole = placement.trees[i].whole && placement.trees[i].damagedCells == 0;
        const bool complete = expected_.empty() ? listWhole : noneLost;
        UnplacedRows unplaced(unplacedPath_, placed.file().textEncoding());
        std::vector<std::unique_ptr<RowInserter>> inserters(trees.size());
        for (std::size_t i = 0; i < trees.size(); ++i)
            if (trees[i].copied)
                inserters[i] = std::make_unique<RowInserter>(db_.get(), target_, trees[i],
                                                             placed.file().textEncoding());
        auto insert = [&](std::size_t tree, const PageRow& row, const Record& record) {
            if (!inserters[tree] || inserters[tree]->insert(record, row.cell->rowid))
                return true;
            unplaced.add(row.page, row.cell->rowid, record,
                         "its table refuses it: its key is another row's, or a value is one the "
                         "table does not take");
            return false;
        };
        // A table that refuses a row its own tree reached may have a page
        // of another table in its tree: how many rows it held is unknown.
        std::set<std::string> refusing;
        std::unordered_set<std::string> strayPrints;
        for (const auto& stray : placement.strays)
            strayPrints.insert(fingerprint(stray.row));
        std::unordered_set<std::string> copied;  // rows copied that a stray may repeat
        for (std::size_t i = 0; i < trees.size(); ++i) {
            for (const PageRow& row : placement.trees[i].rows) {
                if (!insert(i, row, *file_format::decodeRecord(row.cell->payload)))
                    refusing.insert(trees[i].name);
                if (!strayPrints.empty() && strayPrints.contains(fingerprint(row)))
                    copied.insert(fingerprint(row));
            }
        }
        for (const auto& stray : placement.strays) {
            if (!copied.insert(fingerprint(stray.row)).second)
                continue;
            const Record record = *file_format::decodeRecord(stray.row.cell->payload);
            if (stray.tree && complete)
                insert(*stray.tree, stray.row, record);
            else
                unplaced.add(stray.row.page, stray.row.cell->rowid, record,
                             complete ? "no table can be shown to own it"
                                      : "an entry of the list of tables is lost, and it may "
                                        "be that table's");
        }
        unplaced.finish();
        for (std::size_t i = 0; i < trees.size(); ++i)
            if (trees[i].name == "sqlite_sequence")
                copySequences(placement.trees[i].rows,
                              sqliteEncoding(placed.file().textEncoding()));
        auto before = rowsBefore(trees, placement);
        for (const auto& table : refusing)
            before[table] = -1;
        return {std::move(before), unplaced.count(), expected_.empty() && !listWhole};
    }

    // AUTOINCREMENT counters never go back below what the damaged file knew:
    // the rows of its sqlite_sequence, read from its pages.
    void copySequences(const std::vector<PageRow>& rows, int textEncoding) {
        bool present = false;
        sqlite3_exec(
            db_.get(), "SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'",
            [](void* found, int, char**, char**) {
                *static_cast<bool*>(found) = true;
                return 0;
            },
            &present, nullptr);
        if (!present)
            return;
        auto prepare = [&](const char* sql) { return prepareOn(db_.get(), sql, target_); };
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

    std::filesystem::path sourcePath_;
    std::filesystem::path target_;
    std::filesystem::path unplacedPath_;
    const std::vector<SchemaEntry>& expected_;
    SalvageSource source_;
    detail::ConnectionHandle db_;
};

}  // namespace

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

PageCensus censusOfPages(const std::filesystem::path& file,
                         const std::vector<SchemaEntry>& expected) {
    SalvageSource source(file);
    const auto schema = source.schema();
    const auto trees = treesOf(source, schema, expected);
    const PlacedFile placed(file, trees);
    PageCensus census;
    census.whole = entriesLost(schema, expected).empty();
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const auto& tree = placed.placement().trees[i];
        if (trees[i].copied)
            census.rows[trees[i].name] = static_cast<std::int64_t>(tree.rows.size());
        if (trees[i].shape.kind == file_format::TreeKind::Table || trees[i].copied)
            census.whole = census.whole && tree.whole && tree.damagedCells == 0;
    }
    return census;
}

SalvageReport salvageInto(const std::filesystem::path& source, const std::filesystem::path& target,
                          const std::filesystem::path& unplaced,
                          const std::vector<SchemaEntry>& expected) {
    return Salvage(source, target, unplaced, expected).run();
}

}  // namespace tavora::db
