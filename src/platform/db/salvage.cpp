#include "platform/db/salvage.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/btree_walk.h"
#include "platform/db/like_builder.h"
#include "platform/db/mapped_file.h"
#include "platform/db/result_codes.h"
#include "platform/db/row_inserter.h"
#include "platform/db/salvage_source.h"

namespace tavora::db {

namespace {

using file_format::Cell;
using file_format::PageType;
using file_format::Record;

bool isInternal(const std::string& name) {
    return name.starts_with("sqlite_");
}

// The records of a page's cells, none for a cell whose record is not whole.
std::vector<std::optional<Record>> recordsOf(const std::vector<Cell>& cells) {
    std::vector<std::optional<Record>> records;
    records.reserve(cells.size());
    for (const Cell& cell : cells)
        records.push_back(file_format::decodeRecord(cell.payload));
    return records;
}

// What the salvage has of one b-tree: where its rows go, and whether every
// one of them was read.
struct TreeRows {
    const SalvageTree* tree = nullptr;
    std::unique_ptr<RowInserter> inserter;  // tables whose rows are copied
    bool whole = true;

    void insert(const Record& record, const Cell& cell) const {
        if (inserter)
            inserter->insert(record, cell.rowid);
    }
};

class Salvage {
  public:
    Salvage(const std::filesystem::path& source, const std::filesystem::path& target)
        : sourcePath_(source),
          target_(target),
          source_(source),
          db_(openSqliteFile(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {}

    std::set<std::string> run() {
        const auto schema = source_.schema();
        if (const auto pageSize = source_.integer("PRAGMA page_size"))
            exec("PRAGMA main.page_size = " + std::to_string(*pageSize));
        exec("BEGIN");
        for (const auto& entry : schema)
            if (entry.type == "table" && !isInternal(entry.name) && !entry.sql.empty())
                exec(entry.sql);
        const auto trees = source_.trees(schema);
        const std::set<std::string> incomplete = copyRows(trees);
        for (const char* type : {"index", "view", "trigger"})
            for (const auto& entry : schema)
                if (entry.type == type && !entry.sql.empty())
                    exec(entry.sql);
        copySequences();
        if (const auto version = source_.integer("PRAGMA user_version"))
            exec("PRAGMA main.user_version = " + std::to_string(*version));
        exec("COMMIT");
        return incomplete;
    }

  private:
    void exec(const std::string& sql) {
        const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            raiseSqliteError(rc, db_.get(), target_.string());
    }

    // Reads the rows from the pages themselves: each tree from its root,
    // stepping over the pages that cannot be read, then the pages no tree
    // reaches any longer (those below a damaged interior page), each given
    // to the damaged tree whose records it holds.  Returns the tables of
    // which some pages could not be read.
    std::set<std::string> copyRows(const std::vector<SalvageTree>& trees) {
        const MappedFile mapped(sourcePath_);
        const file_format::PageFile file(mapped.bytes());
        file_format::PageClaims claims(file.pageCount());
        std::vector<TreeRows> rows(trees.size());
        for (std::size_t i = 0; i < trees.size(); ++i) {
            rows[i].tree = &trees[i];
            if (trees[i].copied)
                rows[i].inserter = std::make_unique<RowInserter>(db_.get(), target_, trees[i],
                                                                 file.textEncoding());
        }
        for (TreeRows& tree : rows) {
            const bool walked = file_format::walkTree(
                file, tree.tree->root, tree.tree->shape.kind, claims,
                [&](PageType, const std::vector<Cell>& cells) { return takePage(tree, cells); });
            tree.whole = walked && tree.whole;
        }
        file_format::claimFreePages(file, claims);
        file_format::visitUnclaimedPages(file, claims,
                                         [&](PageType type, const std::vector<Cell>& cells) {
                                             return takeStrayPage(rows, type, cells);
                                         });
        std::set<std::string> incomplete;
        for (const TreeRows& tree : rows)
            if (tree.tree->copied && !tree.whole)
                incomplete.insert(tree.tree->name);
        return incomplete;
    }

    // A page reached from its tree's root: its rows are the tree's, unless
    // most of them do not fit it (a page written over with another's).
    static bool takePage(TreeRows& tree, const std::vector<Cell>& cells) {
        const auto records = recordsOf(cells);
        std::size_t fitting = 0;
        for (const auto& record : records)
            fitting += record && file_format::fits(tree.tree->shape, *record) ? 1 : 0;
        if (2 * fitting <= cells.size() && !cells.empty())
            return false;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (records[i] && file_format::fits(tree.tree->shape, *records[i]))
                tree.insert(*records[i], cells[i]);
            else
                tree.whole = false;
        }
        return true;
    }

    // A page no tree reaches: it goes to the one tree read in part whose
    // records it holds, when exactly one fits them.
    static bool takeStrayPage(const std::vector<TreeRows>& rows, PageType type,
                              const std::vector<Cell>& cells) {
        std::vector<Record> records;
        for (auto& record : recordsOf(cells)) {
            if (!record)
                return false;
            records.push_back(std::move(*record));
        }
        std::vector<const TreeRows*> candidates;
        std::vector<const file_format::TreeShape*> shapes;
        for (const TreeRows& tree : rows) {
            if (!tree.whole && tree.tree->shape.kind == file_format::kindOf(type)) {
                candidates.push_back(&tree);
                shapes.push_back(&tree.tree->shape);
            }
        }
        const auto chosen = file_format::closestShape(shapes, records);
        if (!chosen)
            return false;
        for (std::size_t i = 0; i < cells.size(); ++i)
            candidates[*chosen]->insert(records[i], cells[i]);
        return true;
    }

    // AUTOINCREMENT counters never go back below what the damaged file knew.
    void copySequences() {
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
        auto prepare = [&](const char* sql) {
            sqlite3_stmt* raw = nullptr;
            const int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
            detail::StatementHandle statement(raw);
            if (rc != SQLITE_OK)
                raiseSqliteError(rc, db_.get(), target_.string());
            return statement;
        };
        const auto keepHigher =
            prepare("UPDATE main.sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1");
        const auto add = prepare(
            "INSERT INTO main.sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
            "(SELECT 1 FROM main.sqlite_sequence WHERE name = ?1)");
        source_.forEachRow("SELECT name, seq FROM sqlite_sequence", [&](sqlite3_stmt* row) {
            for (auto* statement : {keepHigher.get(), add.get()}) {
                sqlite3_reset(statement);
                sqlite3_bind_value(statement, 1, sqlite3_column_value(row, 0));
                sqlite3_bind_value(statement, 2, sqlite3_column_value(row, 1));
                const int rc = sqlite3_step(statement);
                if (rc != SQLITE_DONE)
                    raiseSqliteError(rc, db_.get(), target_.string());
            }
        });
    }

    std::filesystem::path sourcePath_;
    std::filesystem::path target_;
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

std::set<std::string> salvageInto(const std::filesystem::path& source,
                                  const std::filesystem::path& target) {
    return Salvage(source, target).run();
}

}  // namespace tavora::db
