#pragma once

#include <string>

namespace tavora::db {

// An object of the file's list of tables (a table, index, view, trigger or a
// column of a table) that the repair did not make again as the file held it,
// with what became of it, as the box says it: "its index could not be made
// whole", "could not be made again: no such function: myf", ...
struct ObjectNotMade {
    std::string name;
    std::string what;
};

}  // namespace tavora::db
