#pragma once

#include <QTabBar>

class QStyleOptionTab;

namespace tavora::qt {

// A tab bar whose tabs stand in rows of equal tabs: the rows share the
// bar's height and the tabs of a row its width, so that every tab is in
// view whatever their number.  With no row length set all tabs form one row.
class TabRows : public QTabBar {
  public:
    explicit TabRows(QWidget* parent = nullptr);

    // Tabs per row; 0 puts every tab in one row.
    void setTabsPerRow(int count);
    int rowCount() const;
    // Where a tab stands in the bar, and where its caption is drawn.
    QRect rowTabRect(int index) const;
    QRect rowTextRect(int index) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    int perRow() const;
    int indexAt(const QPoint& at) const;
    QStyleOptionTab tabOption(int index) const;

    int tabsPerRow_ = 0;
};

}  // namespace tavora::qt
