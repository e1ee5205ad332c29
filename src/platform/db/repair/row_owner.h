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

}  // namespace tavora::db
