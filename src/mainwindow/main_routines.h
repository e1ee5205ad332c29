#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavora::mainwindow {

// Routines of screens that later parts of the program build and that the
// main window's commands call: "RecView.subDeleteSelectedIntake",
// "MealPlan.subDeleteMealPlan" ...  The part that owns a routine registers it
// under that name from src/app; a command whose routine is not registered is
// disabled.  Routines that take an argument (a meal plan number) receive it;
// the others are registered without one.
class MainRoutines {
  public:
    using Routine = std::function<void(std::int32_t argument)>;

    void add(std::string name, std::function<void()> routine);
    void add(std::string name, Routine routine);
    bool has(std::string_view name) const;
    // Runs the routine; a missing one raises error 438.
    void run(std::string_view name, std::int32_t argument = 0) const;
    void clear();
};

// The routines of the running program (or test).
MainRoutines& mainRoutines();

}  // namespace tavora::mainwindow
