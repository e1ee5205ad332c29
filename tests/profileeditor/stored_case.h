#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/basic/variant.h"
#include "platform/db/database.h"

namespace tavora::profileeditor::testing {

// A stored profile as the wizard or an earlier edit left it.
struct StoredCase {
    std::string first = "Ann";
    std::string last = "Lee";
    basic::Variant gender = "F";
    double weight = 180;
    basic::Variant rate = -1.5;
    double goal = 170;
    basic::Variant activity = 15;
    double age = 40;
    basic::Variant prTarget = 25;
    double heartRate = 130;
    double targetBF = 22;
    double sustain = 2700;
    double target = 2100;
    std::string dietType = "D";
    basic::Variant program = 1;
    // Percent of the eight macronutrient rows (fat, protein, carbohydrate,
    // saturated, mono, poly, sugar, alcohol).
    std::array<double, 8> shares{30, 20, 50, 10, 12, 8, 15, 0};
    // Amounts of the eight additional nutrients and the fibre halves.
    std::array<double, 8> amounts{250, 2000, 3000, 14, 4000, 90, 1200, 15};
    bool measurements = true;
    basic::Variant chest = 40;
    basic::Variant waist = 34;
    basic::Variant height = 65;
};

// Adds the profile with its rows dated 2 January 2026; returns its id.
std::int32_t storeProfile(db::Database& profiles, const StoredCase& stored = {});

}  // namespace tavora::profileeditor::testing
