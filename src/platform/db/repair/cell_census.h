#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/db/repair/row_verdicts.h"

// The last step before a salvage is written: every cell of every page that
// reads as a leaf of a table tree, reached by a tree or not, free or not,
// and of every page a table without rowids' tree takes (each of whose
// cells, interior cells too, is a row), counted once per page and position,
// and each shown to end in exactly one place.  A cell ends
// - placed in a table (a row of SQLite's own bookkeeping, the AUTOINCREMENT
//   counters, is placed with them);
// - set aside, with the table it is set aside from, or owned by no table;
// - dropped, for one of two reasons only: its page is on a list of free
//   pages read whole (naming, at most, an overflow page of a row a tree took
//   besides) and no tree reaches it (a row deleted), or the same row, byte
//   for byte (file_format::sameRow), is placed or set aside from another
//   page (a copy);
// - lost and told: a row of its tree whose overflow pages are another's,
//   counted in its table's loss;
// - or it is a record of the list of tables, which is no row.
// A cell none of these holds is set aside all the same and counted as
// unaccounted: no rule may lose a readable row without a word.  A cell whose
// record does not decode is damage to its page, counted there.
namespace tavora::db {

namespace why {
inline constexpr const char* kUnaccounted =
    "read from the pages, and no witness places it, shows it deleted or shows it a copy";
}  // namespace why

struct CellCensus {
    std::int64_t cells = 0;      // the cells of rows (see above) that read whole
    std::int64_t placed = 0;     // in a table, or SQLite's own bookkeeping
    std::int64_t setAside = 0;   // the rows set aside, the unaccounted among them
    std::int64_t dropped = 0;    // deleted rows on free pages, and copies
    // Rows of a tree whose payload cannot be read as theirs (their overflow
    // pages are another's): counted in their table's loss, which is told.
    std::int64_t lost = 0;
    std::int64_t listRecords = 0;  // entries of the list of tables
    std::int64_t damaged = 0;    // cells whose record does not decode
    std::int64_t unaccounted = 0;
    // The rows set aside by the table they are set aside from: the table
    // whose tree reaches their page (but for a row that tree denies,
    // AsideRow::placeDenied), else the one table a page no tree
    // reaches is given to, else the one table that owns them (soleOwner:
    // the one whose columns they fit, a table whose whole index denies a
    // row never named as its owner; see takeCensus).
    std::map<std::string, std::int64_t> setAsideFrom;
    std::int64_t ownedByNoTable = 0;
};

// Takes the census of the file read through `pages`, setting aside in
// `verdicts` every cell no rule accounted for.  Makes `verdicts.agree` false
// when it finds one.  `witnesses`: each table's, by tree.  While the list of
// tables' own tree is not whole (`listWhole`), a row set aside from no table,
// of a page no tree reaches nor the placement gives a table, is told as a
// table's only when a whole index of that table names it: a table whose
// entry the list lost may fit it too.
CellCensus takeCensus(file_format::PageCache& pages, const std::vector<SalvageTree>& trees,
                      const file_format::Placement& placement, const TableWitnesses& witnesses,
                      RowVerdicts& verdicts, bool listWhole);

}  // namespace tavora::db
