/*
 * Fills gNutrBars for the open plan in two calls: subGetMealPlan sums the totals, then
 * subCalcMPBars turns them into bars.
 */
#include "intake/meal_plan_totals.h"

#include <functional>

#include "nutrients/day_totals.h"
#include "platform/basic/error.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::intake::MealPlan {

namespace {

constexpr const char* kGetPlace = "subGetMealPlan";

void trapped(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        // A missing current record is passed over silently; other errors are shown, and in both
        // cases the caller goes on.
        if (error.number() != basic::err::NoCurrentRecord)
            shell::showTrappedError(error, kGetPlace, kGetPlace);
    }
}

}  // namespace

void subGetMealPlan() {
    // Cleared first, so a sum that fails leaves no totals of an earlier plan behind.
    nutrients::StandardLib::clearTotals();
    trapped([] { nutrients::StandardLib::putTotals(nutrients::sumPlan(shell::gMealPlanNumber)); });
    trapped([] { nutrients::StandardLib::subGetTargets(); });
}

void subCalcMPBars() {
    nutrients::StandardLib::calcBars([] {
        shell::showTrappedError(shell::currentError(), "subCalcMPBars", "subCalcMPBars");
        return false;
    });
}

}  // namespace tavora::intake::MealPlan
