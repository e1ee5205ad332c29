#pragma once

namespace tavora::nutrients {

// What one bar of the nutrient table's record `record` (1 to 65) stands for,
// as the bar rows print it: 2 grams for records 2-5, 10-12 and 21, 4 grams
// for 9, 13 and 16, else 10 percentage points of the daily target.  The
// text after a figure is `gramsText` for the rows counted in grams, "%" for
// the others.
struct BarUnit {
    int perBar;
    const char* suffix;
};
BarUnit barUnit(int record, const char* gramsText);

}  // namespace tavora::nutrients
