/*
 * Checks that a tab strip broken into rows puts its tabs where a click can reach them. The form's
 * strip is shown, a tab's cell is worked out from the widget's pixel size, and a click on the
 * middle of that cell must change the selected index in the model.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include <string>

#include "platform/ui/ui.h"
#include "qt_test_support.h"

namespace tavora::qt {
namespace {

// The Pantry's strip: 28 tabs, "A" to "Z", "All" and "Find", two rows of 14.
class frmLetters : public ui::Form {
  public:
    frmLetters() : Form("frmLetters", ui::FormKind::TopLevel) {
        setCaption("Letters");
        move(0, 0, 9600, 2400);
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            SSTab1.addTab(std::string(1, letter));
        }
        SSTab1.addTab("All");
        SSTab1.addTab("Find");
        SSTab1.setFont(ui::Font{"Arial", 7.5, true});
        SSTab1.setTabsPerRow(14);
        SSTab1.move(30, 480, 9300, 645);
    }
    ui::TabStrip& SSTab1 = add<ui::TabStrip>("SSTab1");
};

class TabStripViewTest : public testing::FrontEndTest {};

TEST_F(TabStripViewTest, EveryTabOfARowedStripIsInViewAndTakesItsClick) {
    auto& form = ui::forms().get<frmLetters>();
    form.show();
    // Lets pending layout finish, since the strip's size is read below.
    QApplication::processEvents();
    QWidget* strip = frontEnd.renderer().controlWidget(form.SSTab1);
    ASSERT_NE(strip, nullptr);
    const int columnWidth = strip->width() / 14;
    const int rowHeight = strip->height() / 2;
    struct Case {
        int tab;
        int row, column;
    };
    // Takes both ends of each row and an inner tab. With 14 tabs to a row, tab 26 ("All") is in
    // row 26 / 14 = 1, column 26 % 14 = 12.
    for (const Case& c : {Case{0, 0, 0}, Case{8, 0, 8}, Case{13, 0, 13}, Case{14, 1, 0},
                          Case{26, 1, 12}, Case{27, 1, 13}}) {
        SCOPED_TRACE(form.SSTab1.tab(c.tab).caption);
        const QPoint middle(c.column * columnWidth + columnWidth / 2,
                            c.row * rowHeight + rowHeight / 2);
        QTest::mouseClick(strip, Qt::LeftButton, {}, middle);
        EXPECT_EQ(form.SSTab1.selectedIndex(), c.tab);
    }
    strip->grab().save(
        QString::fromStdString((testing::screenshotFolder() / "tab_rows.png").string()));
}

}  // namespace
}  // namespace tavora::qt
