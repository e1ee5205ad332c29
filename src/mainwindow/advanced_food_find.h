#pragma once

namespace tavora::ui {
class Form;
}

namespace tavora::mainwindow {

// "Advanced Food Find": searches the main food table with the query-by-form
// dialog frmFood_QBF and lists the foods found where the screen of the
// screen mode takes foods: the food box of the intake screen ("FR", "MP"),
// the recipe builder ("RR", recipe foods left out) or the food comparison
// ("FC"), or the pantry's food grid ("PN").  The found foods replace
// gFoodRegisterRs.  What the user typed reaches the query only as bound
// values; a query that fails is reported and changes nothing.
void mnuAdvancedFind_Click();

// Connects mnuAdvancedFind; it is enabled only with frmFood_QBF.
void bindAdvancedFoodFind(ui::Form& mainWindow);

}  // namespace tavora::mainwindow
