#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/repair/salvage.h"

namespace tavora::db {

// The rows of a virtual table's table that has no index of its own, which
// the virtual table's own structures deny: marked in its placement
// (TreePlacement::deniedByModule), never placed; told as its rows only on
// a page holding a row they do not deny (its own row, its rowid changed).
// Only rows the repair already doubts are held against them: those of its
// pages that show damage (a row outranked, out of key order, of values
// nothing vouches for, or of overflow pages another's), those of a
// full-text table's own content on pages holding a row past the least or
// the greatest rowid of its sound _docsize (a content tree ending in
// another's rows), and every row of it where start-up's read found the
// virtual table unread (`unread`, the lines of virtualTablesUnread).
// - A full-text table's content (its own _content, or its content= table):
//   its _docsize, where its tree is sound and no page no tree reaches holds
//   a row of its shape, names every row the index holds; a row of its own
//   content whose rowid it lacks is denied where the module's statistics
//   count as many documents as it holds (fts4's: documentsCounted), else a
//   _docsize that lost rows would deny rows the index holds.  A row whose
//   rowid the index holds (every row of its own content, else one _docsize
//   names) that a search of the module for that rowid by the first words of
//   each text the table indexes does not find is denied: the index holds
//   that rowid with other words.  The search is made only where the module
//   reads the table (it is not `unread`), keeps positions (detail=full) and
//   no language ids, and of `utf8` text.
// - An rtree's _node: every node is a blob of one size, the length each row
//   of its pages that show no damage holds, and every node but the root
//   (node 1) is named by a row of _parent, where its tree is sound and
//   names no node twice: a row of another length, or that _parent does not
//   name and no entry of a sound _rowid names as its leaf, is denied.
// A module whose structures are not sound witnesses nothing.
void markRowsTheModulesDeny(const std::filesystem::path& work, const ListClaims& claims,
                            TreeEvidence& evidence, const TableWitnesses& witnesses,
                            const std::vector<std::string>& unread, bool utf8);

}  // namespace tavora::db
