#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// The entries of the schema table of a file SQLite cannot read it from,
// read from the pages themselves, in one pass over them: `entries`, the
// records the schema's tree from page 1 reaches, and, when that tree cannot
// be read whole, those of every table leaf (not a free page) whose records
// are all schema entries: five fields, "table", "index", "view" or "trigger"
// in the first, names in the next two, the root page, and a CREATE
// statement in the fifth (none for the index a constraint makes);
// `withEveryLeaf`, those of the tree and of every such leaf, whole tree or
// not.  A page keeps every cell whose pointer is valid.  In the order of
// their rowids, one entry per name; empty when no page holds any.  Errors:
// 3049 when the file's header is not a database's.  (SchemaPages is in
// salvage_source.h, whose SalvageSource keeps the read.)
SchemaPages schemaFromPages(const std::filesystem::path& file);
// The same read of a file's bytes already in memory.
SchemaPages schemaFromPages(std::span<const std::uint8_t> file);

// The text encoding (1 UTF-8, 2 UTF-16le, 3 UTF-16be) in which the schema
// entries on the pages read as CREATE statements, those of the schema's tree
// from page 1, else of every table leaf; none when they read so in no
// encoding or in more than one.  The header's own field may be damaged.
// `file` is the whole file's bytes.
std::optional<std::uint32_t> schemaTextEncoding(std::span<const std::uint8_t> file);

// Whether a record has the shape of an entry of the list of tables: its
// type one of the four the list holds, its name and table text, its root
// page a number, its statement text or none.  The list's own records,
// wherever they lie, are no rows.
bool ofTheListsShape(const file_format::Record& record);

}  // namespace tavora::db
