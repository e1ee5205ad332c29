/*
 * Holds the wording and help topic that the editor's form shows, together with the two navigator
 * lookups. The constants are inline, so the header can be included in several source files without
 * duplicate definitions.
 */
#pragma once

// The profile editor's fixed texts: its navigator, page captions and
// messages.

#include <array>
#include <string>
#include <string_view>

namespace tavora::profileeditor {

inline constexpr std::string_view kEditorCaption = "Tavora - Edit User Profile";
// Opened by the general help buttons, and the What's This topic of pages that have none of their
// own.
inline constexpr int kEditorHelpTopic = 1508;

inline constexpr std::array<std::string_view, 3> kWeightOptionCaptions{"Lose Weight", "Gain Weight",
                                                                       "Remain the Same Weight"};

// The text of navigator item k (1 to 27; the even items are empty).
std::string_view navigatorText(int item);
// The caption a page item sets ("" for the actions and the even items).
std::string_view navigatorCaption(int item);

// Title shared by the two messages below.
inline const std::string kChangeNutritionSetting = "Change Nutrition Setting";
// Shown in place of the Nutrition Defaults page while the defaults box is not checked.
inline const std::string kCustomToDefaults =
    "You must change your nutrition program setting from Custom Nutritional Program to "
    "Nutritional Default program in order to access the Nutritional Default program.";
// Shown over the Custom Nutrition page while the defaults box is checked. It names screen 6 and
// its title, so it must change along with the navigator's entry.
inline const std::string kDefaultsToCustom =
    "You must change your nutrition program setting from Nutritional Default Program to Custom "
    "Nutritional program in order for your Additional Nutrients settings to be saved. Do this by "
    "going to the Edit Profile screen #6 called Nutrition Choice. Make the needed change and "
    "then return to this screen. Unless you do this, any changes made to this section will not "
    "be saved.";
inline const std::string kBodyFatEntry =
    "If you are not using the automatic calculation for body fat, please enter your target and "
    "estimated body fat.";
// Shown when a save is refused because the total box does not read 100.
inline const std::string kMustEqual100 =
    "The total percentage amount for all nutrients selected must equal 100% before you can "
    "proceed.  Adjust the color chart in the Custom Nutrition screen up or down by using right "
    "or left mouse clicks over the various chart nutrients.  Continue adjusting until 100% is "
    "eventually displayed at the bottom center of the dialog box.";
inline const std::string kCancelChanges = "None of your changes will be saved.  Exit anyway?";
inline const std::string kMeasureDecimals =
    "Enter measurements using decimals only.  For example, 40 1/2 inches would be entered as "
    "40.5.";
// The path named here must match the one the form loads its tables from.
inline const std::string kBodyFatTablesMissing =
    "The profile editor cannot open: its body-fat table (Textfiles/table.txt in the program "
    "folder) is missing or incomplete.  Install Tavora again to restore it.";
inline const std::string kNamesNoDigits =
    "Numeric values are not allowed.  Please use letters only.";

}  // namespace tavora::profileeditor
