#pragma once

// Filling the editor's pages from the profile's stored rows, in this order,
// once per opening while gProfileEditLoading is set.  Writing a box or
// choosing an option runs its handler as an entry would.

namespace tavora::profileeditor {
class frmEditProfile;
}

namespace tavora::profileeditor::EditProfile {

// Names, gender, weight goal, activity level, age and targets from the
// Users row and the newest UserProfile row, and the program choice.  A
// defaults program stored without a program number is stored as program 1.
void subLoadPersonalData(frmEditProfile& editor);
// The stored program's option, or for a custom chart the eight
// macronutrient rows and the chart heights from their stored shares.
void subLoadCaloricNutrients(frmEditProfile& editor);
// For a custom chart, the eight additional-nutrient amounts and bars.
void subLoadAdditionalNutrients(frmEditProfile& editor);
// The measurements, body fat and body-mass index of the newest Measurements
// row; then the chart is stacked and labelled and the activity level's
// definition shown.
void GetPageFour(frmEditProfile& editor);

}  // namespace tavora::profileeditor::EditProfile
