#pragma once

#include <functional>

namespace tavora::draw {
class Canvas;
}

// What the printed meal plan reports share: their page frame and their
// handling of a printer failure.
namespace tavora::intake::MealPlan {

// Starts a page with the common frame titled "Meal Plan " + gMealPlanName,
// gUserName and today's date; returns the page.
draw::Canvas& framePlanPage();

// Prints one document: a failure on the way is told once ("Unable to
// Print"), the document is cancelled and gPrintError becomes 2.
void printPlanDocument(const std::function<void()>& print);

}  // namespace tavora::intake::MealPlan
