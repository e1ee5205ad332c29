#include "platform/db/repair/module_denied_rows.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "platform/basic/text.h"
#include "platform/db/like_builder.h"
#include "platform/db/repair/judged_rows.h"
#include "platform/db/repair/virtual_entries.h"
#include "platform/db/repair/virtual_reads.h"
#include "platform/db/repair/virtual_use.h"

namespace tavora::db {

namespace {

using file_format::FieldValue;
using file_format::PageRow;
using file_format::Placement;
using file_format::Record;
using file_format::TreePlacement;
using Rowids = std::unordered_set<std::int64_t>;

// What the marking reads: the trees, their placement, the working copy.
struct ModuleInput {
    const std::filesystem::path& work;
    const ListClaims& claims;
    Placement& placement;
    const TableWitnesses& witnesses;
    bool utf8;
};

std::optional<std::size_t> copiedTree(const ListClaims& claims, const std::string& name) {
    for (std::size_t i = 0; i < claims.trees.size(); ++i)
        if (claims.trees[i].copied && basic::equalsNoCase(claims.trees[i].name, name))
            return i;
    return std::nullopt;
}

// The pages of a tree that show damage: those holding a row outranked, out
// of key order, of values nothing vouches for, or of overflow pages another
// row names.
std::unordered_set<std::uint32_t> pagesShowingDamage(const TreePlacement& tree) {
    std::unordered_set<std::uint32_t> pages;
    for (const auto* rows : {&tree.outranked, &tree.outOfKeyOrder, &tree.unvouched,
                             &tree.sharedOverflow})
        for (const PageRow& row : *rows)
            pages.insert(row.page);
    return pages;
}

// A tree whose pages are its word: read whole, none showing damage, none
// free or a copy.
bool soundTree(const Placement& placement, std::size_t t) {
    const TreePlacement& tree = placement.trees[t];
    return tree.whole && tree.damagedCells == 0 && pagesShowingDamage(tree).empty() &&
           std::none_of(tree.rows.begin(), tree.rows.end(), [&](const PageRow& row) {
               return judging::evidenceOf(placement, row.page) != 0;
           });
}

// Whether a page no tree reaches holds a row of the shape of tree `t`: one
// it may have lost, its pages whole though they no longer reach it.
bool mayHaveLostRows(const ModuleInput& in, std::size_t t) {
    file_format::FieldKinds kinds;
    return std::any_of(in.placement.strays.begin(), in.placement.strays.end(),
                       [&](const file_format::StrayRow& stray) {
                           return file_format::fieldKindsOf(*stray.row.cell, kinds) &&
                                  file_format::fits(in.claims.trees[t].shape, kinds);
                       });
}

// The rows of tree `t`, where it is sound, lost none and holds no rowid
// twice (one of them changed); none otherwise.
const file_format::PageRows* rowsOfSound(const ModuleInput& in, std::optional<std::size_t> t) {
    if (!t || !soundTree(in.placement, *t) || mayHaveLostRows(in, *t))
        return nullptr;
    const file_format::PageRows& rows = in.placement.trees[*t].rows;
    Rowids rowids;
    for (const PageRow& row : rows)
        if (!rowids.insert(row.cell->rowid).second)
            return nullptr;
    return &rows;
}

std::optional<Rowids> rowidsOfSound(const ModuleInput& in, std::optional<std::size_t> t) {
    const auto* rows = rowsOfSound(in, t);
    if (!rows)
        return std::nullopt;
    Rowids rowids;
    for (const PageRow& row : *rows)
        rowids.insert(row.cell->rowid);
    return rowids;
}

// The nodes an rtree's _rowid names, where its tree is sound: each leaf
// node holding an entry.
std::optional<Rowids> nodesOfEntries(const ModuleInput& in, std::optional<std::size_t> t) {
    const auto* rows = rowsOfSound(in, t);
    if (!rows)
        return std::nullopt;
    Rowids nodes;
    Record record;
    for (const PageRow& row : *rows) {
        if (!file_format::decodeRecordInto(row.cell->payload, record) || record.size() < 2 ||
            record[1].type != FieldValue::Type::Integer)
            return std::nullopt;
        nodes.insert(record[1].integer);
    }
    return nodes;
}

// The pages of a full-text table's own content holding a row past the least
// or the greatest rowid of its sound _docsize, which its module writes a
// row of for each row of content: a content tree ending in another table's
// rows.
std::unordered_set<std::uint32_t> pagesPastTheSizes(const TreePlacement& tree,
                                                    const Rowids& documents) {
    const auto [least, greatest] = std::minmax_element(documents.begin(), documents.end());
    std::unordered_set<std::uint32_t> pages;
    for (const PageRow& row : tree.rows)
        if (documents.empty() || row.cell->rowid < *least || row.cell->rowid > *greatest)
            pages.insert(row.page);
    return pages;
}

// The rows of a tree held against its module: those outranked or out of
// key order, and its rows of pages that show damage or are `alsoDoubted`,
// or every one where `wholly`.
std::vector<PageRow> doubtedRows(const TreePlacement& tree, bool wholly,
                                 const std::unordered_set<std::uint32_t>& alsoDoubted) {
    auto damaged = pagesShowingDamage(tree);
    damaged.insert(alsoDoubted.begin(), alsoDoubted.end());
    std::vector<PageRow> doubted(tree.outranked.begin(), tree.outranked.end());
    doubted.insert(doubted.end(), tree.outOfKeyOrder.begin(), tree.outOfKeyOrder.end());
    if (wholly || !damaged.empty())
        for (const PageRow& row : tree.rows)
            if (wholly || damaged.contains(row.page))
                doubted.push_back(row);
    return doubted;
}

std::string_view textOf(const FieldValue& value) {
    return {reinterpret_cast<const char*>(value.bytes.data()), value.bytes.size()};
}

// A full-text index as the witness of its content's rows.
struct TextIndex {
    std::string name;  // the virtual table's, quoted
    bool fts5 = false;
    bool ownContent = false;
    std::optional<Rowids> documents;  // of its _docsize, where sound
    sqlite3* db = nullptr;            // where its module is searched
    std::vector<bool> searched;       // by field of a content row: a text it indexes

    // Its _docsize holds as many rows as its module counts documents.
    bool documentsCounted = false;

    bool holds(std::int64_t rowid) const {
        return documents ? documents->contains(rowid) : ownContent;
    }

    bool denies(const PageRow& row) const {
        const std::int64_t rowid = row.cell->rowid;
        if (!holds(rowid))
            return documents && ownContent && documentsCounted;
        Record record;
        if (!db || !file_format::decodeRecordInto(row.cell->payload, record))
            return false;
        std::vector<std::string> phrases;
        for (std::size_t k = 0; k < record.size() && k < searched.size(); ++k)
            if (searched[k] && record[k].type == FieldValue::Type::Text)
                if (const auto phrase = phraseOf(textOf(record[k]), fts5))
                    phrases.push_back(*phrase);
        const PhraseSearch search = searchedByPhrases(db, name, rowid, phrases);
        return search.searched && !search.found && !search.error;
    }
};

// Which fields of a row of the content tree `content` hold a column the
// full-text table `entry` indexes: the table's columns as its module gives
// them, after the rowid's field in its own content, by name in a content=
// table.  Empty where the module does not give them.
std::vector<bool> searchedFields(sqlite3* db, const SchemaEntry& entry, bool ownContent,
                                 const SalvageTree& content) {
    sqlite3_stmt* read = nullptr;
    const std::string sql = "SELECT * FROM main." + quoteIdentifier(entry.name) + " LIMIT 0";
    std::vector<bool> searched;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &read, nullptr) == SQLITE_OK) {
        const auto unindexed = unindexedColumns(entry);
        searched.resize(content.fieldColumns.size());
        for (int c = 0; c < sqlite3_column_count(read); ++c) {
            const std::string column = sqlite3_column_name(read, c);
            if (unindexed.contains(basic::lcase(column)))
                continue;
            for (std::size_t k = 0; k < searched.size(); ++k)
                if (ownContent ? k == static_cast<std::size_t>(c) + 1
                               : basic::equalsNoCase(content.fieldColumns[k], column))
                    searched[k] = true;
        }
    }
    sqlite3_finalize(read);
    return searched;
}

// The working copy opened once, read only, for the modules' searches.
struct Searches {
    const std::filesystem::path& work;
    detail::ConnectionHandle connection;

    sqlite3* db() {
        if (!connection)
            connection = openSqliteFile(work, SQLITE_OPEN_READONLY);
        return connection.get();
    }
};

void markDenied(TreePlacement& tree, const std::vector<PageRow>& doubted,
                const auto& deniesRow) {
    for (const PageRow& row : doubted)
        if (deniesRow(row))
            tree.deniedByModule.insert(row.cell);
}

void markTextRows(const ModuleInput& in, const SchemaEntry& entry, bool wholly,
                  Searches& searches) {
    const std::string module = moduleOf(entry);
    const auto content = contentTableOf(entry);
    if (content && content->empty())
        return;  // no content of its own or another's
    const auto tree = copiedTree(in.claims, content ? *content : entry.name + "_content");
    if (!tree || in.witnesses[*tree]->any())
        return;
    TextIndex index;
    index.name = quoteIdentifier(entry.name);
    index.fts5 = module == "fts5";
    index.ownContent = !content;
    index.documents = rowidsOfSound(in, copiedTree(in.claims, entry.name + "_docsize"));
    const TreePlacement& rows = in.placement.trees[*tree];
    const auto doubted =
        doubtedRows(rows, wholly,
                    index.documents && !content ? pagesPastTheSizes(rows, *index.documents)
                                                : std::unordered_set<std::uint32_t>{});
    if (doubted.empty())
        return;
    if (index.documents && !content) {
        const auto counted = documentsCounted(searches.db(), entry);
        index.documentsCounted =
            counted && *counted == static_cast<std::int64_t>(index.documents->size());
    }
    const auto detail = optionOf(entry, "detail");
    if (!wholly && in.utf8 && !optionOf(entry, "languageid") &&
        (!detail || basic::equalsNoCase(*detail, "full"))) {
        index.db = searches.db();
        index.searched = searchedFields(index.db, entry, !content, in.claims.trees[*tree]);
    }
    markDenied(in.placement.trees[*tree], doubted,
               [&](const PageRow& row) { return index.denies(row); });
}

// The length of the blob every row of an rtree's node tree holds on its
// pages that show no damage; none where they differ.
std::optional<std::size_t> nodeSizeOf(const TreePlacement& tree) {
    const auto damaged = pagesShowingDamage(tree);
    std::optional<std::size_t> size;
    Record record;
    for (const PageRow& row : tree.rows) {
        if (damaged.contains(row.page))
            continue;
        if (!file_format::decodeRecordInto(row.cell->payload, record) || record.size() != 2 ||
            record[1].type != FieldValue::Type::Blob ||
            (size && *size != record[1].bytes.size()))
            return std::nullopt;
        size = record[1].bytes.size();
    }
    return size;
}

void markNodeRows(const ModuleInput& in, const SchemaEntry& entry, bool wholly) {
    const auto tree = copiedTree(in.claims, entry.name + "_node");
    if (!tree || in.witnesses[*tree]->any())
        return;
    TreePlacement& nodes = in.placement.trees[*tree];
    const auto doubted = doubtedRows(nodes, wholly, {});
    if (doubted.empty())
        return;
    const auto size = nodeSizeOf(nodes);
    const auto parents =
        rowidsOfSound(in, copiedTree(in.claims, entry.name + "_parent"));
    // A leaf node an entry names is the tree's, whatever _parent says: an
    // older _parent lacks the nodes made since.
    const auto leaves = nodesOfEntries(in, copiedTree(in.claims, entry.name + "_rowid"));
    markDenied(nodes, doubted, [&](const PageRow& row) {
        const std::int64_t node = row.cell->rowid;
        if (parents && node != 1 && !parents->contains(node) && !(leaves && leaves->contains(node)))
            return true;
        Record record;
        return size && file_format::decodeRecordInto(row.cell->payload, record) &&
               (record.size() != 2 || record[1].type != FieldValue::Type::Blob ||
                record[1].bytes.size() != *size);
    });
}

}  // namespace

void markRowsTheModulesDeny(const std::filesystem::path& work, const ListClaims& claims,
                            TreeEvidence& evidence, const TableWitnesses& witnesses,
                            const std::vector<std::string>& unread, bool utf8) {
    const ModuleInput in{work, claims, evidence.placement, witnesses, utf8};
    Searches searches{work, nullptr};
    for (const SchemaEntry& entry : claims.schema) {
        if (!isVirtualTable(entry))
            continue;
        const std::string module = moduleOf(entry);
        const bool wholly = namesUnread(unread, entry.name);
        if (isTextModule(module))
            markTextRows(in, entry, wholly, searches);
        else if (isRtreeModule(module))
            markNodeRows(in, entry, wholly);
    }
}

}  // namespace tavora::db
