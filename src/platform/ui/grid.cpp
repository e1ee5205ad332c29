/*
 * Shows the rows of a recordset as a grid, holding a bookmark per row and reading cell values from
 * the recordset on demand. Edits go through writeCell() into written_, which holds the unsaved
 * fields of a single row, and saveRow() puts them into the recordset, at once or, with
 * savesByRow_, when the row is left. A row being added is the last one and lives in newRow_ until
 * it is saved. Event handlers may cause the rows to be read again in the middle of an operation,
 * so row numbers go stale; reads_ reveals that, and rows are found again by their key.
 */
#include "platform/ui/grid.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/basic/error.h"
#include "platform/basic/format.h"

namespace tavora::ui {

namespace {

// Sets a flag for its lifetime and puts it back however the scope ends.
class FlagSet {
  public:
    // Remembers the earlier value so that scopes can nest: an inner one that found the flag true
    // leaves it true for the outer one.
    explicit FlagSet(bool& flag) : flag_(flag), before_(std::exchange(flag, true)) {}
    ~FlagSet() { flag_ = before_; }
    FlagSet(const FlagSet&) = delete;
    FlagSet& operator=(const FlagSet&) = delete;

  private:
    bool& flag_;
    bool before_;
};

// The sizes are compared first because std::equal() takes its length from the first range alone.
// The casts matter because std::tolower() is undefined for negative char values.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

basic::Error outOfRange() {
    return basic::Error(9, "Subscript out of range");
}

// What the user typed into a cell: a number when it is wholly one, Null when
// empty, text otherwise.
basic::Variant typedValue(const std::string& text) {
    if (text.empty()) {
        return basic::Variant::null();
    }
    // The whole text must be consumed: "12.50" gives the number 12.5, while "12a" stops at the "a"
    // and stays text. std::from_chars() ignores the locale and skips no leading blanks, so "12,5"
    // and " 12" stay text too.
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error == std::errc() && stop == end) {
        return basic::Variant(number);
    }
    return basic::Variant(text);
}

// Keeps a recordset's current row across a look at another row.
class KeepPosition {
  public:
    // With no current row there is nothing to mark, and the destructor then leaves the recordset
    // wherever the look ended.
    explicit KeepPosition(db::Recordset& rs) : rs_(rs) {
        if (rs.hasCurrent()) {
            mark_ = rs.bookmark();
        }
    }
    ~KeepPosition() {
        if (mark_) {
            rs_.setBookmark(*mark_);
        }
    }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;

  private:
    db::Recordset& rs_;
    std::optional<db::Bookmark> mark_;
};

}  // namespace

Grid::Grid(const ControlInit& init, ControlKind kind) : Captioned(init, kind) {
    setBackColor(colors::Window);
}

// --- columns ------------------------------------------------------------------

void Grid::checkColumn(int index) const {
    if (index < 0 || index >= columnCount()) {
        throw outOfRange();
    }
}

// The way to a writable column, with the range check. Callers must report Property::Columns
// themselves after a change.
GridColumn& Grid::editColumn(int index) {
    checkColumn(index);
    return columns_[static_cast<std::size_t>(index)];
}

int Grid::addColumn(std::string caption, std::string dataField) {
    GridColumn column;
    column.caption = std::move(caption);
    column.dataField = std::move(dataField);
    columns_.push_back(std::move(column));
    changed(Property::Columns);
    return columnCount() - 1;
}

void Grid::removeColumns() {
    prepareForRead();
    // The columns made again from the rows' fields find the current one
    // again by its field.
    place_ = currentPlace();
    columns_.clear();
    // readRows() clamps this to column 0 when there are columns again, unless the remembered field
    // names a better one.
    col_ = -1;
    changed(Property::Columns);
}

const GridColumn& Grid::column(int index) const {
    checkColumn(index);
    return columns_[static_cast<std::size_t>(index)];
}

// Gives the first match when captions repeat and raises error 9 when there is none; hasColumn()
// asks without raising.
int Grid::columnNamed(std::string_view caption) const {
    for (int i = 0; i < columnCount(); ++i) {
        if (sameIgnoringCase(columns_[static_cast<std::size_t>(i)].caption, caption)) {
            return i;
        }
    }
    throw outOfRange();
}

bool Grid::hasColumn(std::string_view caption) const {
    return std::any_of(columns_.begin(), columns_.end(),
                       [&](const GridColumn& c) { return sameIgnoringCase(c.caption, caption); });
}

// Shared body of the column setters. Setting the value a column already has reports nothing, so
// repeated set-up code causes no needless change notices.
template <class V>
void Grid::setColumnMember(int index, V GridColumn::*member, V value) {
    GridColumn& column = editColumn(index);
    if (column.*member == value) {
        return;
    }
    column.*member = std::move(value);
    changed(Property::Columns);
}

void Grid::setColumnCaption(int index, std::string value) {
    setColumnMember(index, &GridColumn::caption, std::move(value));
}
void Grid::setColumnDataField(int index, std::string value) {
    setColumnMember(index, &GridColumn::dataField, std::move(value));
}
void Grid::setColumnWidth(int index, double value) {
    setColumnMember(index, &GridColumn::width, value);
}
void Grid::setColumnVisible(int index, bool value) {
    setColumnMember(index, &GridColumn::visible, value);
}
void Grid::setColumnFormat(int index, std::string value) {
    setColumnMember(index, &GridColumn::numberFormat, std::move(value));
}
void Grid::setColumnAlignment(int index, Alignment value) {
    setColumnMember(index, &GridColumn::alignment, value);
}
void Grid::setColumnGroup(int index, int value) {
    setColumnMember(index, &GridColumn::group, value);
}
void Grid::setColumnButton(int index, bool value) {
    setColumnMember(index, &GridColumn::button, value);
}
void Grid::setColumnLocked(int index, bool value) {
    setColumnMember(index, &GridColumn::locked, value);
}
void Grid::setColumnForeColor(int index, Color value) {
    setColumnMember(index, &GridColumn::foreColor, value);
}

bool Grid::columnTakesText(int index) const {
    const GridColumn& c = column(index);
    return allowUpdate_ && !c.dataField.empty() && !c.locked && !c.button;
}

bool Grid::takesText() const {
    for (int c = 0; c < columnCount(); ++c) {
        if (columnTakesText(c)) {
            return true;
        }
    }
    return false;
}

// Measured from the left edge of the column's own group, not of the grid. Hidden columns take no
// room: after widths 100, 50 (hidden) and 30 in the same group, the next column starts at 130.
double Grid::columnLeft(int index) const {
    const int group = column(index).group;
    double left = 0;
    for (int i = 0; i < index; ++i) {
        const GridColumn& before = columns_[static_cast<std::size_t>(i)];
        if (before.group == group && before.visible) {
            left += before.width;
        }
    }
    return left;
}

int Grid::addGroup(std::string caption) {
    groups_.push_back(GridGroup{std::move(caption), 0});
    changed(Property::Columns);
    return groupCount() - 1;
}

const GridGroup& Grid::group(int index) const {
    if (index < 0 || index >= groupCount()) {
        throw outOfRange();
    }
    return groups_[static_cast<std::size_t>(index)];
}

// Calls group() for its range check, which raises error 9 before the index is used.
GridGroup& Grid::editGroup(int index) {
    (void)group(index);
    return groups_[static_cast<std::size_t>(index)];
}

void Grid::setGroupCaption(int index, std::string caption) {
    GridGroup& g = editGroup(index);
    if (g.caption != caption) {
        g.caption = std::move(caption);
        changed(Property::Columns);
    }
}

void Grid::setGroupWidth(int index, double width) {
    GridGroup& g = editGroup(index);
    if (g.width != width) {
        g.width = width;
        changed(Property::Columns);
    }
}

// --- rows -----------------------------------------------------------------------

db::Recordset* Grid::recordset() const {
    if (source_ != nullptr) {
        return source_->hasRecordset() ? &source_->recordset() : nullptr;
    }
    return recordset_;
}

void Grid::setDataSource(DataControl* source) {
    if (source_ != nullptr) {
        source_->removeBound(*this);
    }
    source_ = source;
    recordset_ = nullptr;
    if (source_ != nullptr) {
        source_->addBound(*this);
    }
    rebind();
}

// A directly set recordset and a data control exclude each other, so the grid first takes itself
// off the control's list of bound controls.
void Grid::setRecordset(db::Recordset* recordset) {
    if (source_ != nullptr) {
        source_->removeBound(*this);
        source_ = nullptr;
    }
    recordset_ = recordset;
    rebind();
}

void Grid::rebind() {
    prepareForRead();
    readRows();
}

// The place is kept as a key value and a field name, not as indexes, because a read can reorder
// the rows and the columns can be made again. Without a key field, or on a new row, the key part
// stays empty.
Grid::Place Grid::currentPlace() const {
    const bool inColumn = col_ >= 0 && col_ < columnCount();
    return Place{keyOf(row_), inColumn ? column(col_).dataField : std::string()};
}

void Grid::prepareForRead() {
    // A place already remembered is kept: it stems from an earlier step, such as removeColumns(),
    // after which the current column can no longer be told.
    if (!place_) {
        place_ = currentPlace();
    }
    {
        // The flag covers just this notice, which asks for text still being typed before the rows
        // go away.
        const FlagSet reading(readingAgain_);
        changed(Property::PendingEdit);
    }
    if (savesByRow_) {
        saveUnasked();
    }
}

// A listener can answer the notice by calling userEditCell(), which records a refusal in
// editRefused_. The flag is cleared before and after, so the answer concerns this one request.
bool Grid::takePendingEdit() {
    editRefused_ = false;
    changed(Property::PendingEdit);
    return !std::exchange(editRefused_, false);
}

bool Grid::saveUnasked() {
    const FlagSet unasked(savingUnasked_);
    return saveRow(Origin::Code);
}

// Picks what must survive a read: the row with unsaved cells or, failing that, the new row. With 5
// rows of which the last is new, added is 4; if writtenRow_ is 2, row 2 is held instead.
std::optional<Grid::HeldRow> Grid::heldRow() const {
    const int added = newRow_ ? rowCount() - 1 : -1;
    const int row = writtenRow_ >= 0 ? writtenRow_ : added;
    if (row < 0) {
        return std::nullopt;
    }
    HeldRow held;
    held.added = row == added;
    if (held.added) {
        held.start = *newRow_;
    }
    held.written = written_;
    held.key = writtenKey_;
    held.current = row == row_;
    return held;
}

// Works on the freshly read rows. A new row is appended again, while an existing one is looked up
// by the key it had before editing. If it has no key or its key is gone, its unsaved values are
// dropped.
void Grid::putBack(HeldRow held) {
    int row = -1;
    if (held.added) {
        rows_.emplace_back();
        newRow_ = std::move(held.start);
        row = rowCount() - 1;
    }
    for (int r = 0; row < 0 && held.key && r < rowCount(); ++r) {
        if (keyOf(r) == held.key) {
            row = r;
        }
    }
    if (row < 0) {
        return;
    }
    // A new row in which nothing was written yet comes back without being marked as waiting for a
    // save.
    if (!held.written.empty()) {
        writtenRow_ = row;
        written_ = std::move(held.written);
        writtenKey_ = std::move(held.key);
    }
    if (held.current) {
        row_ = row;
    }
}

void Grid::readRows() {
    // Must come before rows_ is cleared, since it works out the new row's index from the row count
    // and reads written_ and newRow_.
    std::optional<HeldRow> held = heldRow();
    rows_.clear();
    newRow_.reset();
    discardWritten();
    // Callers compare this counter before and after a save to learn whether their row numbers
    // still hold.
    ++reads_;
    db::Recordset* rs = recordset();
    if (rs != nullptr) {
        // A grid without columns gets one per field, with the field name as caption; columns set
        // up beforehand are left alone.
        if (columns_.empty()) {
            for (int i = 0; i < rs->fieldCount(); ++i) {
                addColumn(rs->fieldName(i), rs->fieldName(i));
            }
        }
        if (rs->recordCount() > 0) {
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                rows_.push_back(rs->bookmark());
            }
            rs->moveFirst();
        }
    }
    row_ = rowAfterRebind();
    col_ = columns_.empty() ? -1 : std::clamp(col_, 0, columnCount() - 1);
    // Takes the remembered place and empties place_ in one step, so it serves a single read. A key
    // or field that is no longer found leaves the row or column chosen above.
    if (const auto place = std::exchange(place_, std::nullopt)) {
        for (int r = 0; place->key && r < rowCount(); ++r) {
            if (keyOf(r) == place->key) {
                row_ = r;
            }
        }
        for (int c = 0; !place->field.empty() && c < columnCount(); ++c) {
            if (sameIgnoringCase(columns_[static_cast<std::size_t>(c)].dataField, place->field)) {
                col_ = c;
            }
        }
    }
    // Comes after the place is restored, because a held row that was current overrides it.
    if (held) {
        putBack(std::move(*held));
        // The recordset stands on the current row, where it was kept.
        if (rs != nullptr && row_ >= 0 && !isNewRow(row_)) {
            rs->setBookmark(rows_[static_cast<std::size_t>(row_)]);
        }
    }
    // Bookmarks of rows that are gone leave the selection; otherwise it would hold marks that
    // match no row.
    std::erase_if(selection_, [&](const db::Bookmark& mark) { return rowOf(mark) < 0; });
    changed(Property::Rows);
    changed(Property::CurrentCell);
    if (rs != nullptr) {
        raise(onColumnSetUp);
    }
}

void Grid::dataRefreshed() {
    const bool hadSelection = !selection_.empty();
    // The selection is emptied before the read, but the event waits until afterwards, so its
    // handler sees the new rows.
    clearSelection();
    readRows();
    if (hadSelection) {
        raise(onSelChange);
    }
}

int Grid::addNewRow(std::vector<std::pair<std::string, basic::Variant>> values) {
    if (recordset() == nullptr) {
        throw basic::Error(91, "Object variable or With block variable not set");
    }
    // Typed text is asked for first, so that it can still join the row saved next. A save that is
    // cancelled gives -1 and adds nothing.
    changed(Property::PendingEdit);
    if (!saveUnasked()) {
        return -1;
    }
    // There is one new row at a time. If an untouched one is still there, it is reused and just
    // gets the new starting values; if the save above stored it, a fresh one is appended.
    if (!newRow_) {
        rows_.emplace_back();
    }
    newRow_ = std::move(values);
    changed(Property::Rows);
    const int row = rowCount() - 1;
    // With no current column the first one becomes current; a grid without columns keeps -1.
    moveTo(row, col_ < 0 && columnCount() > 0 ? 0 : col_, Origin::Code);
    return row;
}

// The new row's entry in rows_ is only a placeholder, so code must ask here before using that
// bookmark on the recordset.
bool Grid::isNewRow(int row) const {
    checkRow(row);
    return newRow_ && row == rowCount() - 1;
}

void Grid::checkRow(int row) const {
    if (row < 0 || row >= rowCount()) {
        throw outOfRange();
    }
}

db::Bookmark Grid::rowBookmark(int row) const {
    checkRow(row);
    return rows_[static_cast<std::size_t>(row)];
}

int Grid::rowOf(const db::Bookmark& mark) const {
    const auto found = std::find(rows_.begin(), rows_.end(), mark);
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

basic::Variant Grid::cellValue(int row, int column) const {
    checkRow(row);
    const GridColumn& c = this->column(column);
    if (c.dataField.empty()) {
        return basic::Variant::null();
    }
    return rowField(row, c.dataField);
}

// Looks in layers: unsaved cells of the waiting row, then the starting values of a new row, then
// the recordset. A row with an unsaved price of 12 over a stored 10 therefore reads 12 until the
// row is saved or dropped.
basic::Variant Grid::rowField(int row, std::string_view field) const {
    checkRow(row);
    db::Recordset& rs = *recordset();
    if (row == writtenRow_) {
        for (const auto& [name, value] : written_) {
            if (sameIgnoringCase(name, field)) {
                return value;
            }
        }
    }
    if (isNewRow(row)) {
        static_cast<void>(rs.fieldIndex(field));  // 3265 for a field of no row
        for (const auto& [name, value] : *newRow_) {
            if (sameIgnoringCase(name, field)) {
                return value;
            }
        }
        return basic::Variant::null();
    }
    // Reading a cell must not move the recordset's current row, which moveTo() keeps on the grid's
    // current row.
    KeepPosition keep(rs);
    rs.setBookmark(rows_[static_cast<std::size_t>(row)]);
    return rs.field(field);
}

std::string Grid::cellText(int row, int column) const {
    const basic::Variant value = cellValue(row, column);
    const std::string& pattern = this->column(column).numberFormat;
    // The column's own format comes first, for dates as well.
    if (!pattern.empty()) {
        return basic::format(value, pattern);
    }
    // A column given no format shows a date as the general date: a bare
    // time of day without its day 0, as the old grid did.
    const bool isDate = value.kind() == basic::Variant::Kind::Date ||
                        value.kind() == basic::Variant::Kind::DateTime;
    return isDate ? basic::format(value, "General Date") : value.toTextOrEmpty();
}

// Returns false when a handler cancels the cell or the save of a row. Errors raised while saving
// pass through to the caller.
bool Grid::writeCell(int row, int column, basic::Variant value, Origin origin) {
    checkRow(row);
    const GridColumn& c = this->column(column);
    if (c.dataField.empty()) {
        throw basic::Error(basic::err::FieldNotUpdatable, "Field cannot be updated.");
    }
    bool cancelCell = false;
    raise(onBeforeColUpdate, column, value, cancelCell);
    if (cancelCell) {
        return false;
    }
    raise(onAfterColUpdate, column);
    // written_ has room for one row, so another row's waiting values are saved first. If that save
    // is cancelled, the old values stay and the new one is not stored.
    if (writtenRow_ >= 0 && writtenRow_ != row && !saveRow(Origin::Code)) {
        return false;
    }
    if (writtenRow_ != row) {
        writtenRow_ = row;
        // The key is taken while written_ is still empty. Read later, it could be the value just
        // typed into the key column, and putBack() would not find the row by it.
        writtenKey_ = keyOf(row);
    }
    const auto same = [&](const auto& cell) { return sameIgnoringCase(cell.first, c.dataField); };
    // Keeps a single entry per field, so that writing a cell twice before the save leaves just the
    // last value.
    std::erase_if(written_, same);
    written_.emplace_back(c.dataField, std::move(value));
    // In this mode the value waits until the row is left or a save is asked for. Otherwise the row
    // is saved right here, and a cancelled or failed save drops the value.
    if (savesByRow_) {
        changed(Property::Rows, origin);
        return true;
    }
    try {
        if (saveRow(origin)) {
            return true;
        }
    } catch (...) {
        discardWritten();
        throw;
    }
    discardWritten();
    return false;
}

// True also when nothing waits. A cancel by onBeforeUpdate keeps the written values, so that the
// save can be tried again; it is the caller's choice to drop them.
bool Grid::saveRow(Origin origin) {
    if (writtenRow_ < 0) {
        return true;
    }
    bool cancel = false;
    raise(onBeforeUpdate, cancel);
    if (cancel) {
        return false;
    }
    // Copied because discardWritten() resets writtenRow_ to -1.
    const int row = writtenRow_;
    writeRow(*recordset(), row);
    discardWritten();
    // Read after the unsaved values are gone, so it is the key as stored, including one the new
    // row received on saving. saveRowLeftFor() uses it to find the row after a read.
    savedKey_ = keyOf(row);
    if (place_ && !place_->key && row == row_) {
        place_->key = savedKey_;  // a new row, current: found again by its new key
    }
    changed(Property::Rows, origin);
    raise(onAfterUpdate);
    return true;
}

void Grid::writeRow(db::Recordset& rs, int row) {
    KeepPosition keep(rs);
    const bool added = isNewRow(row);
    if (added) {
        rs.addNew();
    } else {
        rs.setBookmark(rows_[static_cast<std::size_t>(row)]);
        rs.edit();
    }
    try {
        // Starting values go in first, so a field the user also filled ends with the user's value.
        if (added) {
            for (const auto& [name, start] : *newRow_) {
                rs.setField(name, start);
            }
        }
        for (const auto& [name, value] : written_) {
            rs.setField(name, value);
        }
        rs.update();
    } catch (...) {
        // Ends the open edit or addition, so the recordset is not left halfway through it when the
        // error goes on.
        rs.cancelUpdate();
        throw;
    }
    if (added) {
        const db::Bookmark mark = rs.lastModified();
        // A new row the user had selected stays selected as the row it became.
        std::replace(selection_.begin(), selection_.end(), rows_.back(), mark);
        rows_.back() = mark;
        newRow_.reset();
    }
}

void Grid::discardWritten() {
    writtenRow_ = -1;
    written_.clear();
    writtenKey_.reset();
}

// Empty for a grid without a key field, for a row out of range and for a new row. For a waiting
// row the key comes through rowField(), so it includes an unsaved change to the key field.
std::optional<basic::Variant> Grid::keyOf(int row) const {
    if (keyField_.empty() || row < 0 || row >= rowCount() || isNewRow(row)) {
        return std::nullopt;
    }
    return rowField(row, keyField_);
}

// Saves the waiting row and tells where the target is afterwards. Empty means the save was
// cancelled, and -1 that a read took place and the row could not be found. A negative target asks
// for the saved row itself. For example, the target is row 5 with key 40; if the save causes a
// read that puts key 40 in row 4, the result is 4.
std::optional<int> Grid::saveRowLeftFor(int target) {
    // Taken before the save, since after a read the number may name a different row.
    const auto targetKey = keyOf(target);
    const int reads = reads_;
    // Clears the key of an earlier save, so that a stale one cannot be matched below.
    savedKey_.reset();
    if (!saveRow(Origin::User)) {
        return std::nullopt;
    }
    if (reads_ == reads) {
        return target;
    }
    // The rows were read again: the row is found again by its key.
    const auto& key = target >= 0 ? targetKey : savedKey_;
    for (int row = 0; key && row < rowCount(); ++row) {
        if (keyOf(row) == key) {
            // A read can empty the selection, so the row found becomes the whole selection.
            // userSelectRow() relies on this and selects nothing more after a read.
            selection_ = {rows_[static_cast<std::size_t>(row)]};
            changed(Property::Selection);
            raise(onSelChange);
            return row;
        }
    }
    return -1;
}

bool Grid::leaveRow() {
    if (writtenRow_ < 0) {
        return true;
    }
    const int reads = reads_;
    const auto row = saveRowLeftFor(-1);
    if (!row) {
        return false;
    }
    // Without a read the current cell still stands. After one, it is put on the row just saved, if
    // that row was found.
    if (reads_ != reads && *row >= 0) {
        moveTo(*row, col_, Origin::Code);
    }
    return true;
}

bool Grid::userCancelRow() {
    // Checked first so that the caller learns whether there was anything to cancel; cancelRow()
    // skips the test and reports the changes regardless.
    const bool filled = writtenRow_ >= 0 || newRow_;
    if (!isUsable() || !filled) {
        return false;
    }
    dropWaitingRow(Origin::User);
    return true;
}

void Grid::cancelRow() {
    dropWaitingRow(Origin::Code);
}

void Grid::dropWaitingRow(Origin origin) {
    discardWritten();
    if (newRow_) {
        // The selection is cleaned before the row is popped, because the placeholder in
        // rows_.back() is needed to find the entry.
        std::erase(selection_, rows_.back());
        rows_.pop_back();
        newRow_.reset();
        // Matters when the dropped row was current: of 3 rows with row 2 new, row 1 becomes
        // current; if it was the only row, the result is -1.
        row_ = std::min(row_, rowCount() - 1);
    }
    changed(Property::Rows, origin);
    changed(Property::CurrentCell, origin);
}

bool Grid::setCellValue(int row, int column, basic::Variant value) {
    return writeCell(row, column, std::move(value), Origin::Code);
}

// --- current cell and selection ---------------------------------------------------

bool Grid::moveTo(int row, int column, Origin origin) {
    bool reread = false;
    if (savesByRow_ && writtenRow_ >= 0 && row != writtenRow_) {
        // A row whose save is refused keeps the current cell.
        const int reads = reads_;
        const auto found = saveRowLeftFor(row);
        if (!found || *found < 0) {
            return false;
        }
        // From here on the number fits the rows as they are now, not as the caller knew them.
        row = *found;
        reread = reads_ != reads;
        if (reread) {
            // Rows read again are shown afresh: the view shows where the
            // current row went.
            origin = Origin::Code;
        }
    }
    const int lastRow = row_;
    const int lastCol = col_;
    if (row == lastRow && column == lastCol) {
        return reread;
    }
    row_ = row;
    col_ = column;
    // An actual move replaces any place remembered for the next read; otherwise that read would
    // jump back to the old cell.
    place_.reset();
    // A new row has no record yet, so the recordset stays where it was.
    if (row >= 0 && !isNewRow(row)) {
        recordset()->setBookmark(rows_[static_cast<std::size_t>(row)]);
    }
    changed(Property::CurrentCell, origin);
    // Raised last, with the previous cell as arguments, so that the handler finds the grid and
    // recordset already on the new row.
    raise(onRowColChange, lastRow, lastCol);
    return true;
}

void Grid::setRow(int row) {
    checkRow(row);
    moveTo(row, col_, Origin::Code);
}

void Grid::setCol(int column) {
    checkColumn(column);
    moveTo(row_, column, Origin::Code);
}

// Ignores a mark already selected. Selecting from code sends the change notice but raises no
// onSelChange, unlike userSelectRow().
void Grid::addSelBookmark(const db::Bookmark& mark) {
    if (std::find(selection_.begin(), selection_.end(), mark) == selection_.end()) {
        selection_.push_back(mark);
        changed(Property::Selection);
    }
}

void Grid::clearSelection() {
    if (!selection_.empty()) {
        selection_.clear();
        changed(Property::Selection);
    }
}

bool Grid::isSelected(int row) const {
    checkRow(row);
    return std::find(selection_.begin(), selection_.end(), rows_[static_cast<std::size_t>(row)]) !=
           selection_.end();
}

// --- user input ---------------------------------------------------------------------

bool Grid::userSetCell(int row, int column) {
    if (!isUsable() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return false;
    }
    // Worked out before the move, because saving resets writtenRow_. When no row had to be saved,
    // a false from moveTo() only means the cell was already current, which counts as success here.
    const bool leaving = savesByRow_ && writtenRow_ >= 0 && row != writtenRow_;
    return moveTo(row, column, Origin::User) || !leaving;
}

bool Grid::userSelectRow(int row, bool extend) {
    if (!isUsable() || row < 0 || row >= rowCount()) {
        return false;
    }
    if (savesByRow_ && writtenRow_ >= 0 && row != writtenRow_) {
        // Leaving the row being filled saves it first; a re-read has picked
        // the row found again.
        const int reads = reads_;
        if (!moveTo(row, col_ < 0 && columnCount() > 0 ? 0 : col_, Origin::User)) {
            return false;
        }
        if (reads_ != reads) {
            return true;
        }
    }
    const db::Bookmark mark = rows_[static_cast<std::size_t>(row)];
    std::vector<db::Bookmark> next;
    // Extending toggles the row: with A and B selected, B again leaves A. Without it, the row
    // becomes the sole selection.
    if (extend) {
        next = selection_;
        const auto found = std::find(next.begin(), next.end(), mark);
        if (found == next.end()) {
            next.push_back(mark);
        } else {
            next.erase(found);
        }
    } else {
        next = {mark};
    }
    // Choosing the same selection again is silent. The selection is set before the current cell
    // moves, so onRowColChange handlers already see it.
    if (next != selection_) {
        selection_ = std::move(next);
        changed(Property::Selection, Origin::User);
        raise(onSelChange);
    }
    moveTo(row, col_ < 0 && columnCount() > 0 ? 0 : col_, Origin::User);
    return true;
}

bool Grid::userEditCell(int row, int column, std::string text) {
    if (!isUsable() || !allowUpdate_ || row < 0 || row >= rowCount() || column < 0 ||
        column >= columnCount() || columns_[static_cast<std::size_t>(column)].locked) {
        return false;
    }
    // A cell of another row is written only once the row being filled was
    // saved without a re-read.
    const int reads = reads_;
    if (!userSetCell(row, column) || reads_ != reads) {
        return false;
    }
    // With keepsTypedText_ an entry such as "007" stays text; otherwise it becomes the number 7.
    // An empty entry is Null either way.
    basic::Variant value =
        keepsTypedText_ && !text.empty() ? basic::Variant(std::move(text)) : typedValue(text);
    const bool taken = writeCell(row, column, std::move(value), Origin::User);
    // A refusal sticks until takePendingEdit() reads it, even if a later cell is taken.
    editRefused_ = editRefused_ || !taken;
    return taken;
}

bool Grid::userButtonClick(int row, int column) {
    // The cell becomes current even when its column has no button; only the event depends on that.
    if (!userSetCell(row, column) || !columns_[static_cast<std::size_t>(column)].button) {
        return false;
    }
    raise(onButtonClick, column);
    return true;
}

}  // namespace tavora::ui
