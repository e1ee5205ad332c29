#include "platform/qt/current_cell_in_view.h"

#include <QScrollBar>
#include <utility>

#include "platform/ui/grid.h"

namespace tavora::qt {

CurrentCellInView::CurrentCellInView(QTableView& table, const ui::Grid& grid)
    : table_(table), grid_(grid) {
    watchScrollBar(*table_.verticalScrollBar());
    watchScrollBar(*table_.horizontalScrollBar());
}

// A scroll bar's action is the person's: a drag of its slider, a click on
// it, the wheel.  It sets the slider's position, then its value.
void CurrentCellInView::watchScrollBar(QAbstractSlider& bar) {
    connect(&bar, &QAbstractSlider::actionTriggered, this, [this, &bar] {
        personScrolling_ = bar.sliderPosition() != bar.value();
    });
    connect(&bar, &QAbstractSlider::valueChanged, this,
            [this] { scrolled(std::exchange(personScrolling_, false)); });
}

// The scroll of rows amid being shown afresh, or of a table with no current
// cell, is nobody's.  After the person's own, the table follows its current
// cell only while that cell is still in view.
void CurrentCellInView::scrolled(bool byPerson) {
    if (afresh_ || !table_.currentIndex().isValid()) {
        return;
    }
    stood_ = scroll();
    if (byPerson) {
        follows_ = currentWhollyInView();
    }
}

void CurrentCellInView::beforeRows() {
    afresh_ = true;
}

void CurrentCellInView::shown() {
    const Place now{grid_.row(), grid_.col(), grid_.rowCount()};
    // A grid amid being read again has no current cell for a moment.
    const bool current = now.row >= 0 && now.row < now.rows && now.column >= 0 &&
                         now.column < grid_.columnCount();
    if (current && now != last_) {
        last_ = now;
        follows_ = true;
    }
    table_.doItemsLayout();
}

void CurrentCellInView::laidOut() {
    const QModelIndex current = table_.currentIndex();
    if (!current.isValid()) {
        return;
    }
    if (std::exchange(afresh_, false)) {
        table_.horizontalScrollBar()->setValue(stood_.x());
        table_.verticalScrollBar()->setValue(stood_.y());
    }
    if (follows_) {
        table_.scrollTo(current, QAbstractItemView::EnsureVisible);
    }
    stood_ = scroll();
}

void CurrentCellInView::bringCurrentIntoView() {
    if (!table_.currentIndex().isValid() || currentWhollyInView()) {
        return;
    }
    follows_ = true;
    table_.scrollTo(table_.currentIndex(), QAbstractItemView::EnsureVisible);
}

bool CurrentCellInView::currentWhollyInView() const {
    const QRect cell = table_.visualRect(table_.currentIndex());
    return cell.isValid() && table_.viewport()->rect().contains(cell);
}

QPoint CurrentCellInView::scroll() const {
    return {table_.horizontalScrollBar()->value(), table_.verticalScrollBar()->value()};
}

}  // namespace tavora::qt
