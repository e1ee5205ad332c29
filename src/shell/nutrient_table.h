#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavora::shell {

// One nutrient of the in-memory nutrient table, loaded from NutDes in
// NutrOrder order; the last four fields are filled by the totals routines
// and by the profile loader (TargetBars).
struct NutrBarRec {
    std::int32_t NutrCode = 0;
    std::string NutrDesc;
    std::string NutrName;
    std::int32_t MyGroup = 0;
    std::string Group;
    std::int16_t NutrOrder = 0;
    float Val_Bar = 0;
    std::string NutrUOM;
    std::string Code4;
    std::string Code3;
    std::string Code2;
    std::string Code1;
    std::int32_t Color = 0;
    double Total = 0;
    std::int32_t WholeBars = 0;
    double Fraction = 0;
    std::int32_t TargetBars = 0;
};

// Records 1 to 80 (entry 0 unused); 1 to 65 are the nutrient model.
inline constexpr int kNutrientModelSize = 65;
inline std::array<NutrBarRec, 81> gNutrBars{};

}  // namespace tavora::shell

namespace tavora::shell::StandardLib {

// The number (1 to 65) of the first record with this nutrient code; -1 when
// none of records 1 to 65 has it.
std::int16_t FindNutrient(std::int32_t nutrCode);

}  // namespace tavora::shell::StandardLib
