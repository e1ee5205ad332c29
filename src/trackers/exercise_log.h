#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/basic/date.h"
#include "trackers/exercise_rules.h"

namespace tavora::trackers {

// An exercise type of the shared list (table Exercises).
struct ExerciseType {
    std::int32_t number = 0;
    std::string name;
    BurnRule rule;
};

// Every type in name order.
std::vector<ExerciseType> exerciseTypes();
std::optional<ExerciseType> exerciseType(std::int32_t number);
// The number of the first type of this name in name order (letter case
// ignored); nullopt when no type has it.
std::optional<std::int32_t> exerciseTypeNamed(const std::string& name);
// A type added by the user: the next number, Delta 0.  Returns its number.
std::int32_t addExerciseType(const std::string& name, double baseCalories);
void deleteExerciseType(std::int32_t number);

// One recorded exercise of the current profile (table UserExerLog).
struct ExerciseEntry {
    std::int32_t exerciseId = 0;
    std::string exerciseName;
    basic::Date date;
    double presentWeight = 0;
    std::string duration;
    double targetCalories = 0;
    double heartRate = 0;
    std::int32_t sets = 0;
    bool warmUp = false;
    bool coolDown = false;
    std::string distance;
    double repetitions = 0;
    std::int32_t calories = 0;
    std::int32_t targetDuration = 0;
};

void addExerciseEntry(const ExerciseEntry& entry);
// The calories the current profile burned on a day (32-bit).
std::int32_t caloriesOfDay(basic::Date day);
// The current profile's log, newest day first: the record source of the
// recorder's grid.
std::string exerciseLogQuery();

// "Exercises with an * in front of them ..." for a type without a burn rule.
bool isUnratedExercise(const std::string& name);
void showUnratedExerciseNotice();

}  // namespace tavora::trackers
