/*
 * Keeps a table of routines by name, so that a command can run one without knowing the module that
 * supplies it. The bar list printer has a slot of its own because it takes a job and not a number.
 * Both live in function-local statics, so all MainRoutines objects share them. Running a name that
 * was not registered throws, and has lets callers test first.
 */
#include "mainwindow/main_routines.h"

#include <map>

#include "platform/basic/error.h"

namespace tavora::mainwindow {

namespace {

// "Object doesn't support this property or method".
constexpr int kNoSuchRoutine = 438;

std::map<std::string, MainRoutines::Routine, std::less<>>& table() {
    static std::map<std::string, MainRoutines::Routine, std::less<>> routines;
    return routines;
}

std::function<void(BarListJob&)>& barListPrinter() {
    static std::function<void(BarListJob&)> printer;
    return printer;
}

basic::Error missing(std::string_view name) {
    return basic::Error(kNoSuchRoutine, "The routine " + std::string(name) +
                                            " is not part of this version of Tavora.");
}

}  // namespace

void MainRoutines::add(std::string name, std::function<void()> routine) {
    // The wrapper drops the number passed to run, so routines without a parameter fit the same
    // table. Adding an existing name replaces its routine.
    table()[std::move(name)] = [routine = std::move(routine)](std::int32_t) { routine(); };
}

void MainRoutines::add(std::string name, Routine routine) {
    table()[std::move(name)] = std::move(routine);
}

bool MainRoutines::has(std::string_view name) const {
    // This name is answered from the printer's slot, so a command can list it among its needs like
    // any other routine.
    if (name == kBarListPrinter) {
        return static_cast<bool>(barListPrinter());
    }
    return table().find(name) != table().end();
}

void MainRoutines::run(std::string_view name, std::int32_t argument) const {
    const auto found = table().find(name);
    if (found == table().end()) {
        throw missing(name);
    }
    auto routine = found->second;  // a routine may register others meanwhile
    routine(argument);
}

void MainRoutines::addBarListPrinter(std::function<void(BarListJob&)> printer) {
    barListPrinter() = std::move(printer);
}

void MainRoutines::printBarList(BarListJob& job) const {
    if (!barListPrinter()) {
        throw missing(kBarListPrinter);
    }
    // Called through a copy, so the printer may be replaced or cleared while it runs.
    auto printer = barListPrinter();
    printer(job);
}

void MainRoutines::clear() {
    table().clear();
    barListPrinter() = nullptr;
}

MainRoutines& mainRoutines() {
    static MainRoutines routines;
    return routines;
}

}  // namespace tavora::mainwindow
