#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/basic/variant.h"
#include "platform/db/recordset.h"
#include "platform/ui/captioned.h"
#include "platform/ui/control.h"
#include "platform/ui/data_control.h"

namespace tavora::ui {

// The row selectors at a grid's left take this width (twips) of the grid;
// the columns share what is left.
inline constexpr double kRowSelectorWidth = 210;

struct GridColumn {
    std::string caption;
    std::string dataField;  // the recordset field it shows, "" for none
    double width = 1000;    // twips
    bool visible = true;
    std::string numberFormat;  // a format pattern, "" for the value as it stands
    Alignment alignment = Alignment::Left;
    int group = 0;        // the column group (split) it belongs to
    bool button = false;  // its cells carry a button (ButtonClick)
    bool locked = false;  // the user cannot edit it
    Color foreColor = colors::WindowText;
};

// A column group (split): a caption over its columns and a width.
struct GridGroup {
    std::string caption;
    double width = 0;  // twips; 0: the grid's width
};

// A grid bound to the rows of a recordset (through a data control or
// directly).  Rows are numbered from 0 in the recordset's order; each row
// stands for its bookmark, so reading and writing a cell reads and writes
// that row of the recordset.  Columns are found by position or by caption.
//
// The current row is the recordset's current row: moving it (from code or
// by the user) fires RowColChange.  Writing a cell fires BeforeColUpdate
// (which may change the value or cancel the write) and AfterColUpdate; the
// row is then saved: BeforeUpdate (which may cancel the save), the write,
// AfterUpdate.  A grid that saves by row keeps written cells in their row
// and saves them when the current cell leaves the row (or the window says
// the row is left); otherwise each cell is saved as it is written.  Nothing
// typed is lost when the rows are read again: the text of a cell's editor
// is written first, a waiting row is saved, and a row that cannot be saved
// yet is kept through the read.  The user's selection of rows is kept as
// bookmarks.  The caption is the title over the grid.
class Grid : public Captioned<Control>, private DataBound {
  public:
    explicit Grid(const ControlInit& init) : Grid(init, ControlKind::Grid) {}

    // --- columns -----------------------------------------------------------
    int addColumn(std::string caption, std::string dataField = {});
    void removeColumns();
    int columnCount() const { return static_cast<int>(columns_.size()); }
    const GridColumn& column(int index) const;  // error 9 when missing
    // The position of the column with this caption (ignoring case); error
    // 9 when there is none.
    int columnNamed(std::string_view caption) const;
    bool hasColumn(std::string_view caption) const;
    void setColumnCaption(int index, std::string caption);
    void setColumnDataField(int index, std::string field);
    void setColumnWidth(int index, double width);
    void setColumnVisible(int index, bool visible);
    void setColumnFormat(int index, std::string pattern);
    void setColumnAlignment(int index, Alignment alignment);
    void setColumnGroup(int index, int group);
    void setColumnButton(int index, bool button);
    void setColumnLocked(int index, bool locked);
    void setColumnForeColor(int index, Color color);
    // The left edge of a column within its group: the widths of the visible
    // columns of the group before it.
    double columnLeft(int index) const;
    // Whether the user types into the column's cells: the grid takes
    // updates and the column is bound, not locked and without a button.
    bool columnTakesText(int index) const;
    // Whether any column takes typed text.  A grid without one is a list of
    // rows to pick, by a typed letter too; in one with it, typing is for
    // the cells.
    bool takesText() const;

    // Column groups, numbered from 0; the grid starts with group 0.
    int addGroup(std::string caption = {});
    int groupCount() const { return static_cast<int>(groups_.size()); }
    const GridGroup& group(int index) const;  // error 9 when missing
    void setGroupCaption(int index, std::string caption);
    void setGroupWidth(int index, double width);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string value) { assign(caption_, std::move(value), Property::Caption); }

    // --- rows ----------------------------------------------------------------
    // Binds the grid to a data control's rows (read again on every refresh)
    // or to a recordset the caller keeps; nullptr unbinds.  Columns are made
    // from the fields when the grid has none.
    void setDataSource(DataControl* source);
    void setRecordset(db::Recordset* recordset);
    // Reads the rows of the recordset again (after rows were added or
    // deleted through it); the selection keeps the rows still there.  What
    // was typed is made safe first (prepareForRead).  A new row, and a
    // waiting row whose save was refused, are kept with their written cells:
    // the new row after the others, a stored row on the row found again by
    // its key (setKeyField; without one its cells are dropped); the current
    // row stays on it.
    void rebind();
    // Before the rows or the columns are read again: the text of a cell's
    // editor is written into its cell and, on a grid that saves by row, the
    // waiting row is saved.  A save that BeforeUpdate refuses leaves the row
    // waiting.
    void prepareForRead();
    // Hands the text of a cell's editor to its cell, as leaving the cell
    // does; false when the cell refused it (its message shown, the text
    // kept in the editor), and nothing else may go on.
    bool takePendingEdit();
    // True while prepareForRead asks for the editor's text: the rows are
    // read again and the screen stays, unlike takePendingEdit's callers.
    bool readingAgain() const { return readingAgain_; }
    // True while the grid saves a waiting row of its own accord (before the
    // rows are read again or a new row is started), not because the person
    // left the row: a refusal then keeps the row and needs no word.
    bool savingUnasked() const { return savingUnasked_; }
    // Starts a new row after the others, with these starting values of its
    // fields, and makes it current.  A waiting row is saved first (unasked);
    // when that save is refused no row is started, the waiting row stays
    // current, and the result is -1.  The new row lives in the grid only (its
    // bookmark is empty) until it is saved: then it is added to the recordset
    // with its starting values and its written cells.  Starting another new
    // row replaces one with nothing written.  Returns its row number.
    int addNewRow(std::vector<std::pair<std::string, basic::Variant>> values = {});
    bool isNewRow(int row) const;
    // Drops the cells waiting in their row, and the new row with them.
    void cancelRow();

    // Saving by row: written cells wait in their row until it is left.
    bool savesByRow() const { return savesByRow_; }
    void setSavesByRow(bool value) { savesByRow_ = value; }
    // Cells typed into receive the text as typed (Null when empty), for
    // BeforeColUpdate to read by the window's own rule; otherwise a text
    // that is wholly a number arrives as that number.
    void setKeepsTypedText(bool value) { keepsTypedText_ = value; }
    // The field that names a row across a re-read of the rows (whose
    // bookmarks are new): the row the user moves to, or the one saved, is
    // found again by it.  "" for none.
    void setKeyField(std::string field) { keyField_ = std::move(field); }
    // The row whose written cells wait to be saved; -1 for none.
    int writtenRow() const { return writtenRow_; }
    // Saves the waiting row as leaving it does; when that read the rows
    // again, the saved row is found again and made the current, selected
    // row.  False when BeforeUpdate cancelled (the cells keep waiting).
    bool leaveRow();
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // The height of every row in twips; 0 leaves it to the view.
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double twips) { assign(rowHeight_, twips, Property::Style); }
    db::Bookmark rowBookmark(int row) const;    // error 9 when missing
    int rowOf(const db::Bookmark& mark) const;  // -1 when not shown

    basic::Variant cellValue(int row, int column) const;
    // Any field of a row's record, shown in a column or not.
    basic::Variant rowField(int row, std::string_view field) const;
    // The value as shown: through the column's format, Null as "".
    std::string cellText(int row, int column) const;
    // Writes through to the row; false when BeforeUpdate cancelled.
    bool setCellValue(int row, int column, basic::Variant value);
    // The same for the current row.
    basic::Variant columnValue(int column) const { return cellValue(row_, column); }
    bool setColumnValue(int column, basic::Variant value) {
        return setCellValue(row_, column, std::move(value));
    }

    // --- current cell and selection ------------------------------------------
    int row() const { return row_; }  // -1 with no current row
    int col() const { return col_; }  // -1 with no current column
    void setRow(int row);
    void setCol(int column);
    const std::vector<db::Bookmark>& selBookmarks() const { return selection_; }
    void addSelBookmark(const db::Bookmark& mark);
    void clearSelection();
    bool isSelected(int row) const;
    bool allowUpdate() const { return allowUpdate_; }
    void setAllowUpdate(bool value) { assign(allowUpdate_, value, Property::Locked); }

    std::function<void()> onColumnSetUp;  // the rows were read; lay out the columns
    std::function<void(int lastRow, int lastCol)> onRowColChange;
    std::function<void()> onSelChange;
    // Before a cell is written: may replace the value or cancel the write.
    std::function<void(int column, basic::Variant& value, bool& cancel)> onBeforeColUpdate;
    std::function<void(bool& cancel)> onBeforeUpdate;
    std::function<void(int column)> onAfterColUpdate;
    std::function<void()> onAfterUpdate;
    std::function<void(int column)> onButtonClick;

    // --- user input ------------------------------------------------------------
    bool userSetCell(int row, int column);  // clicked or moved into a cell
    // Selects rows: extend adds to the selection (Ctrl), else it replaces it.
    bool userSelectRow(int row, bool extend = false);
    bool userEditCell(int row, int column, std::string text);
    bool userButtonClick(int row, int column);
    // Escape on a row being filled: its written cells are dropped, and a
    // new row with them.
    bool userCancelRow();

  protected:
    Grid(const ControlInit& init, ControlKind kind);
    // The current row after the rows were read: the first, or none.
    virtual int rowAfterRebind() const { return rows_.empty() ? -1 : 0; }
    bool moveTo(int row, int column, Origin origin);

  private:
    using FieldValues = std::vector<std::pair<std::string, basic::Variant>>;
    // A row kept through a read of the rows: the new row, or a stored row
    // (by its key) whose written cells still wait.
    struct HeldRow {
        bool added = false;
        FieldValues start;
        FieldValues written;
        std::optional<basic::Variant> key;
        bool current = false;
    };
    void dataRefreshing() override { prepareForRead(); }
    // A refresh reads a new recordset, whose bookmarks name other rows than
    // the old one's: the selection does not carry over, and SelChange tells
    // the window that the rows it had selected are no longer.
    void dataRefreshed() override;
    // Reads the rows, keeping the held row (prepareForRead ran before) and
    // the current cell where it stood: on the row of the same key, in the
    // column of the same field.
    void readRows();
    std::optional<HeldRow> heldRow() const;
    void putBack(HeldRow held);
    // Saves the waiting row of the grid's own accord; false when refused.
    bool saveUnasked();
    void dropWaitingRow(Origin origin);
    db::Recordset* recordset() const;
    void checkColumn(int index) const;
    GridGroup& editGroup(int index);
    void checkRow(int row) const;
    GridColumn& editColumn(int index);
    template <class V>
    void setColumnMember(int index, V GridColumn::*member, V value);
    bool writeCell(int row, int column, basic::Variant value, Origin origin);
    // BeforeUpdate, the write of the waiting row's cells, AfterUpdate.
    bool saveRow(Origin origin);
    void writeRow(db::Recordset& rs, int row);
    // Saves the waiting row before the current cell leaves it for
    // `target`.  Returns where the current cell goes: `target`, or after a
    // re-read the row found again by the key of `target` (of the saved row
    // for -1), selected; -1 when there is none.
    // nullopt when BeforeUpdate refused the save.
    std::optional<int> saveRowLeftFor(int target);
    std::optional<basic::Variant> keyOf(int row) const;
    void discardWritten();

    std::vector<GridColumn> columns_;
    std::vector<GridGroup> groups_{GridGroup{}};
    std::string caption_;
    DataControl* source_ = nullptr;
    db::Recordset* recordset_ = nullptr;
    std::vector<db::Bookmark> rows_;
    // The starting values of the new row (the last row) while there is one.
    std::optional<FieldValues> newRow_;
    // The cells written into a row and not saved yet.
    int writtenRow_ = -1;
    FieldValues written_;
    // The key of the stored row whose cells wait, read when they were written.
    std::optional<basic::Variant> writtenKey_;
    bool savesByRow_ = false;
    bool savingUnasked_ = false;
    bool readingAgain_ = false;
    bool keepsTypedText_ = false;
    std::string keyField_;
    // How many times the rows were read, and the key of the row saved last.
    int reads_ = 0;
    std::optional<basic::Variant> savedKey_;
    std::vector<db::Bookmark> selection_;
    // Where the current cell stood as the rows or columns were about to be
    // read again: its row's key and its column's field.
    struct Place {
        std::optional<basic::Variant> key;
        std::string field;
    };
    std::optional<Place> place_;
    Place currentPlace() const;
    bool editRefused_ = false;
    int row_ = -1;
    int col_ = -1;
    bool allowUpdate_ = true;
    double rowHeight_ = 0;
};

}  // namespace tavora::ui
