#pragma once

#include <string_view>
#include <vector>

#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/record_decoder.h"

// What the records of one b-tree look like, for telling whose a page is when
// no readable page above it says so.
namespace tavora::db::file_format {

// What a field of a record can hold.
enum class FieldRule {
    Any,
    NotNumber,    // a column of text affinity: SQLite stores numbers there as text
    WholeNumber,  // the rowid at the end of an index entry
    Null,         // the INTEGER PRIMARY KEY of a table: the rowid stands in for it
};

// The rule for a column of the declared type, by SQLite's affinity rules.
FieldRule ruleForDeclaredType(std::string_view declaredType);

struct TreeShape {
    TreeKind kind = TreeKind::Table;
    std::vector<FieldRule> fields;  // the record's fields in order
    // Rows written before a column was added hold fewer fields; an index
    // entry holds them all.
    bool fewerFieldsAllowed = false;
    // The fewest fields a row holds, when known (the columns its table had
    // when it was made); 0 when not.
    std::size_t fewestFields = 0;
};

// Whether every field of the record is of a kind its column holds, the
// record having no more fields than the shape (and, unless fewer are
// allowed, exactly as many; never fewer than the fewest).  The field counts a tree's pages show are
// checked by the caller.
bool fits(const TreeShape& shape, const Record& record);

}  // namespace tavora::db::file_format
