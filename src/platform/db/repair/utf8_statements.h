#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// Whether `text` is UTF-8: read by SQLite into UTF-16 and back, it comes
// back byte for byte (a byte that starts no sequence, or a sequence cut
// short, comes back otherwise).
bool readsAsUtf8(std::string_view text);

// What the gate and start-up say of an object whose statement, as SQLite
// gives it in UTF-8, is not UTF-8: no text of the file's encoding reads so,
// a byte of it changed.
inline constexpr const char* kNotUtf8 = "its statement is not UTF-8 text";

// Whether the entry holds no rows of its own (a virtual table, an index, a
// view, a trigger) and its first statement is not UTF-8: an object that
// can be left out and named, losing no row.  A table's rows are kept under
// the text the file holds.
bool rowlessTextNotUtf8(const SchemaEntry& entry);

// The entries of the (closed) `file` that rowlessTextNotUtf8 tells, each as
// a line naming it ("... in <name>").
std::vector<std::string> statementsNotUtf8(const std::filesystem::path& file);

}  // namespace tavora::db
