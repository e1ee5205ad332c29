#pragma once

#include <cstddef>

#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// Whether the key order of a table's tree read whole denies that the key an
// index entry gives (`entry`, its key after its `leading` indexed values)
// was ever the key of `row`, one of `rows` (the tree's rows as the placement
// lists them, each page's together in cell order).  A key changed in a cell
// leaves the cell where it is: the row's first key lay between the rows the
// tree holds on either side of its place.  The row lies between them, and
// the entry's key does not.  Those rows are the nearest the pages show: the
// rows beside it in key order (on its page, for a table without rowids), on
// an interior page the last row of the page left of it and the first of the
// page right of the next, and beside a leaf's first or last row its parent's
// cells about that leaf.  False where there is none, or where SQLite cannot
// order the keys (`compared`).
bool keyOrderDenies(const SalvageTree& table, const file_format::PageRows& rows,
                    const file_format::PageRow& row, const file_format::PageRow& entry,
                    std::size_t leading, const file_format::ValuesCompared& compared);

}  // namespace tavora::db
