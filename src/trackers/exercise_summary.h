#pragma once

#include "platform/basic/date.h"

namespace tavora::trackers {

// What the exercise summary lists and in which order.
enum class ExerciseSortKey { Exercise, Date, Duration, Calories };
struct ExerciseSummaryChoice {
    bool range = false;  // only the days from start to stop
    basic::Date start;
    basic::Date stop;
    ExerciseSortKey sortBy = ExerciseSortKey::Exercise;
    bool descending = false;
};

// Prints the current profile's exercise log as one document: a "No Exercise
// Records" box when nothing matches; else framed pages (title "Exercises")
// with the heading block, one line per exercise, a new page past 9900 units
// and the average calories burned, on the system printer.  A printer failure
// cancels the document with an "Unable to Print" box.
void subPrintExercises(const ExerciseSummaryChoice& choice);

}  // namespace tavora::trackers
