#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/record_decoder.h"

// What the records of one b-tree look like, for telling whose a page is when
// no readable page above it says so.
namespace tavora::db::file_format {

// The storage classes a field of a record may hold.
class FieldRule {
  public:
    // Any class: a column of a person's own table, or an index's expression.
    static FieldRule any() { return FieldRule(kEvery); }
    // The INTEGER PRIMARY KEY of a table: the rowid stands in for it.
    static FieldRule rowidAlias() { return FieldRule(bit(FieldValue::Type::Null)); }
    // The rowid at the end of an index entry.
    static FieldRule rowid() { return FieldRule(bit(FieldValue::Type::Integer)); }
    // A column of the declared type, by SQLite's affinity rules: an INTEGER
    // column holds integers; a REAL one integers and reals (SQLite writes a
    // whole real as an integer); a NUMERIC one (DATE, TIME, ...) integers,
    // reals and text; a TEXT one text; and each NULL.  A blob is stored
    // only where the affinity is BLOB (no declared type): the program never
    // writes one, and SQLite changes no value there.
    static FieldRule ofColumn(std::string_view declaredType);

    bool takes(FieldValue::Type type) const { return (classes_ & bit(type)) != 0; }
    bool operator==(const FieldRule&) const = default;

  private:
    static constexpr std::uint8_t bit(FieldValue::Type type) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(type));
    }
    static constexpr std::uint8_t kEvery = 0x1f;
    explicit FieldRule(std::uint8_t classes) : classes_(classes) {}
    std::uint8_t classes_;
};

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

// The shape of a tree of a person's own table or index: its columns take
// any class, whatever their declared types.
void takeAnyClass(TreeShape& shape);

// Whether every field of the record is of a class its column holds, the
// record having no more fields than the shape (and, unless fewer are
// allowed, exactly as many; never fewer than the fewest).  The field counts a tree's pages show are
// checked by the caller.
bool fits(const TreeShape& shape, const Record& record);
bool fits(const TreeShape& shape, const FieldKinds& kinds);

}  // namespace tavora::db::file_format
