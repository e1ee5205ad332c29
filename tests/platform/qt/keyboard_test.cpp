// The keyboard path of the Qt front end: real key events typed into the
// widgets the front end makes for a small form's controls.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "keyboard_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui.h"
#include "qt_test_support.h"

namespace tavora::qt {
namespace {

using testing::focusOn;
using testing::typeKeys;

// What a Change handler does with the text just typed.
enum class OnChange { Nothing, Echo, Upper };

// The cast to unsigned char matters: toupper is undefined for a negative char. The length does not
// change, so a caret position counted before still fits the result.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

class frmKeys : public ui::Form {
  public:
    // Sets up one control of each kind the tests type into, with handlers that only count or
    // record, so that a test can compare what the program saw with what the widgets show.
    frmKeys() : Form("frmKeys", ui::FormKind::TopLevel) {
        setCaption("Keys");
        move(0, 0, 9000, 6000);
        lblName.setCaption("Name");
        lblName.move(120, 120, 1000, 255);
        txtName.move(1200, 120, 3000, 315);
        cboFood.move(1200, 600, 3000, 315);
        cboFood.addItem("Apple");
        cboFood.addItem("Pear");
        txtNotes.setMultiLine(true);
        txtNotes.move(1200, 1080, 3000, 900);
        txtHidden.setVisible(false);
        fraGroup.move(4500, 120, 3000, 1200);
        optA.setCaption("A");
        optA.move(120, 300, 1200, 315);
        optB.setCaption("B");
        optB.move(120, 700, 1200, 315);
        cmdOK.setCaption("OK");
        cmdOK.move(4500, 1500, 1200, 375);
        cmdOK.setDefault(true);
        cmdCancel.setCaption("Cancel");
        cmdCancel.move(5800, 1500, 1200, 375);
        cmdCancel.setCancel(true);
        // Made last, placed in the tab order right after the notes.
        txtLate.move(1200, 2100, 3000, 315);
        // Created after the buttons, this box would come behind them in the tab order. The Tab
        // test expects it straight after the notes.
        txtLate.setTabIndex(txtNotes.tabIndex() + 1);
        spnCount.move(4500, 2100, 225, 315);
        spnCount.onSpinUp = [this] { ++spins; };
        spnCount.onSpinDown = [this] { --spins; };
        rtbDiary.move(1200, 2600, 3000, 900);
        // Stands for a screen that selects its text on a click. The start is set first because the
        // length counts from it.
        rtbDiary.onClick = [this] {
            rtbDiary.setSelStart(0);
            rtbDiary.setSelLength(static_cast<int>(rtbDiary.text().size()));
        };
        rtbShown.move(4500, 2600, 3000, 900);
        rtbShown.setLocked(true);

        // The casts give both entries one type, without which the list would not compile.
        for (ui::Control* box :
             {static_cast<ui::Control*>(&txtName), static_cast<ui::Control*>(&cboFood)}) {
            // The key comes by reference, so a handler could change it; this one only notes it,
            // and the typing goes on as without it.
            box->onKeyPress = [this](int& key) { pressed += static_cast<char>(key); };
        }
        txtName.onChange = [this] { rewrite(txtName); };
        cboFood.onChange = [this] { rewrite(cboFood); };
        // The count goes up before the message box, which holds the handler until it is answered.
        cmdOK.onClick = [this] {
            ++oks;
            if (tellOnOK) {
                ui::msgBox("Saved.");
            }
        };
        cmdCancel.onClick = [this] { ++cancels; };
    }

    template <class Box>
    void rewrite(Box& box) {
        // Sets the text from within the box's own Change event. Echo writes back the same text and
        // Upper gives the same result when applied twice, so a further Change raised by this would
        // settle at once.
        if (onChange == OnChange::Echo) {
            box.setText(box.text());
        } else if (onChange == OnChange::Upper) {
            box.setText(upper(box.text()));
        }
    }

    // The controls are made in the order of these declarations, and the tab order the tests expect
    // follows it, apart from txtLate, which the constructor moves. Inserting a control in between
    // changes where Tab goes.
    ui::Label& lblName = add<ui::Label>("lblName");
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::ComboBox& cboFood = add<ui::ComboBox>("cboFood");
    ui::TextBox& txtNotes = add<ui::TextBox>("txtNotes");
    ui::TextBox& txtHidden = add<ui::TextBox>("txtHidden");
    ui::Frame& fraGroup = add<ui::Frame>("fraGroup");
    // Both options have the frame as their parent, which makes them one group, and their positions
    // count from the frame's corner.
    ui::OptionButton& optA = add<ui::OptionButton>("optA", &fraGroup);
    ui::OptionButton& optB = add<ui::OptionButton>("optB", &fraGroup);
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::TextBox& txtLate = add<ui::TextBox>("txtLate");
    ui::SpinButton& spnCount = add<ui::SpinButton>("spnCount");
    ui::RichTextBox& rtbDiary = add<ui::RichTextBox>("rtbDiary");
    ui::RichTextBox& rtbShown = add<ui::RichTextBox>("rtbShown");

    // Nothing is the resting state. Tests that set a starting text do so in this state, so that
    // the text arrives unaltered.
    OnChange onChange = OnChange::Nothing;
    bool tellOnOK = false;
    std::string pressed;  // the keys KeyPress saw
    int oks = 0;
    int cancels = 0;
    // The balance of up and down, not the number of spins.
    int spins = 0;
};

// Another window of the program.
class frmOther : public ui::Form {
  public:
    // Has no controls: it serves only as a second window that can be active in place of frmKeys.
    frmOther() : Form("frmOther", ui::FormKind::TopLevel) {
        setCaption("Other");
        move(6000, 3000, 3000, 1500);
    }
};

// Each test gets the form already shown and its events processed, so the widgets exist before the
// helpers ask for them. The helpers read the widget side, which the tests compare with the
// controls' own values.
class KeyboardTest : public testing::FrontEndTest {
  protected:
    void SetUp() override {
        form.show();
        QApplication::processEvents();
    }
    void TearDown() override { form.unload(); }

    // Where the caret of the widget of a text box or combo box stands.
    int caretOf(const ui::Control& control) {
        // Works only for a combo box with an edit part or a box of one line. Another kind of
        // control would make the last cast null.
        auto* widget = frontEnd.renderer().controlWidget(control);
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            return combo->lineEdit()->cursorPosition();
        }
        return qobject_cast<QLineEdit*>(widget)->cursorPosition();
    }
    std::string widgetText(const ui::Control& control) {
        // Tries the kinds of widget in turn and takes a line edit as what remains, so a control
        // without text must not be passed in.
        auto* widget = frontEnd.renderer().controlWidget(control);
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            return combo->currentText().toStdString();
        }
        if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
            return lines->toPlainText().toStdString();
        }
        if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
            return rich->toPlainText().toStdString();
        }
        return qobject_cast<QLineEdit*>(widget)->text().toStdString();
    }
    const ui::Control* focused() {
        // Maps the Qt widget with the focus back to its control, so tests can compare it with the
        // form's own idea of the active control.
        return frontEnd.renderer().controlAt(QApplication::focusWidget());
    }

    frmKeys& form = ui::forms().get<frmKeys>();
};

TEST_F(KeyboardTest, TypedTextReadsAsTypedWhateverTheChangeHandlerDoesWithIt) {
    struct Case {
        const char* box;
        OnChange onChange;
        const char* start;  // the text before, wholly selected
        const char* keys;
        const char* text;
        int caret;
        const char* pressed;  // what KeyPress saw, each key once
    };
    // Rewriting the text must not move the caret: were it sent to 0 after each letter, "apples"
    // would read "selppa". In the last case Home and Right put the caret at 1, Backspace takes the
    // S and leaves "oup", and x gives "xoup" with the caret at 1. KeyPress sees the Backspace as
    // \b, but not Home, Right, End or Delete.
    const Case cases[] = {
        {"txtName", OnChange::Nothing, "", "apples", "apples", 6, "apples"},
        {"txtName", OnChange::Echo, "", "apples", "apples", 6, "apples"},
        {"txtName", OnChange::Upper, "", "apples", "APPLES", 6, "apples"},
        {"txtName", OnChange::Echo, "Soup", "{End}pot", "Souppot", 7, "pot"},
        {"txtName", OnChange::Echo, "Soup", "{Home}{Delete}S", "Soup", 1, "S"},
        {"cboFood", OnChange::Nothing, "", "apples", "apples", 6, "apples"},
        {"cboFood", OnChange::Echo, "", "apples", "apples", 6, "apples"},
        {"cboFood", OnChange::Upper, "", "apples", "APPLES", 6, "apples"},
        {"cboFood", OnChange::Nothing, "Alice Tester", "Bob", "Bob", 3, "Bob"},
        {"cboFood", OnChange::Echo, "Soup", "{End}pot", "Souppot", 7, "pot"},
        {"cboFood", OnChange::Nothing, "Soup", "{Home}{Right}{Backspace}x", "xoup", 1, "\bx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " typed " + c.keys + " over " + c.start);
        auto& box = *form.control(c.box);
        // The handler of the case before is switched off first, or it would rewrite the starting
        // text too.
        form.onChange = OnChange::Nothing;
        if (auto* text = dynamic_cast<ui::TextBox*>(&box)) {
            text->setText(c.start);
            text->selectAll();
        } else {
            auto& combo = dynamic_cast<ui::ComboBox&>(box);
            combo.setText(c.start);
            combo.setSelLength(static_cast<int>(combo.text().size()));
        }
        form.onChange = c.onChange;
        form.pressed.clear();
        ASSERT_TRUE(focusOn(frontEnd.renderer().controlWidget(box)));
        typeKeys(c.keys);

        // c.box is a plain C string, so one side is made a std::string; comparing two pointers
        // would not compare the names.
        const std::string text =
            c.box == std::string("txtName") ? form.txtName.text() : form.cboFood.text();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(widgetText(box), c.text);
        EXPECT_EQ(caretOf(box), c.caret) << "the caret stays where the typing left it";
        EXPECT_EQ(form.pressed, c.pressed);
    }
    EXPECT_EQ(form.cboFood.listCount(), 2) << "typing adds no item";
}

TEST_F(KeyboardTest, TabMovesAlongTheTabOrderFromEveryKindOfBox) {
    struct Case {
        const char* from;
        const char* keys;
        const char* to;
    };
    // Tab order: txtName, cboFood, txtNotes, txtLate (placed there), the
    // option group at its option that is on, OK, Cancel, the spin button,
    // the journal and the shown document; the label, the frame and the
    // hidden box take no focus.
    const Case cases[] = {
        {"txtName", "{Tab}", "cboFood"},    {"cboFood", "{Tab}", "txtNotes"},
        {"txtNotes", "{Tab}", "txtLate"},   {"txtLate", "{Tab}", "optB"},
        {"optB", "{Tab}", "cmdOK"},         {"optA", "{Tab}", "cmdOK"},
        {"cmdCancel", "{Tab}", "spnCount"}, {"rtbDiary", "{Tab}", "rtbShown"},
        {"rtbShown", "{Tab}", "txtName"},   {"txtLate", "{Backtab}", "txtNotes"},
        {"cmdOK", "{Backtab}", "optB"},     {"txtName", "{Backtab}", "rtbShown"},
    };
    // Tab enters the group at the option that is on, hence optB in the cases. Focusing optA in one
    // of them must not turn it on, as a later case still expects Shift+Tab from OK to reach optB.
    form.optB.setValue(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.keys);
        // Each case starts from its own control, so a wrong move in one does not spoil those after
        // it.
        ASSERT_TRUE(focusOn(frontEnd.renderer().controlWidget(*form.control(c.from))));
        typeKeys(c.keys);
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->name(), c.to);
        EXPECT_EQ(form.activeControl(), focused()) << "the model follows the focus";
    }

    // The arrow keys move within the option group, turning on the option
    // they come to.
    ASSERT_TRUE(focusOn(frontEnd.renderer().controlWidget(form.optB)));
    typeKeys("{Up}");
    EXPECT_EQ(focused(), &form.optA);
    EXPECT_TRUE(form.optA.value());
    typeKeys("{Up}");
    EXPECT_EQ(focused(), &form.optB) << "round the end of the group";
    EXPECT_TRUE(form.optB.value());

    // A multi-line box takes no tab: it leaves for the next box.
    form.txtNotes.setText("");
    form.txtLate.setText("");
    ASSERT_TRUE(focusOn(frontEnd.renderer().controlWidget(form.txtNotes)));
    // typeKeys looks up the focused widget anew for each key, so the letters after the Tab go
    // wherever the Tab led, here to txtLate.
    typeKeys("Less sugar{Tab}Sleep");
    EXPECT_EQ(form.txtNotes.text(), "Less sugar");
    EXPECT_EQ(form.txtLate.text(), "Sleep");

    // An editable combo box that gets the focus has its text selected, so
    // that typing replaces it.
    form.cboFood.setText("Type a food");
    // The focus is first put on another box, so that setFocus is a real gain of focus and the
    // selection on arrival takes place.
    ASSERT_TRUE(focusOn(frontEnd.renderer().controlWidget(form.txtName)));
    form.cboFood.setFocus();
    typeKeys("Kiwi");
    EXPECT_EQ(form.cboFood.text(), "Kiwi");

    // With no option on, the group's stop is its first option.
    form.optB.setValue(false);
    ASSERT_TRUE(focusOn(frontEnd.renderer().controlWidget(form.txtLate)));
    typeKeys("{Tab}");
    EXPECT_EQ(focused(), &form.optA);
}

TEST_F(KeyboardTest, TheFirstClickInABoxKeepsTheSelectionTheBoxMadeOnGettingTheFocus) {
    // How the box came to have the focus before the click.
    enum class Focus { ByTheClick, ByTheProgram, ByTheProgramThenEnd, ByTab };
    enum class At { Middle, LeftEdge };
    struct Case {
        const char* box;
        Focus focus;
        bool gotFocusSelects;  // the box's GotFocus selects its whole text
        const char* start;
        At at;  // where the click lands in the box
        const char* keys;
        const char* text;
    };
    const char* hint = "Type in food name, hit enter or click on the magnifying glass";
    // The typed keys show what the click did: a kept selection is replaced as a whole, a placed
    // caret puts the text in between. "x" over "Soup" would leave "x" in the first case and gives
    // "xSoup" in the second.
    const Case cases[] = {
        // An editable combo box selects its text on getting the focus.
        {"cboFood", Focus::ByTheClick, false, hint, At::Middle, "apples", "apples"},
        {"cboFood", Focus::ByTheProgram, false, hint, At::Middle, "apples", "apples"},
        {"txtName", Focus::ByTheClick, true, "Type a name", At::Middle, "Ann", "Ann"},
        {"txtNotes", Focus::ByTheClick, true, "No notes yet", At::Middle, "Slept well",
         "Slept well"},
        // Nothing selected on getting the focus: the click places the caret.
        {"txtName", Focus::ByTheClick, false, "Soup", At::LeftEdge, "x", "xSoup"},
        // Tab selects a text box's text: the box did not, the click places
        // the caret.
        {"txtName", Focus::ByTab, false, "Soup", At::LeftEdge, "x", "xSoup"},
        // Once a key moved the caret, a click places it.
        {"cboFood", Focus::ByTheProgramThenEnd, false, "Pear", At::LeftEdge, "x", "xPear"},
    };
    for (const auto& c : cases) {
        const char* by[] = {"the click", "the program", "the program, then End", "Tab"};
        SCOPED_TRACE(std::string(c.box) + " focused by " + by[static_cast<int>(c.focus)] +
                     ", typed " + c.keys);
        auto& box = *form.control(c.box);
        // Acts on text boxes only. For a combo box it would do nothing, and the combo cases do not
        // ask for it.
        auto selectAll = [&box] {
            if (auto* text = dynamic_cast<ui::TextBox*>(&box)) {
                text->selectAll();
            }
        };
        // One branch is spelled out as a std::function because a lambda and nullptr have no common
        // type for the conditional.
        box.onGotFocus = c.gotFocusSelects ? std::function<void()>(selectAll) : nullptr;
        if (auto* text = dynamic_cast<ui::TextBox*>(&box)) {
            text->setText(c.start);
        } else {
            dynamic_cast<ui::ComboBox&>(box).setText(c.start);
        }
        // Takes the focus away from the tested box, which the case before may have left focused;
        // otherwise the click would not be its first.
        ASSERT_TRUE(focusOn(frontEnd.renderer().controlWidget(form.txtLate)));
        if (c.focus == Focus::ByTab) {
            // The reason is passed to the widget directly, since Qt's line edit selects its text
            // when the focus comes by Tab, which box.setFocus() gives no way to ask for.
            frontEnd.renderer().controlWidget(box)->setFocus(Qt::TabFocusReason);
        } else if (c.focus != Focus::ByTheClick) {
            box.setFocus();
        }
        if (c.focus == Focus::ByTheProgramThenEnd) {
            typeKeys("{End}");
        }

        // The part of the widget that takes the mouse: a combo box's edit
        // part, a box of lines' viewport.
        QWidget* widget = frontEnd.renderer().controlWidget(box);
        QWidget* surface = widget;
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            surface = combo->lineEdit();
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
            surface = lines->viewport();
        }
        // One pixel from the left lies before the first letter, so a click that places the caret
        // puts it at position 0.
        const QPoint at =
            c.at == At::Middle ? surface->rect().center() : QPoint(1, surface->height() / 2);
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
        // In the cases focused by the click itself, this is the proof that the click brought the
        // focus.
        ASSERT_EQ(focused(), &box);
        typeKeys(c.keys);

        const std::string text = c.box == std::string("cboFood")   ? form.cboFood.text()
                                 : c.box == std::string("txtName") ? form.txtName.text()
                                                                   : form.txtNotes.text();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(widgetText(box), c.text);
        box.onGotFocus = nullptr;
    }

    // The second click in the box places the caret.
    form.cboFood.setText("Pear");
    // Starts over from another box, so that the next two clicks are truly the first and the
    // second.
    ASSERT_TRUE(focusOn(frontEnd.renderer().controlWidget(form.txtLate)));
    QLineEdit* edit = widgetOf<QComboBox>(form.cboFood)->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    EXPECT_EQ(form.cboFood.selLength(), 4) << "the first click keeps the text selected";
    // The selection of 4 letters is still there before this click. If it survived, x would replace
    // "Pear" instead of going in front of it.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(1, edit->height() / 2));
    typeKeys("x");
    EXPECT_EQ(form.cboFood.text(), "xPear");
}

TEST_F(KeyboardTest, ReturnAndEscapePressTheDefaultAndCancelButtons) {
    struct Case {
        const char* box;
        const char* keys;
        bool defaults;  // OK is the default and Cancel the cancel button
        int oks;
        int cancels;
        const char* pressed;  // what KeyPress saw
        const char* notes;    // the text of the box of lines
    };
    // A key that presses a button does not reach KeyPress: "Kiwi{Return}" records "Kiwi" with a
    // default button and "Kiwi\r" without one. A box of lines keeps Return for itself, and a
    // focused button gets it ahead of the default, so Return on Cancel counts a cancel and no OK.
    const Case cases[] = {
        {"txtName", "{Return}", true, 1, 0, "", ""},
        {"cboFood", "Kiwi{Return}", true, 1, 0, "Kiwi", ""},
        {"txtName", "{Escape}", true, 0, 1, "", ""},
        {"cboFood", "{Escape}", true, 0, 1, "", ""},
        {"txtNotes", "a{Return}b", true, 0, 0, "", "a\r\nb"},  // a new line instead
        {"cmdCancel", "{Return}", true, 0, 1, "", ""},         // the focused button
        {"cboFood", "Kiwi{Return}", false, 0, 0, "Kiwi\r", ""},
        {"txtName", "{Escape}", false, 0, 0, "\x1b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.keys + (c.defaults ? "" : " without defaults"));
        // Set for each case, because the last two take both roles away.
        form.cmdOK.setDefault(c.defaults);
        form.cmdCancel.setCancel(c.defaults);
        form.oks = form.cancels = 0;
        form.pressed.clear();
        form.txtNotes.setText("");
        form.cboFood.setText("");
        ASSERT_TRUE(focusOn(frontEnd.renderer().controlWidget(*form.control(c.box))));
        typeKeys(c.keys);
        EXPECT_EQ(form.oks, c.oks);
        EXPECT_EQ(form.cancels, c.cancels);
        EXPECT_EQ(form.pressed, c.pressed);
        EXPECT_EQ(form.txtNotes.text(), c.notes);
        EXPECT_EQ(form.cboFood.listCount(), 2) << "Return adds no item to the list";
        // An editable QComboBox by default adds its text as an item on Return. The widget's own
        // list is counted as well, since such an item might not show in the control's.
        EXPECT_EQ(widgetOf<QComboBox>(form.cboFood)->count(), 2);
    }
}

TEST_F(KeyboardTest, RichTextBoxTakesTypingUnlessLockedAndAClickMaySelectItsText) {
    form.rtbDiary.setText("No journal for this date.");
    form.rtbShown.setText("Read me");
    auto* diary = widgetOf<QTextEdit>(form.rtbDiary);
    ASSERT_TRUE(focusOn(diary));
    // The click goes to the viewport, near the top left corner, and runs the form's handler that
    // selects the whole text.
    QTest::mouseClick(diary->viewport(), Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(form.rtbDiary.selLength(), static_cast<int>(form.rtbDiary.text().size()))
        << "the screen's Click selects the text";
    typeKeys("Felt good{Return}ok");
    EXPECT_EQ(form.rtbDiary.text(), "Felt good\nok") << "typing replaces the selection";
    EXPECT_EQ(widgetText(form.rtbDiary), "Felt good\nok");
    // The three Backspaces take k, o and the line break, which counts as one character here,
    // leaving "Felt good" for the exclamation mark.
    typeKeys("{Backspace}{Backspace}{Backspace}!");
    EXPECT_EQ(form.rtbDiary.text(), "Felt good!");

    // A locked box can still have the focus, so the key really reaches it and is turned down
    // there.
    ASSERT_TRUE(focusOn(widgetOf<QTextEdit>(form.rtbShown)));
    EXPECT_TRUE(widgetOf<QTextEdit>(form.rtbShown)->isReadOnly());
    typeKeys("x");
    EXPECT_EQ(form.rtbShown.text(), "Read me");
    EXPECT_EQ(widgetText(form.rtbShown), "Read me");
}

TEST_F(KeyboardTest, SpinButtonIsOneTabStopSpunByTheArrowKeys) {
    ASSERT_TRUE(focusOn(widgetOf<QWidget>(form.cmdCancel)));
    // Tab goes from Cancel to the spin button, then Up, Up and Right each add one and Down takes
    // one off: 3 - 1 = 2. A Right that did nothing would leave 1.
    typeKeys("{Tab}{Up}{Up}{Right}{Down}");
    EXPECT_EQ(focused(), &form.spnCount);
    EXPECT_EQ(form.spins, 2);
    typeKeys("{Tab}");
    EXPECT_EQ(focused(), &form.rtbDiary) << "its arrows are no stops of their own";
}

TEST_F(KeyboardTest, TheWindowOfABoxTakesTheKeysAgainWhenTheBoxCloses) {
    // Set before Return is typed, because the message box blocks until something presses its OK.
    frontEnd.host().setDialogObserver([](QDialog& box) { testing::clickButton(box, "OK"); });
    auto& other = ui::forms().get<frmOther>();
    other.show();
    // Makes the other window active before the form, so that it is a candidate for the activation
    // when the box closes and the form has to win it back.
    ASSERT_TRUE(focusOn(frontEnd.renderer().formWindow(other)));
    form.tellOnOK = true;
    form.txtName.setText("");
    ASSERT_TRUE(focusOn(widgetOf<QLineEdit>(form.txtName)));
    typeKeys("{Return}");
    EXPECT_EQ(form.oks, 1);
    // A window system hands over the activation in its own time, so this waits up to a minute
    // instead of looking once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activeWindow() == frontEnd.renderer().formWindow(form); },
        60000));
    // Typed with no focusOn beforehand: the point is that the box had its focus back without help.
    typeKeys("Ann");
    EXPECT_EQ(form.txtName.text(), "Ann");
    other.unload();
}

}  // namespace
}  // namespace tavora::qt
