/*
 * Gives the printed plan reports a common page frame and one route for printer failures.
 */
#include "intake/meal_plan_page.h"

#include "mainwindow/print_failure.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"

namespace tavora::intake::MealPlan {

draw::Canvas& framePlanPage() {
    auto& printer = ui::host().printer();
    const std::string title = "Meal Plan " + shell::gMealPlanName;
    // Only an untitled document takes the plan's title, so framing a second page leaves the title
    // set by the first alone.
    if (printer.documentTitle().empty())
        printer.setDocumentTitle(title);
    shell::Module6::subPrinterBoilerplate(title, shell::gUserName,
                                          basic::shortDate(basic::today()));
    return printer.page();
}

void printPlanDocument(const std::function<void()>& print) {
    mainwindow::printOrCancel(print, mainwindow::reportUnableToPrint);
}

}  // namespace tavora::intake::MealPlan
