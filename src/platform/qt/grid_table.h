#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <optional>
#include <string>

#include "platform/qt/current_cell_in_view.h"
#include "platform/qt/key_interval.h"
#include "platform/ui/type_ahead.h"

namespace tavora::ui {
class Grid;
}

namespace tavora::qt {

// The grid's rows and columns as Qt reads them; cells are the grid's text.
// A cell's edit goes to the grid through `edit`, which tells whether the
// cell took it.
class GridModel : public QAbstractTableModel {
  public:
    explicit GridModel(ui::Grid& grid) : grid_(grid) {}

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void reset();

    std::function<bool(int row, int column, std::string text)> edit;
    // Whether the cell refused the last edit handed to it.
    bool refusedLastEdit() const { return refused_; }

  private:
    ui::Grid& grid_;
    bool refused_ = false;
};

// The table of a grid.  It selects nothing of itself: the grid says which
// rows are selected and where the current cell is, and the table shows them.
// The keys that move the current cell report where it would go; while the
// current row is not picked, the first of those keys picks it where it is.
// In a grid whose cells take typed text, a typed character starts editing a
// cell that takes it, with that character, Delete clears such a cell,
// Return, Space and a digit press a cell's button (the digit then typed into
// the window the button opens), Escape drops the row being filled, Tab and
// Shift+Tab step along the row's cells, and other typing does nothing; only
// in a grid without such cells do typed letters pick a row.  In a cell's
// editor Return, Tab and Shift+Tab hand its text to the cell, Left and Right
// move the caret and, at the text's end, hand it over and step along the row,
// and Escape takes back what was typed; a text the cell refuses keeps the
// current cell where it is.
class GridTable : public QTableView {
  public:
    GridTable(ui::Grid& grid, GridModel& model, QWidget* parent);

    std::function<void(const QModelIndex&)> onMove;
    std::function<void(const QModelIndex&)> onButton;
    std::function<void(const QModelIndex&)> onClear;
    std::function<void()> onCancelRow;
    // Tab (Shift+Tab: `backwards`) at the row's last (first) cell: the keys
    // leave the grid for the window's next control.
    std::function<void(bool backwards)> onLeave;

    // Letters typed pick a row by the cells of the current column, as in a
    // closed list (ui::TypeAhead): the row found is reported, and the
    // current cell stays where the grid has it until the grid moves it.
    void keyboardSearch(const QString& search) override;
    // The cell key that Return presses rather than the window's default
    // button: a button cell of a grid whose cells take text.
    bool returnPressesCell() const;
    // The keys left a cell's editor: GridView hands its text over once Qt
    // has moved them (commitLeftEditor).
    std::function<void()> onEditorLeft;

    // Ends a cell's editing with what was typed; false when the cell
    // refused it (its message shown), which goes with the editor.
    bool commitEditor();
    // The same, unless the keys came back to the editor meanwhile.
    void commitLeftEditor();
    // The rows are about to be read again while another window has the
    // keys: the editor's text is kept as typed, neither checked nor handed
    // over, and reopenHeldEditor opens the current cell's editor with it
    // again once the rows are shown, as a text box keeps what is typed.
    // An editor whose text is being handed to its cell is not held.
    void holdEditor();
    void reopenHeldEditor();
    // Whether a cell's editor is open.
    bool editing() const { return openEditor() != nullptr; }
    // Whether a press on `pressed` moves the current cell away from the
    // open editor: a press on the cells or on a header outside it.
    bool pressLeavesEditor(const QWidget& pressed) const;
    // Whether `pressed` is one of the table's own scroll bars or the
    // container Qt puts it in.
    bool ownScrollBar(const QWidget& pressed) const;
    // Tab without an editor: the next (previous) cell of the row, or the
    // keys leave the grid at its end.  False in a grid whose cells take no
    // text, where Tab is the window's.
    bool tabKey(bool backwards);
    // A key typed into a cell's editor that the table acts on; false leaves
    // it to the editor.
    bool editorKey(QWidget& editor, const QKeyEvent& key);
    // What keeps the current cell in view.
    CurrentCellInView& inView() { return inView_; }

  protected:
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* openEditor() const;
    bool cellKey(QKeyEvent& event);
    void moveTo(const QModelIndex& index);
    // The cell of the current row `backwards` or forwards of the current
    // one that the keys stop on: a shown column; invalid at the row's end.
    QModelIndex nextInRow(bool backwards) const;
    // Steps along the row; at its end Tab leaves the grid, the arrows stay.
    void stepInRow(bool backwards, bool leaveAtEnd);
    static std::optional<CursorAction> cursorAction(int key);

    ui::Grid& grid_;
    GridModel& model_;
    ui::TypeAhead typeAhead_;
    KeyInterval interval_;
    CurrentCellInView inView_{*this, grid_};
    std::optional<QVariant> heldText_;
    QWidget* handingOver_ = nullptr;  // the editor whose text commitEditor hands over
};

// The editor of a cell: its keys go to the table first.
class GridCellDelegate : public QStyledItemDelegate {
  public:
    explicit GridCellDelegate(GridTable& table) : QStyledItemDelegate(&table), table_(table) {}

  protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

  private:
    GridTable& table_;
};

}  // namespace tavora::qt
