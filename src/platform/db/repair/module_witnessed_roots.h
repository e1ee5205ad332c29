#pragma once

#include <string>
#include <vector>

#include "platform/db/repair/salvage.h"

namespace tavora::db {

// Two tables of virtual tables whose roots the list of tables may name the
// other way round, each tree whole and of records that fit both tables
// (treesFittingEachOther: a module's tables take values of any class, and
// many have two columns): their pages cannot tell whose tree is whose, but
// the modules' own checks can.  Only where the module of a virtual table
// cannot read it as the list holds it (virtualTablesUnread, on the working
// copy `read.file`), each such pairing of one of its tables with a table of
// a virtual table is tried once: the two roots swapped in the working
// copy's list, in a transaction rolled back after, it cures where each
// virtual table of the two then loads, is read by its module
// (readsThroughModule) and passes its module's check
// (passesItsModulesCheck).  A pairing that alone cures each of its two
// tables is swapped (swapRootsWhereTheyHold).  The tables of pairings that
// share a table, or whose swap does not hold, cannot be told apart: they
// are returned, for every row of theirs to be set aside (why::kTreeOfEither).
std::vector<std::string> swapRootsTheModulesWitness(PagesRead& read, ListClaims& claims,
                                                     TreeEvidence& evidence,
                                                     TableWitnesses& witnesses);

}  // namespace tavora::db
