#include "platform/db/repair/salvage.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/text.h"
#include "platform/db/repair/index_entries.h"
#include "platform/db/repair/lost_index_entries.h"
#include "platform/db/repair/number_texts.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/rival_entries.h"
#include "platform/db/repair/schema_claims.h"
#include "platform/db/repair/shadow_statements.h"
#include "platform/db/repair/sibling_rows.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/repair/value_order.h"
#include "platform/db/repair/virtual_entries.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

using file_format::PageRow;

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

// A column a person added to a table of the program's (`own`, its entry)
// takes any value, as a person's own table does: its fields take any class.
void takeAnyClassInPersonsColumns(SalvageTree& tree, const SchemaEntry& own) {
    if (own.columns.empty())
        return;
    for (std::size_t i = 0; i < tree.shape.fields.size() && i < tree.fieldColumns.size(); ++i)
        if (std::find(own.columns.begin(), own.columns.end(),
                      basic::lcase(tree.fieldColumns[i])) == own.columns.end())
            tree.shape.fields[i] = file_format::FieldRule::any();
}

// The trees of `schema`, each table's records held to the fewest fields
// the program's schema (`expected`) shows its rows hold.  A table or index
// the program's schema does not make is a person's own: any value may be
// stored in its columns, and in a column a person added to a table of the
// program's.
std::vector<SalvageTree> treesOf(SalvageSource& source, const std::vector<SchemaEntry>& schema,
                                 const std::vector<SchemaEntry>& expected) {
    auto trees = source.trees(schema);
    for (auto& tree : trees) {
        const auto entry =
            std::find_if(expected.begin(), expected.end(), [&](const SchemaEntry& entry) {
                return basic::equalsNoCase(entry.name, tree.name);
            });
        tree.personsOwn = entry == expected.end() && !isInternal(tree.name);
        if (tree.personsOwn && !expected.empty()) {
            file_format::takeAnyClass(tree.shape);
        } else if (entry != expected.end() && entry->type == "table") {
            tree.shape.fewestFields = entry->fewestFields;
            takeAnyClassInPersonsColumns(tree, *entry);
        }
    }
    return trees;
}

// Of two entries of the list that name one table, letter case ignored, the
// first's tree is the table's (as SQLite, reading the list, makes the first
// and refuses the other): the later one's rows are no table's to copy.  It
// is noted in `claims`, under the table's name; one at the table's own root
// is the same tree, and left out.
void noteRepeatedNames(ListClaims& claims) {
    auto& trees = claims.trees;
    std::map<std::string, std::size_t> first;
    for (std::size_t i = 0; i < trees.size(); ++i) {
        if (!trees[i].copied)
            continue;
        const auto [table, added] = first.try_emplace(basic::lcase(trees[i].name), i);
        if (added)
            continue;
        if (trees[i].root == trees[table->second].root) {
            trees.erase(trees.begin() + static_cast<std::ptrdiff_t>(i--));
            continue;
        }
        trees[i].name = trees[table->second].name;
        trees[i].copied = false;
        claims.repeated.emplace_back(i, table->second);
    }
}

// Every row of the tree of a later entry of a table's name set aside, told
// as the table's (its tree `tree`, the table's `table`): the rows its pages
// hold, and those the placement gave it from pages no tree reaches.
void setAsideRepeated(const file_format::Placement& placement, std::size_t tree,
                      const SalvageTree& table, RowVerdicts& verdicts) {
    std::set<const file_format::Cell*> taken;
    const auto setAside = [&](const PageRow& row) {
        if (taken.insert(row.cell).second)
            verdicts.aside.push_back({row, why::kNameRepeated, &table});
    };
    const auto& own = placement.trees[tree];
    for (const auto* rows : {&own.rows, &own.sharedOverflow, &own.payloadElsewhere})
        for (const PageRow& row : *rows)
            setAside(row);
    for (const auto& stray : placement.strays)
        if (stray.tree == tree)
            setAside(stray.row);
    verdicts.agree = false;
}

// Marks each table the gate refused whose root reads as a page of an
// index's kind: its tree is a table without rowids', whatever its text
// still says.  True when it marks one.
bool markRootsOfIndexKind(std::vector<SchemaEntry>& schema, const file_format::PageFile& pages) {
    bool marked = false;
    for (auto& entry : schema) {
        if (entry.type != "table" || !entry.refused || entry.root < 2)
            continue;
        const auto page = pages.page(entry.root);
        entry.rootOfIndexKind =
            !page.empty() &&
            (page[0] == static_cast<std::uint8_t>(file_format::PageType::IndexInterior) ||
             page[0] == static_cast<std::uint8_t>(file_format::PageType::IndexLeaf));
        marked = marked || entry.rootOfIndexKind;
    }
    return marked;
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

// The list as SQLite read it holds a record of no entry's type: its tree
// led to a page of another tree, and the page of the list that was there
// may be found among the pages no tree reaches.
bool strayedFromTheList(const std::vector<SchemaEntry>& schema) {
    return std::any_of(schema.begin(), schema.end(), [](const SchemaEntry& entry) {
        return entry.type != "table" && entry.type != "index" && entry.type != "view" &&
               entry.type != "trigger";
    });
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
// rows.  A cell of a page of index entries set aside from no table is
// dropped when it is an entry of one of the file's indexes: each value the
// row it names holds, or its index holds it (KnownIndexEntries); or when its
// page holds entries of an index no entry names, each naming a row read that
// holds its values (LostIndexEntries).  While the list of tables is not
// whole (`listWhole`), the table of such an index is named: its statement is
// lost with it, unless the program's schema makes an index of that table the
// list lost.  Another cell is set aside only when it may be a row of a table
// without rowids: one of the file's fits it, or the list of tables may have
// lost one (`mayHaveLostOne`: it is not whole, and no program's schema tells
// what it held).
void keepIndexEntriesOut(RowVerdicts& verdicts, const ListClaims& claims,
                         const file_format::Placement& placement, file_format::PageCache& pages,
                         bool listWhole, bool mayHaveLostOne) {
    const auto& trees = claims.trees;
    std::vector<const SalvageTree*> withoutRowids;
    for (const auto& tree : trees)
        if (tree.copied && tree.shape.kind == file_format::TreeKind::Index)
            withoutRowids.push_back(&tree);
    KnownIndexEntries known(trees, claims.indexesLost, placement, verdicts);
    file_format::Record record;
    const auto onIndexPage = [&](const AsideRow& row) {
        const auto* page = pages.read(row.row.page);
        return page && file_format::kindOf(page->page.type) == file_format::TreeKind::Index;
    };
    std::erase_if(verdicts.aside, [&](const AsideRow& row) {
        return !row.from && onIndexPage(row) && known.accounts(row.row);
    });
    const LostIndexEntries lost = entriesOfLostIndexes(trees, verdicts, pages);
    // The program's schema makes its own indexes again.
    for (const SalvageTree* table : listWhole ? std::vector<const SalvageTree*>{} : lost.tables)
        if (std::none_of(claims.indexesLost.begin(), claims.indexesLost.end(),
                         [&](const SalvageTree& index) {
                             return basic::equalsNoCase(index.countsRowsOf, table->name);
                         }))
            verdicts.notMade.push_back({table->name, kIndexLostWithTheList});
    std::erase_if(verdicts.aside, [&](const AsideRow& row) {
        if (!onIndexPage(row))
            return false;
        if (lost.cells.contains(row.row.cell))
            return true;
        return !mayHaveLostOne &&
               (!file_format::decodeRecordKeptInto(row.row.cell->payload, record) ||
                std::none_of(withoutRowids.begin(), withoutRowids.end(),
                             [&](const SalvageTree* tree) {
                                 return file_format::fits(tree->shape, record);
                             }));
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

PagesRead::PagesRead(const std::filesystem::path& path, std::unique_ptr<FileInMemory> inMemory,
                     const std::optional<SchemaPages>& listRead, file_format::PayloadsKept* kept)
    : file(path),
      source(path),
      bytes(std::move(inMemory)),
      pageFile(bytes->bytes()),
      pages(pageFile, kept) {
    source.usePagesRead(listRead);
    // The list is read again, where it is, from the bytes already read.
    source.readPagesIn(bytes->bytes());
}

ListClaims claimsOf(PagesRead& read, const std::vector<SchemaEntry>& expected) {
    auto& source = read.source;
    ListClaims claims;
    claims.schema = listOf(source, expected, claims.unreadable);
    if (!entriesLost(claims.schema, expected).empty() || strayedFromTheList(claims.schema))
        claims.schema = source.withEveryLeaf(std::move(claims.schema));
    // The list is a claim: the program's own entries are made as the
    // program makes them.
    auto claimed = asTheProgramMakes(claims.schema, expected, source.described());
    if (claimed.changed) {
        claims.schema = std::move(claimed.entries);
        claims.notMade = std::move(claimed.notMade);
        source.describe(claims.schema);
        claims.remade = true;
    }
    // So are the shadow tables' entries as their modules make them.
    if (asTheModulesMake(claims.schema, claims.notMade)) {
        source.describe(claims.schema);
        claims.remade = true;
    }
    // No text of the list is run but its first statement, once the gate
    // takes it.
    claims.standIns = standInsOfList(claims.schema);
    gateList(claims.schema, expected, claims.standIns, claims.notMade);
    const bool rootsOfIndexKind = markRootsOfIndexKind(claims.schema, read.pageFile);
    claims.lost = entriesLost(claims.schema, expected);
    const auto known = withRootsUnknown(claims.schema, claims.lost);
    if (!claims.lost.empty() || rootsOfIndexKind)
        source.describe(known);
    claims.trees = treesOf(source, known, expected);
    claims.indexesLost = source.indexesWithoutRoot(claims.lost);
    claims.leftOut = leaveOutOtherFilesEntries(claims.schema, claims.trees, expected, read.pages,
                                               claims.notMade);
    noteRepeatedNames(claims);
    return claims;
}

TreeEvidence evidenceOf(PagesRead& read, const ListClaims& claims) {
    std::vector<file_format::PlacementTree> shapes;
    for (std::size_t i = 0; i < claims.trees.size(); ++i) {
        const SalvageTree& tree = claims.trees[i];
        const bool repeated = std::any_of(claims.repeated.begin(), claims.repeated.end(),
                                          [&](const auto& names) { return names.first == i; });
        std::string shadowOf;
        bool virtualEntryLost = false;
        for (const SchemaEntry& entry : claims.schema)
            if (entry.name == tree.name) {
                if (const SchemaEntry* owner = virtualTableOf(entry, claims.schema)) {
                    shadowOf = basic::lcase(owner->name);
                } else {
                    shadowOf = basic::lcase(lostVirtualTableOf(entry, claims.schema));
                    virtualEntryLost = !shadowOf.empty();
                }
            }
        // A table of no columns known walks its tree taking any record of
        // its kind: its pages are its own, though no record fits it.
        file_format::TreeShape shape = tree.shape;
        if (!tree.columnsKnown)
            SalvageSource::takeAnyRecord(shape);
        shapes.push_back({tree.root, std::move(shape),
                          tree.copied || repeated || tree.shape.kind == file_format::TreeKind::Table,
                          tree.copied, tree.pagesOnFreeList, std::move(shadowOf), virtualEntryLost,
                          tree.columnsKnown &&
                              (tree.copied || tree.shape.kind == file_format::TreeKind::Table ||
                               !tree.indexColumns.empty())});
    }
    // The rule lasts with the placement, which the verdicts read it from.
    auto numbers = std::make_shared<NumberTexts>(read.pageFile.textEncoding());
    TreeEvidence evidence;
    evidence.placement = file_format::placeRows(
        read.pages, shapes,
        [numbers](file_format::Bytes text) { return numbers->readsAsNumber(text); },
        entriesYieldToRows(claims.trees));
    auto order = std::make_shared<ValueOrder>(read.pageFile.textEncoding());
    evidence.placement.compared = [order](const file_format::FieldValue& a,
                                          const file_format::FieldValue& b,
                                          const std::string& collation) {
        return order->compare(a, b, collation);
    };
    for (std::size_t i = 0; i < claims.trees.size(); ++i)
        if (claims.trees[i].name == "sqlite_master")
            evidence.listWhole = evidence.placement.trees[i].whole &&
                                 evidence.placement.trees[i].damagedCells == 0;
    return evidence;
}

RowVerdicts verdictsOf(PagesRead& read, const ListClaims& claims, const TreeEvidence& evidence,
                       const TableWitnesses& witnesses, const std::vector<SchemaEntry>& expected) {
    const bool complete = expected.empty() ? evidence.listWhole : claims.lost.empty();
    RowVerdicts verdicts = judgeRows(claims.trees, evidence.placement, witnesses, complete);
    keepIndexEntriesOut(verdicts, claims, evidence.placement, read.pages, evidence.listWhole,
                        expected.empty() && !evidence.listWhole);
    for (const auto& [tree, table] : claims.repeated)
        setAsideRepeated(evidence.placement, tree, claims.trees[table], verdicts);
    countRowsSiblingsName(claims, evidence.placement, verdicts);
    return verdicts;
}

void setAsideEveryRowOf(const std::vector<std::string>& emptied, const ListClaims& claims,
                        RowVerdicts& verdicts, CellCensus& census, const char* reason) {
    for (std::size_t i = 0; i < claims.trees.size(); ++i) {
        const SalvageTree& tree = claims.trees[i];
        auto& placed = verdicts.placed[i];
        if (!tree.copied || placed.empty() ||
            std::none_of(emptied.begin(), emptied.end(), [&](const std::string& name) {
                return basic::equalsNoCase(name, tree.name);
            }))
            continue;
        const auto rows = static_cast<std::int64_t>(placed.size());
        for (const PageRow& row : placed)
            verdicts.aside.push_back({row, reason, &tree});
        placed.clear();
        census.placed -= rows;
        census.setAside += rows;
        census.setAsideFrom[tree.name] += rows;
        if (auto before = verdicts.rowsBefore.find(tree.name);
            before != verdicts.rowsBefore.end() && before->second >= 0)
            before->second = std::max<std::int64_t>(0, before->second - rows);
        verdicts.agree = false;
    }
}

bool agrees(const ListClaims& claims, const RowVerdicts& verdicts) {
    return verdicts.agree && claims.lost.empty() && !claims.remade && !claims.leftOut &&
           !claims.unreadable &&
           !claims.rootsSwapped;
}

std::map<std::string, std::int64_t> treeRows(const ListClaims& claims,
                                             const TreeEvidence& evidence) {
    std::map<std::string, std::int64_t> rows;
    for (std::size_t i = 0; i < claims.trees.size(); ++i)
        if (claims.trees[i].copied)
            rows[claims.trees[i].name] =
                static_cast<std::int64_t>(evidence.placement.trees[i].rows.size());
    return rows;
}

std::uintmax_t salvageBytes(const PagesRead& read, const ListClaims& claims,
                            const TreeEvidence& evidence, const RowVerdicts& verdicts) {
    const auto& trees = claims.trees;
    // Each table's index entries, made again for each row placed: as long
    // as those its index's own pages hold, or, none read, as its rows.
    std::map<std::string, std::vector<std::optional<std::uintmax_t>>> entries;  // by table
    for (std::size_t i = 0; i < trees.size(); ++i) {
        if (trees[i].shape.kind != file_format::TreeKind::Index || trees[i].copied)
            continue;
        const auto& entriesRead = evidence.placement.trees[i].rows;
        std::uintmax_t bytes = 0;
        for (const PageRow& entry : entriesRead)
            bytes += entry.cell->payload.size();
        entries[basic::lcase(trees[i].countsRowsOf)].push_back(
            entriesRead.empty() ? std::nullopt : std::optional(bytes / entriesRead.size()));
    }
    std::uintmax_t bytes = 0;
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const auto& indexes = entries[basic::lcase(trees[i].name)];
        for (const PageRow& row : verdicts.placed[i]) {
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
    for (const AsideRow& aside : verdicts.aside) {
        const bool read = file_format::decodeFieldKindsInto(aside.row.cell->payload, record);
        bytes += cellBytes(aside.row.cell->payload.size()) + kAsideHead +
                 kAsideField * (read ? record.size() : 0);
    }
    // Each table and index starts a page of its own, the unplaced rows' file
    // has two, and each file its first page.
    return bytes + (trees.size() + 4) * std::uintmax_t{read.pageFile.usableSize() + 256};
}

}  // namespace tavora::db
