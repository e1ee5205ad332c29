/*
 * Drives frmSample through real Qt widgets and checks that the form's properties and the widgets
 * stay in step both ways. The form comes from ui::forms(), widgetOf finds the Qt widget behind a
 * control, and key or mouse events sent to that widget have to show up in the model. A message box
 * holds up its caller until it is answered, so the fixture installs a dialog observer that records
 * the text and clicks the button named in answer. A test that needs another button sets answer
 * before the call that opens the box.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "keyboard_support.h"
#include "platform/qt/front_end.h"
#include "platform/ui/forms.h"
#include "platform/ui/sample/sample_form.h"
#include "qt_test_support.h"

namespace tavora::qt {
namespace {

using ui::sample::frmSample;

class SampleFormTest : public testing::FrontEndTest {
  protected:
    SampleFormTest() {
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            // The cast gives null for other kinds of dialog: their text is not recorded, but the
            // click below is still sent.
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                shown.push_back(box->text());
            }
            testing::clickButton(dialog, answer);
        });
    }

    QString answer = "OK";
    QStringList shown;
};

TEST_F(SampleFormTest, TypingClickingAndAMessageBoxGoThroughTheModel) {
    auto& sample = ui::forms().get<frmSample>();
    sample.show();
    auto* name = widgetOf<QLineEdit>(sample.txtName);
    auto* greet = widgetOf<QPushButton>(sample.cmdGreet);
    auto* add = widgetOf<QPushButton>(sample.cmdAdd);
    auto* list = widgetOf<QListWidget>(sample.lstNames);
    ASSERT_TRUE(name && greet && add && list);
    EXPECT_EQ(frontEnd.renderer().formWindow(sample)->windowTitle(), "Tavora Sample");
    EXPECT_EQ(greet->text(), "&Greet");

    name->setFocus();
    testing::typeKeys("An7n", name);  // the form's KeyPress refuses digits
    EXPECT_EQ(sample.txtName.text(), "Ann");
    EXPECT_EQ(name->text(), "Ann");
    // Backspace takes the last letter off "Ann" and the a makes it "Ana", the name the greeting
    // and the list use below.
    testing::typeKeys("{Backspace}a", name);
    EXPECT_EQ(sample.txtName.text(), "Ana");

    QTest::mouseClick(greet, Qt::LeftButton);
    // Comparing the whole list also shows that the click opened exactly one box.
    EXPECT_EQ(shown, QStringList{"Hello, Ana!"});

    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Ana");
    EXPECT_EQ(name->text(), "") << "the form empties the box; the widget follows";

    // A property set from code shows at once; a click on the check box goes
    // to the model, which decides the state.
    auto* capitals = widgetOf<QCheckBox>(sample.chkCapitals);
    // Aims near the left edge, at the indicator: a click on the empty space beyond a check box's
    // caption does not toggle it.
    QTest::mouseClick(capitals, Qt::LeftButton, {}, QPoint(8, capitals->height() / 2));
    EXPECT_TRUE(sample.chkCapitals.isChecked());
    EXPECT_TRUE(capitals->isChecked());
    // The entry was added as "Ana" before the click, so the check box has to change names already
    // in the list.
    EXPECT_EQ(list->item(0)->text(), "ANA");

    auto* window = frontEnd.renderer().formWindow(sample);
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(testing::hasInk(shot));
    EXPECT_TRUE(shot.save(
        QString::fromStdString((testing::screenshotFolder() / "sample_form.png").string())));
}

TEST_F(SampleFormTest, MessageBoxAnswersAndUnknownAnswersFallBack) {
    struct Case {
        ui::Buttons buttons;
        QString click;
        ui::Answer expected;
    };
    const Case cases[] = {
        {ui::Buttons::YesNo, "&Yes", ui::Answer::Yes},
        {ui::Buttons::YesNo, "&No", ui::Answer::No},
        {ui::Buttons::YesNoCancel, "Cancel", ui::Answer::Cancel},
        {ui::Buttons::RetryCancel, "&Retry", ui::Answer::Retry},
        {ui::Buttons::OK, "OK", ui::Answer::OK},
    };
    for (const auto& c : cases) {
        answer = c.click;
        EXPECT_EQ(ui::msgBox("Question?", c.buttons, ui::Icon::Question, "Title"), c.expected)
            << c.click.toStdString();
    }
    // Five cases must give five recorded texts, so no answer came without its box.
    EXPECT_EQ(shown.size(), static_cast<qsizetype>(std::size(cases)));
}

TEST_F(SampleFormTest, ClosingTheFormUnloadsItAndRemovesItsWindow) {
    auto& sample = ui::forms().get<frmSample>();
    sample.show();
    // QPointer turns null when the widget is destroyed, which is what the test reads after
    // closing.
    QPointer<QWidget> window = frontEnd.renderer().formWindow(sample);
    ASSERT_TRUE(window);
    bool lastClosed = false;
    frontEnd.renderer().onLastWindowClosed = [&] { lastClosed = true; };
    QTest::mouseClick(widgetOf<QPushButton>(sample.cmdClose), Qt::LeftButton);
    EXPECT_FALSE(ui::isFormLoaded("frmSample"));
    // Objects released with deleteLater wait for this event, and processEvents alone does not
    // deliver it outside a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window) << "the window goes with the form";
    EXPECT_TRUE(lastClosed);
}

}  // namespace
}  // namespace tavora::qt
