// The wizard's additional-nutrient amounts are checked as the keys leave a
// box: a refused amount, left by a real key or click, shows its box once,
// the keys go back into it with its text, and the press that would have
// left it has no effect; the page's Exit leaves the wizard after the box,
// and the window's close box without one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/front_end.h"
#include "platform/qt/keyboard_support.h"
#include "platform/ui/forms.h"
#include "profiles/frm_new_profile.h"
#include "wizard_keys_fixture.h"

namespace tavora::profiles {
namespace {

class AmountLeaveTest : public WizardKeysTest {};

// An amount the page refuses to let go, with the single box it brings up and the text the user
// then finds in the field.
struct RefusedAmount {
    const char* typed;
    const char* kept;  // the box's text after the refusal
    const char* box;
};

enum class Leave { Tab, ShiftTab, OtherAmount, Next, Back, Exit, CloseBox };

struct LeaveCase {
    const char* what;
    Leave leave;
    // Tells which outcome to wait for: the form unloaded, or the box told and the focus back.
    bool leavesWizard;
};

TEST_F(AmountLeaveTest, ARefusedAmountKeepsTheKeysAndThePressHasNoEffect) {
    // -5 is replaced by 0, while an empty box and a number that is too large stay as typed, so the
    // user can go on from there.
    const RefusedAmount amounts[] = {
        {"-5", "0", "All entries must be greater then zero (0)"},
        {"", "", "All entries must be greater then zero (0)"},
        {"99999999", "99999999",
         "A daily Sodium amount of 99999999 mg is too large to keep.  Type a smaller amount."},
    };
    const LeaveCase leaves[] = {
        {"Tab", Leave::Tab, false},
        {"Shift+Tab", Leave::ShiftTab, false},
        {"a click on another amount", Leave::OtherAmount, false},
        {"a click on Next", Leave::Next, false},
        {"a click on Back", Leave::Back, false},
        {"a click on Exit", Leave::Exit, true},
        {"the close box", Leave::CloseBox, true},
    };
    const auto page = frmNewProfile::PageAdditionalNutrients;
    // Each of the 3 amounts is tried with each of the 7 ways to leave, 21 rounds in all, and every
    // round starts with a new form so that no refused text carries over.
    for (const auto& amount : amounts) {
        for (const auto& leave : leaves) {
            SCOPED_TRACE(std::string(leave.what) + " after \"" + amount.typed + "\"");
            auto& w = ui::forms().get<frmNewProfile>();
            w.show();
            w.showPage(w.pctAdditionalNutrients, "Additional Nutrients");
            auto* sodium = widgetOf<QLineEdit>(w.txtRDI[1]);
            ASSERT_NE(sodium, nullptr);
            ASSERT_TRUE(qt::testing::focusOn(sodium));
            // Selecting all first makes the keys replace the amount in the box. With nothing to
            // type, Backspace is needed to remove the selection, or the old amount would stay.
            qt::testing::typeKeys(std::string("{SelectAll}") + (*amount.typed ? amount.typed
                                                                                : "{Backspace}"));
            ASSERT_EQ(w.txtRDI[1].text(), amount.typed);
            // Boxes told up to here don't count; what is compared below comes from the leaving
            // alone.
            boxes.clear();
            switch (leave.leave) {
                case Leave::Tab:
                    qt::testing::typeKeys("{Tab}");
                    break;
                case Leave::ShiftTab:
                    qt::testing::typeKeys("{Backtab}");
                    break;
                case Leave::OtherAmount:
                    QTest::mouseClick(widgetOf<QWidget>(w.txtRDI[4]), Qt::LeftButton);
                    break;
                case Leave::Next:
                    QTest::mouseClick(widgetOf<QWidget>(w.cmdNext[page]), Qt::LeftButton);
                    break;
                case Leave::Back:
                    QTest::mouseClick(widgetOf<QWidget>(w.cmdBack[page]), Qt::LeftButton);
                    break;
                case Leave::Exit:
                    QTest::mouseClick(widgetOf<QWidget>(w.cmdExit[page]), Qt::LeftButton);
                    break;
                case Leave::CloseBox:
                    frontEnd.renderer().formWindow(w)->close();
                    break;
            }
            // The box and the return of the focus may need the event loop to run, so they are
            // awaited rather than read at once. Both are needed for a stay: the box alone could be
            // seen before the keys are back.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return leave.leavesWizard ? !ui::forms().isLoaded("frmNewProfile")
                                          : !boxes.empty() && QApplication::focusWidget() == sodium;
            }));
            // Gives a second box the chance to appear, which the comparison with a list of exactly
            // one would catch.
            QApplication::processEvents();
            if (leave.leavesWizard) {
                // The close box moves no keys: nothing is checked.
                EXPECT_EQ(boxes, leave.leave == Leave::Exit ? std::vector<std::string>{amount.box}
                                                            : std::vector<std::string>{});
                // The form is already unloaded, so w isn't used again; the checks further down
                // would read a form that has gone.
                ui::forms().collect();
                continue;
            }
            EXPECT_EQ(boxes, std::vector<std::string>{amount.box});
            EXPECT_EQ(w.currentPage(), &w.pctAdditionalNutrients) << "the press has no effect";
            EXPECT_EQ(w.txtRDI[1].text(), amount.kept);
            EXPECT_TRUE(w.txtRDI[1].hasFocus());
            w.unload();
            ui::forms().collect();
        }
    }
}

}  // namespace
}  // namespace tavora::profiles
