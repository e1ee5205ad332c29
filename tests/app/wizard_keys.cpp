/*
 * Drives the new-profile wizard from its start button to its last page with typed keys, and checks
 * that the pages come up in the expected order with the focus inside them. A table pairs a page's
 * caption with the keys that answer it and the button that leaves it. The loop works through that
 * table in order, so a page added to or moved in the wizard needs the same change here.
 */
#include "wizard_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/keyboard_support.h"

namespace tavora::wizardkeys {

void walkToLastPage(qt::Renderer& renderer, profiles::frmNewProfile& wizard) {
    const auto focusedControl = [&renderer]() -> ui::Control* {
        return renderer.controlAt(QApplication::focusWidget());
    };
    const auto name = [](const ui::Control* control) {
        return control != nullptr ? control->name() + "(" + std::to_string(control->index()) + ")"
                                  : std::string("none");
    };
    // Climbs the container chain from the control's parent, so a control nested in a frame still
    // counts as on the page, while a null control or the page itself gives false.
    const auto onPage = [&wizard](const ui::Control* control) {
        for (const ui::Control* c = control != nullptr ? control->container() : nullptr;
             c != nullptr; c = c->container()) {
            if (c == wizard.currentPage()) {
                return true;
            }
        }
        return false;
    };
    // Tab until `target` has the focus.
    const auto tabTo = [&](ui::Control& target) {
        // The bound of 40 Tabs ends the search when the target can't be reached, as the focus
        // could go round forever. A target that already has the focus gets no Tab.
        for (int k = 0; k < 40 && focusedControl() != &target; ++k) {
            qt::testing::typeKeys("{Tab}");
        }
        // ASSERT_EQ returns from this lambda only, so a caller that must stop on failure wraps the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(focusedControl(), &target) << "Tab never reached " << name(&target);
    };
    struct Page {
        const char* caption;  // of the page reached
        std::function<void()> answer;
        ui::CommandButton* onward;
    };
    using profiles::frmNewProfile;
    const std::vector<Page> pages{
        {"Identification Information",
         [&] {
             qt::testing::typeKeys("Ann{Tab}Lee{Tab}40");
             tabTo(wizard.ssoGender[0]);
             qt::testing::typeKeys(" ");
         },
         &wizard.cmdNext[frmNewProfile::PageID]},
        {"Activity Level", [] { qt::testing::typeKeys(" "); },
         &wizard.cmdNext[frmNewProfile::PageActivityLevel]},
        {"Target Heart Rate", [] { qt::testing::typeKeys("130"); },
         &wizard.cmdNext[frmNewProfile::PageTargetHeartRate]},
        {"Weight Information",
         [&] {
             qt::testing::typeKeys("160{Tab}160");
             tabTo(wizard.chkWeightOption[0]);  // the group's stop
             // Two Downs take the group from option 0 to option 2, which is checked next.
             qt::testing::typeKeys("{Down}{Down}");
             EXPECT_TRUE(wizard.chkWeightOption[2].value()) << "Remain the Same Weight";
         },
         &wizard.cmdNext[frmNewProfile::PageWeight]},
        {"Calorie Targets", [] { qt::testing::typeKeys("2100"); },
         &wizard.cmdNext[frmNewProfile::PageSummary]},
        {"Choose Nutrition Program", [] { qt::testing::typeKeys(" "); },
         &wizard.cmdNext[frmNewProfile::PageNutritionChoice]},
        {"Nutritional Defaults", [] { qt::testing::typeKeys(" "); },
         &wizard.cmdNext[frmNewProfile::PageDefaultNutrition]},
        {"Nutritional Values Have Been Set", [] {}, &wizard.cmdNext[frmNewProfile::PageAttention]},
        {"Measurements", [] {}, &wizard.cmdNext[frmNewProfile::PageMeasurements]},
        {"Body Fat", [] {}, &wizard.cmdNext[frmNewProfile::PageBodyFat]},
        {"Body Mass Index", [] {}, &wizard.cmdNext[frmNewProfile::PageBMI]},
        {"Please Read Disclaimer",
         [&] {
             tabTo(wizard.chkReadDisclaimer);
             qt::testing::typeKeys(" ");
         },
         &wizard.cmdNext[frmNewProfile::PageDisclaimer]},
        {"We Recommend Taking The Mini Tour Now", [] {}, &wizard.cmdFinish[0]},
    };
    // qWaitFor keeps handling events while it waits, up to 60 seconds, so the window can come up
    // and take the focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedControl() != nullptr; }, 60000))
        << "the wizard opened with no control focused";
    tabTo(wizard.cmdStartProfileWizard);
    qt::testing::typeKeys(" ");
    for (const auto& page : pages) {
        SCOPED_TRACE(page.caption);
        ASSERT_EQ(wizard.caption(), page.caption);
        EXPECT_TRUE(QTest::qWaitFor([&] { return onPage(focusedControl()); }, 60000))
            << "the focus is in " << name(focusedControl());
        page.answer();
        ASSERT_NO_FATAL_FAILURE(tabTo(*page.onward));
        // The last row stops here, before the Space that would press Finish.
        if (page.onward == &wizard.cmdFinish[0]) {
            return;
        }
        // The next round compares the caption without waiting, so the new page must be up by the
        // time typeKeys returns.
        qt::testing::typeKeys(" ");
    }
}

}  // namespace tavora::wizardkeys
