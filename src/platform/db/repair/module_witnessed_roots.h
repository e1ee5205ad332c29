#pragma once

#include <string>
#include <vector>

#include "platform/db/repair/salvage.h"

namespace tavora::db {

// A table of a virtual table and another table (of a virtual table, or a
// program's, a person's or a content= table) whose roots the list of tables
// may name the other way round, each tree whole and of records that fit the
// other's table (treesFittingEachOther: a module's tables take values of
// any class, and many have two columns): their pages cannot tell whose tree
// is whose, but the modules' own checks can.  Only where the module of a virtual table
// cannot read it as the list holds it (`unread`: the lines of
// virtualTablesUnread on the working copy, as start-up reads it), each virtual table whose check
// tells whose its trees are (an rtree, a full-text table keeping its own
// content) is checked once: it is whole where it loads, is read by its
// module (readsThroughModule) and passes its module's check
// (passesItsModulesCheck).  One not whole whose pages show damage on an
// index of its shadow tables (damageShownOnIndexesOf: the broken index
// misleads its module's search) is told by that damage, its tables paired
// with none.
// Each pairing of a table of one not whole, and not so told, with
// any table is tried once: the two roots swapped in the
// working copy's list, in a transaction rolled back after, it cures where
// each virtual table of the two is then whole.  Of the pairings that cure
// and share a table (a module's check may pass on tables of another's),
// the one whose virtual tables take in every virtual table of them all
// that is not whole as listed is swapped (swapRootsWhereTheyHold), where it
// alone does.  Else the tables of them
// all cannot be told apart, nor those of a swap that does not hold: they
// are returned, for every row of theirs to be set aside (why::kTreeOfEither).
// And a table that the 'rebuild' of a full-text table found unread (or not
// whole) empties, whose tree holds a row ending in a text or a real (its
// module ends each such row in a blob: holdsWhatNoIndexWrites), holds
// another table's rows, which the rebuild would discard: it is returned,
// for every row of it to be set aside (why::kIndexTreeOfAnother).
struct TablesUntold {
    std::vector<std::string> ofEither;   // why::kTreeOfEither
    std::vector<std::string> ofAnother;  // why::kIndexTreeOfAnother
};
TablesUntold swapRootsTheModulesWitness(PagesRead& read, ListClaims& claims, TreeEvidence& evidence,
                                        TableWitnesses& witnesses,
                                        const std::vector<std::string>& unread);

}  // namespace tavora::db
