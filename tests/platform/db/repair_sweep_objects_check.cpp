/*
 * Judges how a person's virtual tables, indexes, views and triggers came through one fault,
 * recording a failure for each change the repair result doesn't account for. The names now in
 * `sqlite_master` are gathered first; virtual tables are then looked up there and queried, while
 * the other objects are checked for presence alone. Both passes accept the same excuses: the
 * object named in `notMade`, rows of its table lost or set aside, or its entry lost with the list
 * of tables.
 */
#include "repair_sweep_objects_check.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace tavora::db::sweep {

void checkPersonsObjects(const SweepFile& file, const SweepCase& fault, const RepairResult& result,
                         bool repaired, Database& db, CaseOutcome& outcome) {
    std::set<std::string> named;
    for (const auto& object : result.notMade)
        named.insert(object.name);
    const auto told = [&](const std::string& table) {
        return named.contains(table) || result.setAsideFrom.contains(table) ||
               std::any_of(result.lost.begin(), result.lost.end(),
                           [&](const LostRows& rows) { return rows.table == table; });
    };
    // Its entry lost with a page of the list, and the box says the list
    // could not be read whole.
    const auto lostWithTheList = [&](const std::string& name) {
        // A list made afresh excuses every name, whichever pages the fault damaged.
        return result.madeAfresh || entryLostWithTheList(file, fault, result, name);
    };
    std::set<std::string> inResult;
    db.forEachRow("SELECT name FROM sqlite_master", {},
                  [&](const RowView& row) { inResult.insert(row.text(0)); });
    for (const auto& [name, virtualTable] : file.virtualTables) {
        if (!inResult.contains(name)) {
            if (!named.contains(name) && !lostWithTheList(name))
                outcome.fail("a virtual table left out untold", name);
            continue;
        }
        std::string answer;
        try {
            // No row found answers "".
            answer = db.scalar(virtualTable.query).toTextOrEmpty();
        } catch (const std::exception& error) {
            const std::string_view what = error.what();
            // After a repair these same two errors count as failures unless the table is named.
            const bool keptAsHeld =
                !repaired && (what.find("no such module") != std::string_view::npos ||
                              what.find("unrecognized option") != std::string_view::npos);
            // Rows told lost do not excuse a table that cannot be read: only its own name in
            // `notMade` does.
            if (!named.contains(name) && !keptAsHeld)
                outcome.fail("a virtual table kept that cannot be read, untold",
                             name + ": " + error.what());
            continue;
        }
        // Rows lost from a table it draws on excuse a changed answer too: MyDocsText may answer
        // otherwise once rows of MyDocs are told lost.
        if (answer == virtualTable.answer || told(name) ||
            std::any_of(virtualTable.tables.begin(), virtualTable.tables.end(), told))
            continue;
        outcome.fail(
            "a virtual table answers otherwise, untold",
            name + ": " + answer.substr(0, 40) + " for " + virtualTable.answer.substr(0, 40));
    }
    // MyTags_tag may go untold when MyTags is gone and told of, but not while MyTags is still in
    // the result.
    for (const auto& [name, table] : file.personsOthers) {
        // An object of a table left out goes with it: the table's own
        // outcome tells.
        if (inResult.contains(name) || named.contains(name) ||
            (!inResult.contains(table) && (told(table) || lostWithTheList(table))) ||
            lostWithTheList(name))
            continue;
        outcome.fail(fault.statementOf == name
                         ? "an object whose text changed left out untold"
                         : "a person's index, view or trigger left out untold",
                     name);
    }
}

bool entryLostWithTheList(const SweepFile& file, const SweepCase& fault,
                          const RepairResult& result, const std::string& name) {
    // A name without known entry pages gets no excuse.
    const auto pages = file.layout.entryPages.find(name);
    return !fault.routingOnly && result.tablesMissing && pages != file.layout.entryPages.end() &&
           std::any_of(pages->second.begin(), pages->second.end(),
                       [&](std::uint32_t page) { return fault.damaged.contains(page); });
}

}  // namespace tavora::db::sweep
