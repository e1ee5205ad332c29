/*
 * Reads the whole result of a statement into memory and lets the caller move through it, edit it
 * and write changes back by rowid. Loading finds the base table of each field, adds the rowids of
 * those tables to the statement and gives each row a key, on which bookmarks and seeks rest.
 * Changes gather in a buffer between addNew() or edit() and update(), and a move drops them. The
 * position is an index into the rows in memory, so code that adds or erases rows must also mend
 * the position and clear the map of keys.
 */
#include "platform/db/recordset.h"

#include <algorithm>
#include <functional>

#include "platform/basic/error.h"
#include "platform/db/connection.h"
#include "platform/db/like_builder.h"
#include "platform/db/recordset_source.h"
#include "platform/db/result_codes.h"
#include "platform/db/sql_scanner.h"
#include "platform/db/transaction.h"
#include "platform/db/value_codec.h"

namespace tavora::db {

using basic::Error;
using basic::Variant;

// One row in memory. `rowids` runs parallel to bases_, and an entry is empty where the row has no
// record in that table, as on the unmatched side of an outer join.
struct Recordset::Row {
    std::int64_t key;
    std::vector<Variant> values;
    std::vector<std::optional<std::int64_t>> rowids;  // per base table
};

// A table that changes can be written to. `qualifier` is how the SELECT refers to it and serves
// only to ask for its rowid; INSERT, UPDATE and DELETE use the schema and table names instead.
struct Recordset::Base {
    std::string schema;
    std::string table;
    std::string qualifier;
    std::string qualifiedName() const {
        return quoteIdentifier(schema) + "." + quoteIdentifier(table);
    }
};

namespace {

// SQLite gives a null pointer for the table, origin or declared type of a computed column, and a
// std::string cannot be made from one.
const char* text(const char* value) {
    return value ? value : "";
}

[[noreturn]] void noCurrentRecord() {
    throw Error(err::NoCurrentRecord, basic::standardDescription(err::NoCurrentRecord));
}

}  // namespace

SeekOp seekOpFromText(std::string_view op) {
    if (op == "=")
        return SeekOp::Equal;
    if (op == ">=")
        return SeekOp::GreaterOrEqual;
    if (op == ">")
        return SeekOp::Greater;
    if (op == "<=")
        return SeekOp::LessOrEqual;
    if (op == "<")
        return SeekOp::Less;
    throw Error(err::InvalidArgument, "Invalid seek comparison '" + std::string(op) + "'");
}

// load() leaves position_ alone, so it is set here. With no rows, position 0 counts as both bof()
// and eof().
Recordset::Recordset(std::shared_ptr<detail::Connection> connection, RecordsetType type,
                     std::unique_ptr<detail::RecordsetSource> source)
    : connection_(std::move(connection)), type_(type), source_(std::move(source)) {
    load();
    position_ = 0;
}

Recordset::Recordset() : type_(RecordsetType::Snapshot) {}
// Defaulted here, where Row and Base are complete: moving or destroying the vectors that hold them
// needs their definitions.
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

// Holding a share of the connection is not enough, since the database may have been closed through
// another holder; so isOpen() is asked at each use.
detail::Connection& Recordset::live() const {
    if (!connection_ || !connection_->isOpen())
        throw Error(err::ObjectClosed, "The recordset or its database is closed");
    return *connection_;
}

bool Recordset::isOpen() const {
    return connection_ && connection_->isOpen();
}

// Gives up only this recordset's share of the connection. From then on whatever goes through
// live() throws ObjectClosed, while bof() and eof() both answer true.
void Recordset::close() {
    connection_.reset();
    rows_.clear();
    position_ = 0;
    editMode_ = EditMode::None;
}

// Reads every row.  For an updatable recordset the statement is first read
// for the table and column each field comes from; the rowid of every such
// table is then selected along with the fields, so that a change can be
// written back to exactly that row.
void Recordset::load() {
    // Comes first because a default-constructed recordset has no source_ to take the statement
    // from.
    live();
    readFieldDescriptions();
    const std::string traced = withBaseRowids(source_->sql);
    if (bases_.empty()) {
        readRows(source_->sql);
        return;
    }
    try {
        readRows(traced);
    } catch (const Error&) {  // a table without rowids: its rows are read-only
        // With no base left, updatable() is false and readRows() expects no rowid columns after
        // the fields, which is what the plain statement gives.
        bases_.clear();
        columnBase_.assign(columnBase_.size(), -1);
        readRows(source_->sql);
    }
}

void Recordset::readFieldDescriptions() {
    fieldNames_.clear();
    declaredTypes_.clear();
    fieldTables_.clear();
    columnBase_.clear();
    columnOrigin_.clear();
    bases_.clear();
    // Run only for its column descriptions: it is never stepped, so the parameters need not be
    // bound here.
    auto probe = live().run(source_->sql);
    sqlite3_stmt* statement = probe.get();
    for (int i = 0; i < probe.columnCount(); ++i) {
        fieldNames_.emplace_back(text(sqlite3_column_name(statement, i)));
        declaredTypes_.emplace_back(text(sqlite3_column_decltype(statement, i)));
        const char* table = sqlite3_column_table_name(statement, i);
        const char* schema = sqlite3_column_database_name(statement, i);
        columnOrigin_.emplace_back(text(sqlite3_column_origin_name(statement, i)));
        fieldTables_.emplace_back(text(table));
        columnBase_.push_back(-1);
        // A snapshot records no base at all, so load() reads its statement unchanged and its
        // fields stay read-only. In other types a computed column has no table and keeps the -1.
        if (type_ == RecordsetType::Snapshot || !table)
            continue;
        auto found = std::find_if(bases_.begin(), bases_.end(), [&](const Base& base) {
            return base.schema == schema && base.table == table;
        });
        if (found == bases_.end()) {
            bases_.push_back({schema, table, ""});
            found = bases_.end() - 1;
        }
        columnBase_.back() = static_cast<int>(found - bases_.begin());
    }
}

// Finds how the statement names each base table and adds the rowid of each
// to the statement's columns; a table it names twice, or a statement of
// another shape, leaves those fields read-only.
std::string Recordset::withBaseRowids(std::string sql) {
    const auto shape = bases_.empty() ? std::nullopt : detail::scanSelect(sql);
    std::vector<Base> named;
    // Old index of a base to its new one, -1 for a base left out. If the second of three tables is
    // named twice, this becomes {0, -1, 1}: fields of the third then point to base 1 and those of
    // the second become read-only.
    std::vector<int> renumber(bases_.size(), -1);
    for (std::size_t b = 0; shape && b < bases_.size(); ++b) {
        int matches = 0;
        std::string qualifier;
        for (const auto& reference : shape->tables) {
            if (detail::equalsIgnoringCase(reference.table, bases_[b].table) &&
                (reference.schema.empty() ||
                 detail::equalsIgnoringCase(reference.schema, bases_[b].schema))) {
                ++matches;
                qualifier = reference.qualifier;
            }
        }
        // Two matches mean a self-join, where the table name alone cannot tell which of the two
        // references a field came from.
        if (matches == 1) {
            renumber[b] = static_cast<int>(named.size());
            named.push_back({bases_[b].schema, bases_[b].table, qualifier});
        }
    }
    // columnBase_ must be renumbered along with bases_, as its values are indexes into that list.
    for (auto& base : columnBase_)
        base = base < 0 ? -1 : renumber[static_cast<std::size_t>(base)];
    bases_ = std::move(named);
    if (bases_.empty())
        return sql;
    // Added after the fields, so that ORDER BY 1 and the like keep their meaning.
    std::string rowidColumns;
    for (std::size_t b = 0; b < bases_.size(); ++b)
        rowidColumns += ", " + quoteIdentifier(bases_[b].qualifier) + ".rowid AS " +
                        quoteIdentifier("tavora_rowid_" + std::to_string(b));
    sql.insert(shape->columnListEnd, rowidColumns + " ");
    return sql;
}

// Expects `sql` to give the described fields first and then one rowid for each entry of bases_, in
// that order; withBaseRowids() builds it so.
void Recordset::readRows(const std::string& sql) {
    std::vector<detail::DeclaredKind> kinds;
    for (const auto& type : declaredTypes_)
        kinds.push_back(detail::declaredKind(type.c_str()));
    rows_.clear();
    positionsByKey_.clear();
    nextSerial_ = 1;
    auto statement = live().run(sql);
    statement.bind(source_->params);
    const int columns = static_cast<int>(kinds.size());
    while (statement.step()) {
        Row row;
        for (int i = 0; i < columns; ++i)
            row.values.push_back(
                detail::readColumn(statement.get(), i, kinds[static_cast<std::size_t>(i)]));
        for (int b = columns; b < columns + static_cast<int>(bases_.size()); ++b) {
            if (sqlite3_column_type(statement.get(), b) == SQLITE_NULL)
                row.rowids.emplace_back();
            else
                row.rowids.emplace_back(sqlite3_column_int64(statement.get(), b));
        }
        // A table recordset uses the rowid as key, so rowid 17 gives key 17 and a bookmark still
        // finds its row after a reload. Other rows are numbered 1, 2, 3 as they are read, and that
        // numbering starts again at each load.
        row.key = type_ == RecordsetType::Table && row.rowids.size() == 1 && row.rowids[0]
                      ? *row.rowids[0]
                      : nextSerial_++;
        rows_.push_back(std::move(row));
    }
    currentRemoved_ = false;
    editMode_ = EditMode::None;
}

// Runs the statement again with the same parameters and goes to the first row; unlike
// reloadKeeping(), it does not look for the row that was current.
void Recordset::requery() {
    load();
    position_ = 0;
    noMatch_ = false;
}

void Recordset::reloadKeeping(std::optional<std::int64_t> key) {
    // Asked before load(), because the new number of rows may differ and the old position would
    // then say nothing about having been at the end.
    const bool atEnd = eof();
    load();
    const int found = key ? positionOfKey(*key) : -1;
    // A row that is no longer there, or no key at all, leads to the end if the recordset stood
    // there before, and otherwise to the first row.
    position_ = found >= 0 ? found : (atEnd ? static_cast<long>(rows_.size()) : 0);
}

int Recordset::positionOfKey(std::int64_t key) const {
    // The map is built at the first lookup after a load. Equal sizes are taken to mean it is
    // current, so code that adds or erases rows must clear it: one row added and another erased
    // would leave the size the same and the positions wrong.
    if (positionsByKey_.size() != rows_.size()) {
        positionsByKey_.clear();
        for (std::size_t i = 0; i < rows_.size(); ++i)
            positionsByKey_.emplace(rows_[i].key, static_cast<int>(i));
    }
    const auto found = positionsByKey_.find(key);
    return found == positionsByKey_.end() ? -1 : found->second;
}

// Position ------------------------------------------------------------------

bool Recordset::bof() const {
    return rows_.empty() || position_ < 0;
}
bool Recordset::eof() const {
    return rows_.empty() || position_ >= static_cast<long>(rows_.size());
}
bool Recordset::hasCurrent() const {
    return !bof() && !eof() && !currentRemoved_;
}

// The one gate to the current row: it throws when the recordset is closed, when the position is
// before the first or past the last row, and after remove() until the next move.
std::size_t Recordset::requireCurrent() const {
    live();
    if (!hasCurrent())
        noCurrentRecord();
    return static_cast<std::size_t>(position_);
}

const Recordset::Row& Recordset::currentRow() const {
    return rows_[requireCurrent()];
}

void Recordset::moveFirst() {
    live();
    // Changes not yet stored are dropped by a move; with the mode back at None, field() reads the
    // row again and not the buffer.
    editMode_ = EditMode::None;
    if (rows_.empty())
        noCurrentRecord();
    position_ = 0;
    currentRemoved_ = false;
}

void Recordset::moveLast() {
    live();
    editMode_ = EditMode::None;
    if (rows_.empty())
        noCurrentRecord();
    position_ = static_cast<long>(rows_.size()) - 1;
    currentRemoved_ = false;
}

// With rows A, B, C and B removed, position 1 already holds C, so the first move after the removal
// only clears the flag. Otherwise it may step from the last row to the end, and throws only when
// it is already there.
void Recordset::moveNext() {
    live();
    editMode_ = EditMode::None;
    if (currentRemoved_) {  // the row after the removed one took its place
        currentRemoved_ = false;
        return;
    }
    if (eof())
        noCurrentRecord();
    ++position_;
}

void Recordset::movePrevious() {
    live();
    editMode_ = EditMode::None;
    // The rows before a removed one have not shifted, so here, unlike in moveNext(), the position
    // does step back. Removing the first row and moving back gives -1, which is bof().
    if (currentRemoved_) {
        currentRemoved_ = false;
        --position_;
        return;
    }
    if (bof())
        noCurrentRecord();
    --position_;
}

// Counts the rows held in memory; rows that others add to the tables count only after the next
// load.
int Recordset::recordCount() const {
    return static_cast<int>(rows_.size());
}

int Recordset::absolutePosition() const {
    return hasCurrent() ? static_cast<int>(position_) : -1;
}

void Recordset::setAbsolutePosition(int position) {
    live();
    if (position < 0 || position >= recordCount())
        throw Error(err::InvalidArgument, "Invalid position " + std::to_string(position));
    editMode_ = EditMode::None;
    position_ = position;
    currentRemoved_ = false;
}

Bookmark Recordset::bookmark() const {
    return Bookmark(currentRow().key);
}

void Recordset::setBookmark(const Bookmark& mark) {
    live();
    const int found = mark.isEmpty() ? -1 : positionOfKey(*mark.key_);
    if (found < 0)
        throw Error(err::NotAValidBookmark, "Not a valid bookmark");
    editMode_ = EditMode::None;
    position_ = found;
    currentRemoved_ = false;
}

// Names the row last stored by update(), whether added or edited, and throws until there is one.
// The current position does not follow it, so a caller who wants to stand on a new row passes this
// to setBookmark().
Bookmark Recordset::lastModified() const {
    if (!lastModified_)
        noCurrentRecord();
    return Bookmark(*lastModified_);
}

const Variant& Recordset::valueAt(int position, int column) const {
    live();
    if (position < 0 || position >= recordCount())
        throw Error(err::InvalidArgument, "Invalid position " + std::to_string(position));
    // Called for its range check alone; the name is not used.
    fieldName(column);
    return rows_[static_cast<std::size_t>(position)].values[static_cast<std::size_t>(column)];
}

Bookmark Recordset::bookmarkAt(int position) const {
    live();
    if (position < 0 || position >= recordCount())
        throw Error(err::InvalidArgument, "Invalid position " + std::to_string(position));
    return Bookmark(rows_[static_cast<std::size_t>(position)].key);
}

// Fields --------------------------------------------------------------------

const std::string& Recordset::fieldName(int index) const {
    if (index < 0 || index >= fieldCount())
        throw Error(err::ItemNotFound,
                    "Item not found in this collection: " + std::to_string(index));
    return fieldNames_[static_cast<std::size_t>(index)];
}

const std::string& Recordset::fieldType(int index) const {
    fieldName(index);
    return declaredTypes_[static_cast<std::size_t>(index)];
}

bool Recordset::hasField(std::string_view name) const {
    return findField(name) >= 0;
}

int Recordset::fieldIndex(std::string_view name) const {
    const int index = findField(name);
    if (index < 0)
        throw Error(err::ItemNotFound,
                    "Item not found in this collection: '" + std::string(name) + "'");
    return index;
}

// Tries the name as a whole first, ignoring case, so a field whose own name holds a dot is still
// found. Only then is "Meals.MealID" split and compared with the table and column the field comes
// from, not with aliases. Where several fields match, the first one wins.
int Recordset::findField(std::string_view name) const {
    for (std::size_t i = 0; i < fieldNames_.size(); ++i)
        if (detail::equalsIgnoringCase(fieldNames_[i], name))
            return static_cast<int>(i);
    const auto dot = name.find('.');
    if (dot != std::string_view::npos) {
        for (std::size_t i = 0; i < fieldNames_.size(); ++i)
            if (detail::equalsIgnoringCase(fieldTables_[i], name.substr(0, dot)) &&
                detail::equalsIgnoringCase(columnOrigin_[i], name.substr(dot + 1)))
                return static_cast<int>(i);
    }
    return -1;
}

const Variant& Recordset::field(std::string_view name) const {
    return field(fieldIndex(name));
}

const Variant& Recordset::field(int index) const {
    fieldName(index);
    // During an edit the buffer answers, which lets a new record be read back although no row
    // stands for it yet. The reference points into the buffer or the row, so it must not be kept
    // past an update, a cancel or a reload.
    if (editMode_ != EditMode::None)
        return buffer_[static_cast<std::size_t>(index)];
    return currentRow().values[static_cast<std::size_t>(index)];
}

// Changes -------------------------------------------------------------------

bool Recordset::updatable() const {
    return type_ != RecordsetType::Snapshot && !bases_.empty();
}

// Column -1 asks about the recordset as a whole; any other must also have a traced table, since a
// join may mix writable and read-only fields.
void Recordset::requireUpdatable(int column) const {
    live();
    if (!updatable() || (column >= 0 && columnBase_[static_cast<std::size_t>(column)] < 0))
        throw Error(err::NotUpdatable,
                    column >= 0 ? "Field '" + fieldNames_[static_cast<std::size_t>(column)] +
                                      "' cannot be updated"
                                : std::string("The recordset cannot be updated"));
}

// All fields start as Null and unchanged. insertRow() names only the changed ones, so the table's
// own defaults fill the rest. The position stays where it was.
void Recordset::addNew() {
    requireUpdatable(-1);
    buffer_.assign(fieldNames_.size(), Variant());
    changed_.assign(fieldNames_.size(), false);
    editMode_ = EditMode::AddNew;
}

// Works on a copy, so the row in memory keeps its stored values until update() succeeds. Calling
// it again during an edit starts over from those values.
void Recordset::edit() {
    requireUpdatable(-1);
    buffer_ = currentRow().values;
    changed_.assign(fieldNames_.size(), false);
    editMode_ = EditMode::Edit;
}

void Recordset::setField(std::string_view name, Variant value) {
    setField(fieldIndex(name), std::move(value));
}

void Recordset::setField(int index, Variant value) {
    fieldName(index);
    if (editMode_ == EditMode::None)
        throw Error(err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
    requireUpdatable(index);
    const auto i = static_cast<std::size_t>(index);
    // The buffer holds what forColumn() makes of the value for the declared type, so field() shows
    // that form even before update().
    buffer_[i] = detail::forColumn(value, declaredTypes_[i]);
    // Set even if the value equals the old one: the flag, not a comparison, decides which columns
    // are written.
    changed_[i] = true;
}

void Recordset::cancelUpdate() {
    editMode_ = EditMode::None;
    buffer_.clear();
    changed_.clear();
}

// Reads the fields of a row back from its base tables (defaults, keys given
// by the database, values as stored).
void Recordset::refreshRow(Row& row) {
    for (std::size_t b = 0; b < bases_.size(); ++b) {
        // The row has no record in this table, so its fields keep the values they have.
        if (!row.rowids[b])
            continue;
        std::string columns;
        std::vector<std::size_t> fields;
        for (std::size_t i = 0; i < fieldNames_.size(); ++i) {
            if (columnBase_[i] != static_cast<int>(b))
                continue;
            columns += (columns.empty() ? "" : ", ") + quoteIdentifier(columnOrigin_[i]);
            fields.push_back(i);
        }
        if (fields.empty())
            continue;
        auto statement = live().run("SELECT " + columns + " FROM " + bases_[b].qualifiedName() +
                                    " WHERE rowid = ?");
        statement.bind({static_cast<long long>(*row.rowids[b])});
        // The record is no longer found under its rowid; the values in memory stay as they are.
        if (!statement.step())
            continue;
        for (std::size_t f = 0; f < fields.size(); ++f)
            row.values[fields[f]] =
                detail::readColumn(statement.get(), static_cast<int>(f),
                                   detail::declaredKind(declaredTypes_[fields[f]].c_str()));
    }
}

// Writes the buffer as one record of a single table and appends the row to those in memory,
// wherever the statement's order would put it. Returns the new row's key.
std::int64_t Recordset::insertRow() {
    int base = -1;
    for (std::size_t i = 0; i < changed_.size(); ++i) {
        if (!changed_[i])
            continue;
        // Compared with the table of the changed fields before it, so a join accepts a new record
        // only if all its set fields belong to the same table.
        if (base >= 0 && columnBase_[i] != base)
            throw Error(err::NotUpdatable, "A new row can only be added to one table at a time");
        base = columnBase_[i];
    }
    // With no field set, the record goes to the first base as INSERT ... DEFAULT VALUES.
    const std::size_t target = base < 0 ? 0 : static_cast<std::size_t>(base);
    std::string columns;
    std::string marks;
    Params values;
    for (std::size_t i = 0; i < changed_.size(); ++i) {
        if (!changed_[i])
            continue;
        columns += (columns.empty() ? "" : ", ") + quoteIdentifier(columnOrigin_[i]);
        marks += marks.empty() ? "?" : ", ?";
        values.add(buffer_[i]);
    }
    const std::string sql = "INSERT INTO " + bases_[target].qualifiedName() +
                            (columns.empty() ? std::string(" DEFAULT VALUES")
                                             : " (" + columns + ") VALUES (" + marks + ")");
    auto statement = live().run(sql);
    statement.bind(values);
    statement.step();
    Row row{nextSerial_++, buffer_, std::vector<std::optional<std::int64_t>>(bases_.size())};
    // Must be taken before anything else is inserted on this connection. The other bases of a join
    // keep an empty rowid, so a later change to their fields in this row is refused.
    row.rowids[target] = sqlite3_last_insert_rowid(live().handle());
    if (type_ == RecordsetType::Table)
        row.key = *row.rowids[target];
    refreshRow(row);
    rows_.push_back(std::move(row));
    positionsByKey_.clear();
    return rows_.back().key;
}

void Recordset::updateRow(Row& row) {
    // A joined row may need one UPDATE for each table; the commit is reached only when all of them
    // have run.
    auto transaction = Transaction(connection_);
    for (std::size_t b = 0; b < bases_.size(); ++b) {
        std::string assignments;
        Params values;
        for (std::size_t i = 0; i < changed_.size(); ++i) {
            if (!changed_[i] || columnBase_[i] != static_cast<int>(b))
                continue;
            assignments +=
                (assignments.empty() ? "" : ", ") + quoteIdentifier(columnOrigin_[i]) + " = ?";
            values.add(buffer_[i]);
        }
        if (assignments.empty())
            continue;
        if (!row.rowids[b])
            throw Error(err::NotUpdatable, "The row has no record in " + bases_[b].table);
        values.add(static_cast<long long>(*row.rowids[b]));
        auto statement = live().run("UPDATE " + bases_[b].qualifiedName() + " SET " + assignments +
                                    " WHERE rowid = ?");
        statement.bind(values);
        statement.step();
    }
    transaction.commit();
    refreshRow(row);
}

// If storing throws, the edit mode and the buffer are still as they were, so the caller can
// correct a field and call this again, or cancel.
void Recordset::update() {
    live();
    if (editMode_ == EditMode::None)
        throw Error(err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
    std::int64_t key = 0;
    if (editMode_ == EditMode::AddNew) {
        // Read before the row is appended. At position 3 of 3 rows the recordset is at the end;
        // with a fourth row that same position would be the new record, so it is moved on to 4.
        const bool atEnd = eof();
        key = insertRow();
        if (atEnd)
            position_ = static_cast<long>(rows_.size());
    } else {
        Row& row = rows_[requireCurrent()];
        updateRow(row);
        key = row.key;
    }
    lastModified_ = key;
    cancelUpdate();
    // A table recordset is read again so that the stored row stands where its statement puts it.
    // The current row is found again by key, since its position may have shifted. In other types
    // an added row stays last until requery().
    if (type_ == RecordsetType::Table) {
        std::optional<std::int64_t> current;
        if (hasCurrent())
            current = rows_[static_cast<std::size_t>(position_)].key;
        reloadKeeping(current);
    }
}

// Deletes from one table only, even in a join: that of the first field, or the first base when the
// first field has none. The rows in memory are left to the caller.
void Recordset::deleteStored(const Row& row) {
    const int column0Base = columnBase_.empty() ? -1 : columnBase_[0];
    const std::size_t base = column0Base < 0 ? 0 : static_cast<std::size_t>(column0Base);
    const auto& rowid = row.rowids[base];
    if (!rowid)
        throw Error(err::NotUpdatable, "The row has no record in " + bases_[base].table);
    auto statement = live().run("DELETE FROM " + bases_[base].qualifiedName() + " WHERE rowid = ?");
    statement.bind({static_cast<long long>(*rowid)});
    statement.step();
}

void Recordset::remove() {
    requireUpdatable(-1);
    const std::size_t index = requireCurrent();
    // The database comes first: if the DELETE throws, the rows in memory and the position are
    // unchanged.
    deleteStored(rows_[index]);
    rows_.erase(rows_.begin() + static_cast<long>(index));
    positionsByKey_.clear();
    currentRemoved_ = true;
    editMode_ = EditMode::None;
}

// Looks up all the marks before deleting anything, so one bad bookmark means that no row is
// removed. Afterwards the first remaining row is current.
void Recordset::removeRows(const std::vector<Bookmark>& marks) {
    requireUpdatable(-1);
    std::vector<std::size_t> positions;
    for (const auto& mark : marks) {
        const int found = mark.isEmpty() ? -1 : positionOfKey(*mark.key_);
        if (found < 0)
            throw Error(err::NotAValidBookmark, "Not a valid bookmark");
        positions.push_back(static_cast<std::size_t>(found));
    }
    {
        Transaction transaction(connection_);
        // A mark given twice does no harm here, as its second DELETE finds no record; the rows in
        // memory are erased only after the commit.
        for (const auto position : positions)
            deleteStored(rows_[position]);
        transaction.commit();
    }
    // Erasing from the highest position down keeps the lower ones valid: for 1 and 3, erasing 1
    // first would move row 3 to position 2. Doubles are dropped, or a second erase would take a
    // neighbouring row.
    std::sort(positions.begin(), positions.end(), std::greater<>());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (const auto position : positions)
        rows_.erase(rows_.begin() + static_cast<long>(position));
    positionsByKey_.clear();
    position_ = 0;
    currentRemoved_ = false;
    editMode_ = EditMode::None;
}

// Seek ----------------------------------------------------------------------

bool Recordset::seek(std::string_view op, std::initializer_list<Variant> keys) {
    return seek(seekOpFromText(op), std::vector<Variant>(keys));
}

// Lets the database find the rowid of the nearest matching record and then goes to the row with
// that key. This works because a table recordset's keys are rowids. Fewer keys than index columns
// are allowed and stand for the leading ones.
bool Recordset::seek(SeekOp op, const std::vector<Variant>& keys) {
    live();
    const auto& index = source_->indexColumns;
    if (type_ != RecordsetType::Table || index.empty())
        throw Error(err::InvalidArgument, "Seek needs a table recordset opened on an index");
    if (keys.empty() || keys.size() > index.size())
        throw Error(err::InvalidArgument,
                    "Seek needs 1 to " + std::to_string(index.size()) + " key values");
    editMode_ = EditMode::None;
    const bool backwards = op == SeekOp::LessOrEqual || op == SeekOp::Less;
    std::string left;
    std::string right;
    std::string order;
    std::string where;
    for (std::size_t i = 0; i < index.size(); ++i) {
        const std::string column =
            quoteIdentifier(index[i].name) + " COLLATE " + index[i].collation;
        // All index columns take part in the order, not just those with a key, so that among
        // records sharing the given keys the first in index order is taken, or the last when
        // searching backwards.
        order += column + (backwards ? " DESC, " : ", ");
        if (i >= keys.size())
            continue;
        left += (i ? ", " : "") + column;
        right += i ? ", ?" : "?";
        where += (i ? " AND " : "") + column + " = ?";
    }
    const char* comparison = op == SeekOp::GreaterOrEqual ? " >= "
                             : op == SeekOp::Greater      ? " > "
                             : op == SeekOp::LessOrEqual  ? " <= "
                                                          : " < ";
    // Compared as row values, from left to right: with keys (5, 2), ">" accepts (5, 3) and (6, 1),
    // which comparing each column on its own would not.
    if (op != SeekOp::Equal)
        where = "(" + left + ")" + comparison + "(" + right + ")";
    const std::string sql = "SELECT rowid FROM " + quoteIdentifier(source_->table) + " WHERE " +
                            where + " ORDER BY " + order + "rowid" + (backwards ? " DESC" : "") +
                            " LIMIT 1";
    std::optional<std::int64_t> found;
    {
        auto statement = live().run(sql);
        statement.bind(Params(keys));
        if (statement.step())
            found = sqlite3_column_int64(statement.get(), 0);
    }
    int position = found ? positionOfKey(*found) : -1;
    if (found && position < 0) {  // added since the rows were read
        // Reads the rows once more to take in the new record. No key is passed, because the
        // position is set below in either case.
        reloadKeeping(std::nullopt);
        position = positionOfKey(*found);
    }
    noMatch_ = position < 0;
    // A failed seek leaves the position past the last row, so there is no current record until the
    // next move or successful seek.
    position_ = noMatch_ ? static_cast<long>(rows_.size()) : position;
    currentRemoved_ = false;
    return !noMatch_;
}

}  // namespace tavora::db
