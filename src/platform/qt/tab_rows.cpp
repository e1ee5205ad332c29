/*
 * Lays out, draws and hit-tests the tabs of a tab bar in a grid of its own instead of Qt's single
 * row. The geometry starts from the number of columns and rows, from which each tab's rectangle is
 * worked out afresh on every call. Painting, mouse presses and tool tips all go by these
 * rectangles, so what is drawn and what reacts agree.
 */
#include "platform/qt/tab_rows.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolTip>
#include <algorithm>

namespace tavora::qt {

TabRows::TabRows(QWidget* parent) : QTabBar(parent) {
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setDrawBase(false);
}

void TabRows::setTabsPerRow(int count) {
    tabsPerRow_ = std::max(0, count);
    update();
}

int TabRows::perRow() const {
    // At least 1, even for an empty bar, because the callers divide by it. A row length above the
    // tab count is cut to it: 2 tabs at 5 per row fill the width as 2 columns.
    return tabsPerRow_ > 0 ? std::min(tabsPerRow_, std::max(1, count())) : std::max(1, count());
}

int TabRows::rowCount() const {
    // Rounds up, so a short last row counts: 7 tabs at 3 per row give (7 + 2) / 3 = 3 rows. An
    // empty bar gives 0.
    return (count() + perRow() - 1) / perRow();
}

QRect TabRows::rowTabRect(int index) const {
    if (index < 0 || index >= count()) {
        return {};
    }
    const int columns = perRow();
    const int rows = std::max(1, rowCount());
    const int row = index / columns;
    const int column = index % columns;
    // Each edge is computed from the full width, so the rounding does not add up and neighbours
    // meet without a gap: 3 columns in 100 pixels have edges at 0, 33, 66 and 100. A short last
    // row keeps the column width and leaves its rest empty.
    const int left = column * width() / columns;
    const int right = (column + 1) * width() / columns;
    const int top = row * height() / rows;
    const int bottom = (row + 1) * height() / rows;
    return {left, top, right - left, bottom - top};
}

QStyleOptionTab TabRows::tabOption(int index) const {
    QStyleOptionTab option;
    initStyleOption(&option, index);
    option.rect = rowTabRect(index);
    const int column = index % perRow();
    // The last tab of all ends its row even when the row is not full, so that the style draws its
    // outer edge.
    const bool last = column == perRow() - 1 || index == count() - 1;
    option.position = column == 0 && last ? QStyleOptionTab::OnlyOneTab
                      : column == 0       ? QStyleOptionTab::Beginning
                      : last              ? QStyleOptionTab::End
                                          : QStyleOptionTab::Middle;
    option.selectedPosition = QStyleOptionTab::NotAdjacent;
    return option;
}

QRect TabRows::rowTextRect(int index) const {
    const QStyleOptionTab option = tabOption(index);
    return style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
}

int TabRows::indexAt(const QPoint& at) const {
    for (int i = 0; i < count(); ++i) {
        if (rowTabRect(i).contains(at)) {
            return i;
        }
    }
    return -1;
}

void TabRows::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    // The chosen tab last, so that its raised face covers its neighbours'.
    for (int i = 0; i < count(); ++i) {
        if (i != currentIndex()) {
            painter.drawControl(QStyle::CE_TabBarTab, tabOption(i));
        }
    }
    if (currentIndex() >= 0) {
        painter.drawControl(QStyle::CE_TabBarTab, tabOption(currentIndex()));
    }
}

void TabRows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int index = indexAt(event->position().toPoint());
    // A press on a disabled tab or on the empty end of a short row changes nothing. The base class
    // is not called, as it would look for the tab in its own layout.
    if (index >= 0 && isTabEnabled(index)) {
        setCurrentIndex(index);
    }
}

bool TabRows::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = indexAt(help->pos());
        // A tab without a tip of its own, or a spot outside the tabs, falls back to the bar's tip.
        const QString tip =
            index >= 0 && !tabToolTip(index).isEmpty() ? tabToolTip(index) : toolTip();
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QTabBar::event(event);
}

}  // namespace tavora::qt
