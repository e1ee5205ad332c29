#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/repair/record_decoder.h"
#include "platform/db/repair/salvage_source.h"

// Which rows SQLite, inserting them into a table of the salvage's new file,
// would store byte for byte as the damaged file holds them: those may be
// laid out as pages by the salvage itself (see table_tree_writer.h).
namespace tavora::db {

// A table of the new file whose rows SQLite stores as they come, constraints
// and all checked by their record alone: one with rowids, no index (no
// UNIQUE or PRIMARY KEY but its INTEGER PRIMARY KEY), no CHECK, not STRICT,
// no generated column, in a UTF-8 file.
struct TableAsStored {
    // SQLite's affinities, in its order.
    enum class Affinity : std::uint8_t { Blob, Text, Numeric, Integer, Real };
    std::uint32_t root = 0;
    std::vector<Affinity> columns;
    std::vector<bool> notNull;
    std::optional<std::size_t> rowidField;  // the INTEGER PRIMARY KEY's
    bool autoincrement = false;
};

// `tree`'s table in the new file `db`, made and committed; none when its
// rows must go through SQLite's INSERT.
std::optional<TableAsStored> tableAsStored(sqlite3* db, const SalvageTree& tree);

// Whether SQLite would store `record`, a whole record, byte for byte as a
// row of `table`: as many fields as columns, none NULL where the column
// says NOT NULL, the INTEGER PRIMARY KEY's NULL (the rowid stands in for
// it), and no value SQLite would change by its column's affinity (a number
// in a text column, a whole real or a text that reads as a number in a
// numeric one, a NaN).
bool storedAsIs(const TableAsStored& table, file_format::Bytes record);

}  // namespace tavora::db
