#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace tavora::mainwindow {

// A food list printed with its bars in columns on the system printer, with
// its own progress window, Cancel and end of the document
// (basPrintBars.Print_Initialize).  Sizes and margins are in the page's
// units; `source` and `params` are the statement the foods were read with.
struct BarListJob {
    int columns = 2;
    std::string source;
    db::Params params;
    double height = 11000;
    double width = 8500;
    double topMargin = 0;
    double bottomMargin = 0;
    double leftMargin = 0;
    double rightMargin = 0;
    db::Recordset& foods;
};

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
    // The food-list printing, registered as kBarListPrinter.
    void addBarListPrinter(std::function<void(BarListJob&)> printer);
    // Runs it; a missing one raises error 438.
    void printBarList(BarListJob& job) const;
    void clear();
};

inline constexpr const char* kBarListPrinter = "basPrintBars.Print_Initialize";

// The routines of the running program (or test).
MainRoutines& mainRoutines();

}  // namespace tavora::mainwindow
