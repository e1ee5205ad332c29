#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/record_decoder.h"

// What the records of one b-tree look like, for telling whose a page is when
// no readable page above it says so.
namespace tavora::db::file_format {

// Whether SQLite reads a text of the file's encoding as a number: the
// numeric affinity of an INTEGER, REAL or NUMERIC column turns it into one.
using TextReadsAsNumber = std::function<bool(Bytes text)>;
// How SQLite orders two values under a collation: below zero, zero or above
// zero; none where it cannot tell.
using ValuesCompared = std::function<std::optional<int>(
    const FieldValue& a, const FieldValue& b, const std::string& collation)>;

// The storage classes a field of a record may hold.
class FieldRule {
  public:
    // Any class: a column of a person's own table, or an index's expression.
    static FieldRule any() { return FieldRule(kEvery); }
    // The INTEGER PRIMARY KEY of a table: the rowid stands in for it.
    static FieldRule rowidAlias() { return FieldRule(bit(FieldValue::Type::Null)); }
    // The rowid at the end of an index entry.
    static FieldRule rowid() { return FieldRule(bit(FieldValue::Type::Integer)); }
    // A field SQLite itself writes, always of one class: an AUTOINCREMENT
    // counter's table name (text) and number (an integer).
    static FieldRule only(FieldValue::Type type) { return FieldRule(bit(type)); }
    // A column of the declared type, by SQLite's affinity rules: an INTEGER
    // column holds integers; a REAL one integers and reals (SQLite writes a
    // whole real as an integer); a NUMERIC one (DATE, TIME, ...) integers,
    // reals and text; a TEXT one text; and each NULL.  A blob is stored
    // only where the affinity is BLOB (no declared type): the program never
    // writes one, and SQLite changes no value there.
    static FieldRule ofColumn(std::string_view declaredType);

    bool takes(FieldValue::Type type) const { return (classes_ & bit(type)) != 0; }
    // Whether SQLite, inserting `value` into the column, stores it as it
    // is: of a class the column takes, or one SQLite keeps there though
    // the column holds no such value of the program's: a blob; a text it
    // does not read as a number; a real in an INTEGER or NUMERIC column
    // unless it is a whole number within the 64-bit integers (which SQLite
    // stores as an integer).  The rowid and its alias keep what they take.
    bool keeps(const FieldValue& value, const TextReadsAsNumber& readsAsNumber) const;
    bool operator==(const FieldRule&) const = default;

  private:
    // A column's affinity, in SQLite's order of the rules; None for the
    // rowid, its alias and an index's expression.
    enum class Affinity : std::uint8_t { None, Integer, Text, Blob, Real, Numeric };
    static constexpr std::uint8_t bit(FieldValue::Type type) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(type));
    }
    static constexpr std::uint8_t kEvery = 0x1f;
    explicit FieldRule(std::uint8_t classes, Affinity affinity = Affinity::None)
        : classes_(classes), affinity_(affinity) {}
    std::uint8_t classes_;
    Affinity affinity_;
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

// Whether the shape's table takes a record of `count` fields: no more than
// its columns, no fewer than the fewest, and, unless fewer are allowed,
// exactly as many.
bool takesFieldCount(const TreeShape& shape, std::size_t count);

// Whether the record is one SQLite stores as it is in the shape's table:
// of a field count the table takes (as fits), each field a value its
// column keeps (FieldRule::keeps).
bool keptAsStored(const TreeShape& shape, const Record& record,
                  const TextReadsAsNumber& readsAsNumber);

}  // namespace tavora::db::file_format
