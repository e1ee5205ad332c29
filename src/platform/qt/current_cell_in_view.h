#pragma once

#include <QAbstractSlider>
#include <QObject>
#include <QPoint>
#include <QTableView>

namespace tavora::ui {
class Grid;
}

namespace tavora::qt {

// Keeps a table's current cell wholly in view, moved there by the least
// scroll, after its rows are shown afresh and after every change of its
// size (a restore, a maximise, an edge dragged, of its window or of the main
// window).  The table follows its current cell until the person scrolls it
// out of view (a scroll bar, the wheel): from then on their scroll stays,
// the same first row and column at the top left, through resizes and
// through rows read again as they were.  It follows again once the current
// cell moves to another row or column, or the rows read again are more or
// fewer.
class CurrentCellInView : public QObject {
  public:
    CurrentCellInView(QTableView& table, const ui::Grid& grid);

    // The rows are about to be shown afresh: they will start from the
    // scroll the rows before them stood at.
    void beforeRows();
    // The rows or the current cell were shown: the table is laid out at
    // once, rather than when Qt gets round to it.
    void shown();
    // The table has laid out its scroll bars and cells; each change of its
    // size or rows ends here.
    void laidOut();
    // A key typed into the current cell's editor: a cell the person
    // scrolled out of view is scrolled back, and followed again.
    void bringCurrentIntoView();

  private:
    struct Place {
        int row = -1;
        int column = -1;
        int rows = -1;
        bool operator==(const Place&) const = default;
    };

    void watchScrollBar(QAbstractSlider& bar);
    void scrolled(bool byPerson);
    bool currentWhollyInView() const;
    QPoint scroll() const;

    QTableView& table_;
    const ui::Grid& grid_;
    bool follows_ = true;
    bool personScrolling_ = false;
    // Rows shown afresh, their table not yet laid out with a current cell.
    bool afresh_ = false;
    // The grid's current cell when it was last shown, and the scroll.
    Place last_;
    QPoint stood_;
};

}  // namespace tavora::qt
