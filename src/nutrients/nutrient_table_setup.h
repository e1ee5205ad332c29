#pragma once

#include <functional>
#include <string_view>

#include "platform/basic/error.h"
#include "platform/db/database.h"

namespace tavora::nutrients {

// What a load does with the working fields (Total, WholeBars, Fraction,
// TargetBars) of the records it fills.
enum class WorkingFields { Clear, Keep };

// Fills records 1 to 80 of gNutrBars from "SELECT * FROM NutDes ORDER BY
// NutrOrder" on foodDb; records after the last row get MyGroup 10 (never
// drawn); rows after the 80th are not loaded.  Texts are padded or cut to
// their widths, an empty text gives blanks and an empty Val_Bar 0; an empty
// NutrCode, MyGroup, NutrOrder or Color keeps the record's old value and is
// reported to `report`.  Raises when NutDes cannot be read at all.  Returns
// the number of rows loaded.
int loadNutrientTable(db::Database& foodDb, WorkingFields working,
                      const std::function<void(const basic::Error&)>& report);

// Reads the nutrient table (working fields kept, failures not told) when no
// screen has loaded it yet; opens no screen.
void makeNutrientTableAvailable();

// The intake recorder's scale for a resolution class: 100 for classes 1 and
// 4, 130 for 2, 3, 5 and 7 to 12, 70 for 6; gRecorderScale is left as it is
// for any other class.
void setRecorderScale(int resolutionClass);

// The set-up of a screen that carries the food panel (the recipe builder,
// the food comparison): the bar-number font, the bar amounts of the profile
// screens, the nutrient fields of the table and the recorder scale.  It
// leaves gRecordDate and the working fields alone, so a day shown on
// another open screen stays as it was.  A failing step is reported in a box
// titled "Error in " + screenName and the next step runs.
void subInitializeFoodPanel(std::string_view screenName);

}  // namespace tavora::nutrients

namespace tavora::nutrients::StandardLib {

// The intake screen's set-up: the bar-number font, gRecordDate = today, the
// bar amounts of the profile screens, the nutrient table (working fields
// cleared), the meal names, the intake log for appending and the recorder
// scale.  A failing step shows "Error in subInitialize" and the next runs.
void subInitialize();

}  // namespace tavora::nutrients::StandardLib
