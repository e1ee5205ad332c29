// The wizard's weight page typed into with real keys while "Remain the Same
// Weight" is chosen: the disabled ideal weight is the current weight as it
// changes, so Next checks only what the person sees and can change, and the
// keys stay in the current weight's box.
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
#include "profiles/wizard_support.h"
#include "wizard_keys_fixture.h"

namespace tavora::profiles {
namespace {

class SameWeightKeysTest : public WizardKeysTest {};

// A step on the weight page: keys typed into the current weight's box (or
// "Remain the Same Weight" clicked, or Next), then what the page shows.
struct Step {
    enum Act { Type, Remain, Next } act;
    const char* keys;
    std::vector<std::string> boxes;  // shown by the step, in order
    const char* ideal;               // the ideal weight's box afterwards
    bool onWeightPage;               // the page stays
};

struct SameWeightCase {
    const char* what;
    std::vector<Step> steps;
    const char* sustain;  // the summary page's, once Next went on
};

TEST_F(SameWeightKeysTest, TheIdealWeightFollowsTheCurrentWeightWhileItIsTheSame) {
    const std::string decimals = wizard::kWeightDecimals;
    const std::string range = wizard::kWeightRange;
    const SameWeightCase cases[] = {
        {"5 chosen to remain, then corrected to 150",
         {{Step::Type, "5", {}, "", true},
          {Step::Remain, "", {}, "5", true},
          {Step::Next, "", {range}, "5", true},
          {Step::Type, "150", {}, "150", true},
          {Step::Next, "", {}, "150", false}},
         "2100"},
        {"the current weight changed after the option",
         {{Step::Type, "180", {}, "", true},
          {Step::Remain, "", {}, "180", true},
          {Step::Type, "{SelectAll}165", {}, "165", true},
          {Step::Next, "", {}, "165", false}},
         "2310"},
        {"letters typed after the option: one box, for the current weight",
         {{Step::Type, "180", {}, "", true},
          {Step::Remain, "", {}, "180", true},
          {Step::Type, "{SelectAll}1x", {decimals}, "1x", true},
          {Step::Next, "", {decimals}, "1x", true},
          {Step::Type, "{SelectAll}170", {}, "170", true},
          {Step::Next, "", {}, "170", false}},
         "2380"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& w = ui::forms().get<frmNewProfile>();
        w.show();
        w.optAL[2].setValue(true);  // level 14
        w.showPage(w.pctWeight, "Weight Information");
        auto* current = widgetOf<QLineEdit>(w.txtWeight[0]);
        auto* remain = widgetOf<QWidget>(w.chkWeightOption[2]);
        auto* next = widgetOf<QWidget>(w.cmdNext[frmNewProfile::PageWeight]);
        ASSERT_TRUE(current != nullptr && remain != nullptr && next != nullptr);
        ASSERT_TRUE(qt::testing::focusOn(current));
        for (const auto& step : c.steps) {
            SCOPED_TRACE(std::to_string(step.act) + " " + step.keys);
            boxes.clear();
            switch (step.act) {
                case Step::Type:
                    ASSERT_EQ(QApplication::focusWidget(), current) << "the keys are not there";
                    qt::testing::typeKeys(step.keys);
                    break;
                case Step::Remain:
                    QTest::mouseClick(remain, Qt::LeftButton);
                    ASSERT_TRUE(qt::testing::focusOn(current));
                    break;
                case Step::Next:
                    QTest::mouseClick(next, Qt::LeftButton);
                    break;
            }
            QApplication::processEvents();
            EXPECT_EQ(boxes, step.boxes);
            EXPECT_EQ(w.txtWeight[1].text(), step.ideal);
            EXPECT_EQ(w.currentPage() == &w.pctWeight, step.onWeightPage);
            if (!step.boxes.empty()) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == current; }))
                    << "the keys go back to the current weight";
            }
        }
        EXPECT_EQ(w.txtSustain[0].text(), c.sustain);
        EXPECT_EQ(w.txtWeeks[0].text(), "0");
        w.unload();
        ui::forms().collect();
    }
}

}  // namespace
}  // namespace tavora::profiles
