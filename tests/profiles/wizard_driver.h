#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ui/testing/scripted_host.h"
#include "profiles/calorie_target.h"
#include "profiles/diet_programs.h"
#include "profiles/frm_new_profile.h"

namespace tavora::profiles::testing {

// What a person types and picks on the wizard's pages.
struct WizardEntries {
    std::string first = "Ann";
    std::string last = "Lee";
    std::string age = "30";
    bool female = true;
    std::string password;
    int activity = 2;  // "Slightly Inactive", level 14
    std::string heartRate = "140";
    bool heartRateCalculator = false;  // "Auto Calculate" and Done instead of typing
    std::string weight = "180";
    std::string ideal = "150";
    WeightOption option = WeightOption::Lose;
    std::string rate = "1.5";
    std::optional<int> program;  // a ready-made program, else the custom chart
    // The custom chart clicked into shape (else the default one) and the
    // additional amounts typed over the defaults, by box.
    std::optional<ChartHeights> chart;
    std::map<int, std::string> amounts;
    std::map<int, std::string> measures{{9, "30"}, {3, "22"}, {1, "9"}, {15, "65"}};
    std::string targetBodyFat;  // "" leaves the box empty
    std::string targetBMI;
};

// Walks from the start page to the finish page as a person would, pressing
// Next on every page; every page's checks pass on the way.
void walkToFinishPage(ui::testing::ScriptedHost& host, frmNewProfile& wizard,
                      const WizardEntries& entries);

}  // namespace tavora::profiles::testing
