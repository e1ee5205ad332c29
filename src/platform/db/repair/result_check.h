#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/repair/object_not_made.h"
#include "platform/db/repair/program_schema.h"

namespace tavora::db {

// What the next start's check found of a repair's result, and whose the
// objects its findings name are.
struct ResultCheck {
    // The first finding; none for a result the next start finds sound.
    std::optional<std::string> damage;
    // The person's objects (those the program's schema does not make) the
    // findings name, each with the first finding that names it.
    std::vector<ObjectNotMade> personsObjects;
    // A finding names an object the program's schema makes, one of
    // SQLite's own, or no object: leaving objects out cannot mend it.
    bool beyondLeavingOut = false;
};

// The check every file that is to replace a person's must pass: start-up's
// own (checkAtStart, start_up_check.h, with `personsFile` as the next start
// gives it), on the (closed) `file`.  A line of its findings names an
// object when it ends with the object's name after "index ", "for " or
// "in ", or holds "in <name>." or "(<name>)"; a line naming a page ("On
// tree page N", "Page N", "reference to page N", "of page N", "on page N") names the
// object whose tree holds that page in `file` (SQLite's dbstat).  An index
// a table's constraints make stands for its table, a virtual table's
// shadow table for the virtual table.
ResultCheck resultCheck(const std::filesystem::path& file, const ProgramSchema& programSchema,
                        bool personsFile);

namespace detail {
// For the bench: the time every resultCheck of this process has taken so
// far, elapsed and of the processor (std::clock, the whole process's).
struct CheckTime {
    std::chrono::nanoseconds elapsed{0};
    std::chrono::nanoseconds cpu{0};
};
CheckTime resultCheckTimeSoFar();
}  // namespace detail

}  // namespace tavora::db
