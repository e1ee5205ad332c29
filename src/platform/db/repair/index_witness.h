#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/db/repair/field_reader.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// What the indexes of one table read whole say its rows are: each index
// names every row of its table by its key (the rowid, or the key of a table
// without rowids) with the values of the columns it indexes, as they were at
// the last commit.  A row is the table's on their word only when every one
// of them names its key with values other than it has, and one of them names
// its key with the values it has: an index that does not name the key at all
// while another names the row as it is leaves the row to that other.
// Values are held as digests (comparable_value.h).
class IndexWitness {
  public:
    using Key = std::uint64_t;

    // Where an index of the table read whole and the rows of the table's
    // tree differ: the pages of each that hold what the other does not
    // name as it is, and whether each of those pages holds nothing else.
    struct Disagreement {
        std::set<std::uint32_t> indexPages;
        bool indexPagesAgreeNowhere = true;
        std::set<std::uint32_t> treePages;
        bool treePagesAgreeNowhere = true;
        // Each of `treePages` also holds rows the index names as they are.
        bool treePagesEachAgree = true;
        // The index's one entry the tree does not hold as it names it names
        // a row of the tree as it is, but for its key: one key changed, the
        // tree's or the index's, not a page of either written over.
        bool oneKeyChanged = false;
        // The index's one entry the tree does not hold and the tree's one
        // row the index does not name deny each other, and the tree's key
        // order denies that the entry's key was ever the row's (see
        // keyOrderDenies): the entry changed, not the row.
        bool entryDeniedByKeyOrder = false;
        // Of a rowid table: every rowid an entry names that no row of the
        // tree holds as named lies between two rows of one page of the tree
        // that holds only rows the index names (rows deleted since an older
        // copy of the index's page, not rows its tree lost).
        bool unheldAmidAgreeingRows = false;
    };

    explicit IndexWitness(const SalvageTree& table);

    // Adds the entries of `index` (an index of the table on every row, read
    // whole); false, and nothing added, when they cannot be its word: two
    // entries for one key, or an entry not of the index's shape.
    bool addIndex(const SalvageTree& index, const file_format::PageRows& entries);

    // How `index` (with its `entries`, as addIndex takes them) and `rows`,
    // the rows of the tree of `table`, differ; none when the entries cannot
    // be the index's word.  `compared`: how SQLite orders the file's values.
    static std::optional<Disagreement> disagreement(const SalvageTree& table,
                                                    const SalvageTree& index,
                                                    const file_format::PageRows& entries,
                                                    const file_format::PageRows& rows,
                                                    const file_format::ValuesCompared& compared);

    bool any() const { return !indexes_.empty(); }
    // The keys the indexes name, every row the table had.
    std::size_t keys() const { return keys_; }
    // The keys the indexes name for which `counts` is true.
    std::size_t keysWhere(const std::function<bool(Key)>& counts) const;
    // Each key the indexes name, once.
    void forEachKey(const std::function<void(Key)>& take) const;
    // Each key every index names, once.
    void forEachKeyNamedByEvery(const std::function<void(Key)>& take) const;

    // The indexes name exactly the rows of the table's tree, each as it is
    // (found by judging::witnessesOf): its rows need not be read again.
    void markTreeNamed() { treeNamed_ = true; }
    bool treeNamed() const { return treeNamed_; }

    // The key of a row of the table, as the indexes name it: the rowid, or
    // a digest of a table without rowids' key.  Of its record, only the
    // values asked for are read, once a row.
    Key keyOf(const file_format::PageRow& row) const;
    // No index names the row's key with other values, and one names it
    // with the values the row has.
    bool names(Key key, const file_format::PageRow& row) const;
    // The same, of a row whose record is read into `record`, which may have
    // its fields' kinds alone past the values read (decodeFieldKindsInto):
    // the row's payload is then read for the values asked for.
    Key keyOf(const file_format::PageRow& row, const file_format::Record& record) const;
    bool names(Key key, const file_format::PageRow& row, const file_format::Record& record) const;
    // An index names the key, with whatever values.
    bool namesKey(Key key) const;

  private:
    struct Index {
        // The table's field of each indexed column, in the index's order
        // (none for one the row's fields do not hold, an expression).
        std::vector<std::optional<std::size_t>> fields;
        // Each entry's key and where its values start, in key order once
        // arranged.
        file_format::LargeVector<std::pair<Key, std::size_t>> at;
        file_format::LargeVector<std::uint64_t> values;  // digests, fields.size() an entry
        // Keys close together (the rowids of most tables) are found by their
        // place among slots from `first` on, each the entry's number + 1 (0:
        // none); other keys by a search of `at`, sorted by key.
        Key first = 0;
        file_format::LargeVector<std::uint32_t> slots;
        // Where the last key was found in `at`: rows are mostly asked for in
        // key order, and the next is then close by.
        mutable std::size_t last = 0;

        // Readies the entries for `find`; false when two name one key.
        bool arrange(bool rowids);
        // Where the values of `key` start; none when the index does not name it.
        std::optional<std::size_t> find(Key key) const;
        // Moves the values to the order of `at`.
        void placeValuesInKeyOrder();
    };
    // The key an entry of an index of the table names, from the values of
    // its `width` fields, `leading` indexed values then the key; none when it
    // is not of that shape.
    std::optional<Key> entryKey(const file_format::FieldValue* values, std::size_t width,
                                std::size_t leading) const;
    // The key an entry of an index added names.
    Key entryKeyOf(const file_format::PageRow& entry, std::size_t width, std::size_t leading) const;
    std::optional<std::uint64_t> columnValue(std::size_t field, const file_format::PageRow& row,
                                             const FieldReader::Fields& fields) const;
    Key keyOf(const FieldReader::Fields& fields) const;
    // `read()` gives the row's fields, once an index names its key.
    template <class Read>
    bool namesWith(Key key, const file_format::PageRow& row, const Read& read) const;

    const SalvageTree& table_;
    std::vector<Index> indexes_;
    std::size_t keys_ = 0;
    bool treeNamed_ = false;
    // Reads the values of the indexed columns of a row (and the key of a
    // table without rowids), and those of an entry.
    mutable FieldReader reader_;
    file_format::FieldKinds kinds_;  // an entry's, while the entries are added
};

// By tree: its table's witnesses (table_witnesses.h), who name no row but
// for a copied table with an index read whole.
using TableWitnesses = std::vector<std::unique_ptr<IndexWitness>>;

}  // namespace tavora::db
