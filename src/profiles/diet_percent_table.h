#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/control_array.h"
#include "platform/ui/label.h"

namespace tavora::profiles {

// The fixed table of fat, carbohydrate and protein percentages beside the
// diet-program options: its heading ("Dietary Program Types" over the column
// titles) just above the first option, and each program's row level with
// its option (centred on it), so a row reads as the program beside it.
void layOutPercentTable(ui::Label& heading, ui::ControlArray<ui::Label>& rows,
                        ui::ControlArray<ui::OptionButton>& options, double left, double width);

}  // namespace tavora::profiles
