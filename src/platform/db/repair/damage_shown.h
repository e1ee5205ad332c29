#pragma once

#include "platform/db/repair/salvage.h"

namespace tavora::db {

// Whether the pages already show damage on an index of a shadow table of
// the virtual table `owner` (an fts3/fts4 table's list of segments): its
// tree not read whole, or holding a damaged cell.  Its module's check
// failing is then told by that damage (a search through the broken index
// misses rows the tables hold), and says nothing of whose trees are whose.
// Two tables' roots swapped in the list leave their indexes' trees as they
// were; the shadow tables' own trees are no such witness: one listed for
// another reads as not whole, or its cells as refused, swapped or not.
bool damageShownOnIndexesOf(const SchemaEntry& owner, const ListClaims& claims,
                            const TreeEvidence& evidence);

}  // namespace tavora::db
