#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/repair/index_witness.h"

namespace tavora::db {

// Which table owns a row read from the pages: the one table whose columns
// its record fits (file_format::fits: the field count, and each field's
// storage class under its column's affinity) and whose whole indexes, when
// it has any, name the row as it is, among the tables `mayHold` allows.  A
// table whose whole index denies the row is never its owner.  None when no
// table or more than one is left: tables of the same columns and no index
// cannot be told apart.  `witnesses` are by tree, as `trees`.
std::optional<std::size_t> soleOwner(const std::vector<SalvageTree>& trees,
                                     const std::vector<std::unique_ptr<IndexWitness>>& witnesses,
                                     const file_format::PageRow& row,
                                     const file_format::Record& record,
                                     const std::function<bool(std::size_t)>& mayHold);

// Which table a row no table owns (soleOwner) is told as: the one table
// whose columns keep its values as SQLite stores them (file_format::
// keptAsStored, `readsAsNumber` its rule for texts), as soleOwner asks
// otherwise.  Such a row is never placed on that word, only told.
std::optional<std::size_t> soleKeeper(const std::vector<SalvageTree>& trees,
                                      const std::vector<std::unique_ptr<IndexWitness>>& witnesses,
                                      const file_format::PageRow& row,
                                      const file_format::TextReadsAsNumber& readsAsNumber,
                                      const std::function<bool(std::size_t)>& mayHold);

// Which table a row set aside that nothing else shows a table's is told as:
// its sole owner (soleOwner, any table), unless no index of the owner names
// it and another table that may have lost it (`mayHaveLost`), and that no
// whole index of its denies it, would have stored its values as they are
// (file_format::keptAsStored, a real of a fraction in an INTEGER column,
// say), though its shape refuses them: the row may be either's, and is told
// as no table's.
std::optional<std::size_t> toldOwner(const std::vector<SalvageTree>& trees,
                                     const std::vector<std::unique_ptr<IndexWitness>>& witnesses,
                                     const file_format::PageRow& row,
                                     const file_format::Record& record,
                                     const file_format::TextReadsAsNumber& readsAsNumber,
                                     const std::function<bool(std::size_t)>& mayHaveLost);

}  // namespace tavora::db
