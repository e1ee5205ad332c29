#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/basic/variant.h"
#include "platform/db/params.h"

namespace tavora::db {

namespace detail {
class Connection;
struct RecordsetSource;
}  // namespace detail

// The kinds of result a caller opens, numbered as the screens pass them.
enum class RecordsetType {
    Table = 1,     // a whole table, optionally in the order of an index, with seek
    Dynaset = 2,   // an updatable query result; changes go to the base table by rowid
    Snapshot = 4,  // a read-only copy
};

enum class SeekOp { Equal, GreaterOrEqual, Greater, LessOrEqual, Less };
// "=", ">=", ">", "<=", "<"; error 3001 (invalid argument) for anything else.
SeekOp seekOpFromText(std::string_view op);

enum class EditMode { None, Edit, AddNew };

// A saved position in one recordset.  An empty bookmark names no row (the
// blank new-row line of a grid).  Bookmarks of the same recordset compare.
class Bookmark {
  public:
    Bookmark() = default;
    bool isEmpty() const { return !key_.has_value(); }
    auto operator<=>(const Bookmark&) const = default;

  private:
    friend class Recordset;
    explicit Bookmark(std::int64_t key) : key_(key) {}
    std::optional<std::int64_t> key_;
};

// Rows of a table or query, read in full when opened, with a current row.
//
//   auto rs = db.openRecordset("SELECT * FROM HopNut WHERE FoodCode = ?",
//                              RecordsetType::Snapshot, {code});
//   for (; !rs.eof(); rs.moveNext()) total += rs["NutrVal"].toDouble();
//
// Fields are found by name ignoring letter case, or by 0-based position.
// Values follow the column's declared type: DATE columns give Date,
// DATETIME/TIMESTAMP give DateTime, TIME gives a DateTime on day 0
// (1899-12-30, a time of day); other columns give Integer, Double, Text or
// Null as stored.
//
// Errors: no current row 3021; unknown field name 3265; a change to a
// snapshot, or to a field that is not a plain column of a base table, 3027;
// update without edit/addNew 3020; a unique index refusing the row 3022.
class Recordset {
  public:
    Recordset();  // closed: every operation raises 3420 until one is assigned
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    RecordsetType type() const { return type_; }
    bool isOpen() const;
    void close();
    void requery();  // reads the rows again and moves to the first

    // Position
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool bof() const;
    bool eof() const;
    bool hasCurrent() const;
    int recordCount() const;       // every row of the result, not only those visited
    int absolutePosition() const;  // 0-based; -1 with no current row
    void setAbsolutePosition(int position);
    Bookmark bookmark() const;               // 3021 with no current row
    void setBookmark(const Bookmark& mark);  // 3159 for a bookmark of no row here
    Bookmark lastModified() const;           // the row last added or changed here

    // Any row by position without moving the current row (for grids).
    const basic::Variant& valueAt(int position, int column) const;
    Bookmark bookmarkAt(int position) const;

    // Fields
    int fieldCount() const { return static_cast<int>(fieldNames_.size()); }
    const std::string& fieldName(int index) const;
    const std::string& fieldType(int index) const;  // declared type; "" for expressions
    // 3265 when absent; "Table.Field" finds a field by the table it comes from
    // (for joins whose tables share field names).
    int fieldIndex(std::string_view name) const;
    bool hasField(std::string_view name) const;
    const basic::Variant& field(std::string_view name) const;
    const basic::Variant& field(int index) const;
    const basic::Variant& operator[](std::string_view name) const { return field(name); }
    const basic::Variant& operator[](int index) const { return field(index); }

    // Changes
    void addNew();
    void edit();
    void setField(std::string_view name, basic::Variant value);
    void setField(int index, basic::Variant value);
    void update();
    void cancelUpdate();
    void remove();  // deletes the current row; move on to make another current
    // Deletes the rows of the bookmarks in one transaction, then makes the
    // first row left current.  On a failure nothing is deleted, from the
    // file or from these rows, and the error is raised (3159 for a bookmark
    // of no row here).
    void removeRows(const std::vector<Bookmark>& marks);
    EditMode editMode() const { return editMode_; }
    bool updatable() const;

    // Table recordsets opened with an index: finds the first row (for "<"
    // and "<=" the last row) whose leading index fields compare with keys as
    // asked, using the index's own collation.  Without a match the
    // recordset is at EOF and noMatch() is true.
    bool seek(SeekOp op, const std::vector<basic::Variant>& keys);
    bool seek(std::string_view op, std::initializer_list<basic::Variant> keys);
    bool noMatch() const { return noMatch_; }

  private:
    friend class Database;
    struct Row;
    struct Base;
    Recordset(std::shared_ptr<detail::Connection> connection, RecordsetType type,
              std::unique_ptr<detail::RecordsetSource> source);

    void load();
    void readFieldDescriptions();
    std::string withBaseRowids(std::string sql);
    void readRows(const std::string& sql);
    detail::Connection& live() const;
    const Row& currentRow() const;
    std::size_t requireCurrent() const;
    void requireUpdatable(int column) const;
    void refreshRow(Row& row);
    void deleteStored(const Row& row);
    std::int64_t insertRow();
    void updateRow(Row& row);
    void reloadKeeping(std::optional<std::int64_t> key);
    int positionOfKey(std::int64_t key) const;
    int findField(std::string_view name) const;  // -1 when absent

    std::shared_ptr<detail::Connection> connection_;
    RecordsetType type_;
    std::unique_ptr<detail::RecordsetSource> source_;
    std::vector<std::string> fieldNames_;
    std::vector<std::string> declaredTypes_;
    std::vector<std::string> fieldTables_;   // the table each field comes from, "" for none
    std::vector<int> columnBase_;            // base table of each field, -1 none
    std::vector<std::string> columnOrigin_;  // column name in that base table
    std::vector<Base> bases_;
    std::vector<Row> rows_;
    mutable std::unordered_map<std::int64_t, int> positionsByKey_;  // built when first needed
    std::int64_t nextSerial_ = 1;
    long position_ = -1;  // -1 BOF, rows_.size() EOF
    bool currentRemoved_ = false;
    EditMode editMode_ = EditMode::None;
    std::vector<basic::Variant> buffer_;
    std::vector<bool> changed_;
    std::optional<std::int64_t> lastModified_;
    bool noMatch_ = false;
};

}  // namespace tavora::db
